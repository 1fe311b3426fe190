#include "baseband/rx/road/user_data_recovery_he_eht.h"

#include <cmath>
#include <string_view>

#include "baseband/rx/data_he_eht/data_bit_recover_he_eht.h"
#include "baseband/rx/demod/evm_measure.h"
#include "baseband/rx/demod/sfo_residual_cfo.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/result_collection.h"
#include "baseband/rx/frontend/rx_accelerators.h"

namespace {

using ZD::coder::array;

// The data-bit recovery of each format under one name; returns the
// scrambler state.
int recoverBits(ZuvevuriruZedudored* instance, array<creal32_T, 3>& equalised, float noiseVariance,
                const ZD::wlanHERecoveryConfig& cfg, const trackingRecoveryConfig& o, bool early,
                array<signed char, 1>& psdu)
{
    return wlanHEDataBitRecover_mod(instance, equalised, noiseVariance, cfg, o.LDPCDecodingMethod, o.LDPCScalingFactor,
                                    o.LDPCOffset, o.LDPCMaxIterations, early, o.DemapperDecision.data(), psdu);
}

int recoverBits(ZuvevuriruZedudored* instance, array<creal32_T, 3>& equalised, float noiseVariance,
                const ZD::wlanEHTRecoveryConfig& cfg, const trackingRecoveryConfig& o, bool early,
                array<signed char, 1>& psdu)
{
    return wlanEHTDataBitRecover_mod(instance, equalised, noiseVariance, &cfg, o.LDPCDecodingMethod,
                                     o.LDPCScalingFactor, o.LDPCOffset, o.LDPCMaxIterations, early,
                                     o.DemapperDecision.data(), psdu);
}

// The noise variance of the equalised symbols: the preamble's estimate is
// that of the demodulated tones, which the equaliser divides by the channel.
// Each stream sees the mean channel power of the user's estimates summed over
// the receive antennas (exact for one stream, and for orthogonal streams).
// Without a usable estimate the demodulated variance is kept.
float equalisedNoiseVariance(float demodulated, const DecodedUser& user)
{
    double power = 0;
    double entries = 0;
    int antennas = 0;
    for (int b = 0; b < user.csi.numel(); ++b) {
        const array<creal32_T, 3>& h = user.csi[b].f1;
        for (int i = 0; i < h.numel(); ++i) power += double(h[i].re) * h[i].re + double(h[i].im) * h[i].im;
        entries += h.numel();
        if (h.numel() > 0) antennas = h.size(2);
    }
    const double perStream = entries > 0 ? power / entries * antennas : 0;
    if (!(perStream > 0) || !std::isfinite(perStream)) return demodulated;
    return static_cast<float>(demodulated / perStream);
}

template <typename Config>
ResidualOffsets recover(ReceiveStep& step, const Config& cfg, DecodedUser& user, array<creal32_T, 3>& equalised,
                        const array<float, 1>& phase, const array<float, 1>& slope)
{
    RxRoadWork& w = step.work;
    const trackingRecoveryConfig& o = step.options.trackingConfig;
    const bool early =
        std::string_view(o.LDPCTermination.data(), o.LDPCTermination.size()) == std::string_view("early");
    user.evm = calculateDataSymEVM(step.instance, equalised, &cfg, user.evmPerSymbol, user.evmPerSubcarrier);
    const float noiseVariance = equalisedNoiseVariance(step.holder.noiseVariance, user);
    const int seed = recoverBits(step.instance, equalised, noiseVariance, cfg, o, early, w.psdu);
    user.scramblerState = static_cast<decltype(user.scramblerState)>(seed);
    storeUserMPDUs(step, user, w.psdu, true, DelimiterVariant::HEEHT);
    ResidualOffsets offsets;
    offsets.cfo = estimateSFOAndResidualCFO(step.instance, phase, slope, &cfg, offsets.sfo);
    return offsets;
}

}  // namespace

ResidualOffsets recoverUserData(ReceiveStep& step, const ZD::wlanHERecoveryConfig& cfg, DecodedUser& user,
                                array<creal32_T, 3>& equalised, const array<float, 1>& phase,
                                const array<float, 1>& slope)
{
    return recover(step, cfg, user, equalised, phase, slope);
}

ResidualOffsets recoverUserData(ReceiveStep& step, const ZD::wlanEHTRecoveryConfig& cfg, DecodedUser& user,
                                array<creal32_T, 3>& equalised, const array<float, 1>& phase,
                                const array<float, 1>& slope)
{
    return recover(step, cfg, user, equalised, phase, slope);
}

void describeUser(DecodedUser& user, double mcs, double streams, const ZD::coder::array<double, 1>& activeTones)
{
    user.mcs = static_cast<unsigned char>(std::round(mcs));
    user.numSTS = static_cast<unsigned char>(std::round(streams));
    roundedSubcarriers(activeTones, user.csiSubcarriers);
}

StageOutcome closeDecodedPPDU(ReceiveStep& step, double guardInterval, const ZD::FieldRows& ltf,
                              void (RxDecodingPerformanceTimer::*mark)(std::uint64_t))
{
    zeroBasedIndices(ltf, step.work.decoded.fieldIndices);
    return closeDecodedPPDU(step, guardInterval, mark);
}

StageOutcome closeDecodedPPDU(ReceiveStep& step, double guardInterval,
                              void (RxDecodingPerformanceTimer::*mark)(std::uint64_t))
{
    DecodedPPDU& d = step.work.decoded;
    d.guardIntervalNs = static_cast<std::int16_t>(std::round(guardInterval * 1000.0));
    (step.holder.timer.*mark)(RxAcceleratorsShimming::getSystemTimeNS());
    collectDecodedPPDU(step);
    return StageOutcome::Decoded;
}
