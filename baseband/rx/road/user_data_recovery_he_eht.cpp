#include "baseband/rx/road/user_data_recovery_he_eht.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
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
int recoverBits(ZuvevuriruZedudored* instance, array<creal32_T, 3>& equalised, const array<float, 3>& csi,
                float noiseVariance, const ZD::wlanHERecoveryConfig& cfg, const trackingRecoveryConfig& o, bool early,
                array<signed char, 1>& psdu)
{
    return wlanHEDataBitRecover_mod(instance, equalised, csi, noiseVariance, cfg, o.LDPCDecodingMethod,
                                    o.LDPCScalingFactor, o.LDPCOffset, o.LDPCMaxIterations, early,
                                    o.DemapperDecision.data(), psdu);
}

int recoverBits(ZuvevuriruZedudored* instance, array<creal32_T, 3>& equalised, const array<float, 3>& csi,
                float noiseVariance, const ZD::wlanEHTRecoveryConfig& cfg, const trackingRecoveryConfig& o, bool early,
                array<signed char, 1>& psdu)
{
    return wlanEHTDataBitRecover_mod(instance, equalised, csi, noiseVariance, &cfg, o.LDPCDecodingMethod,
                                     o.LDPCScalingFactor, o.LDPCOffset, o.LDPCMaxIterations, early,
                                     o.DemapperDecision.data(), psdu);
}

template <typename Config>
ResidualOffsets recover(ReceiveStep& step, const Config& cfg, DecodedUser& user, array<creal32_T, 3>& equalised,
                        const array<float, 3>& snr, const array<float, 1>& phase, const array<float, 1>& slope)
{
    RxRoadWork& w = step.work;
    const trackingRecoveryConfig& o = step.options.trackingConfig;
    const bool early =
        std::string_view(o.LDPCTermination.data(), o.LDPCTermination.size()) == std::string_view("early");
    user.evm = calculateDataSymEVM(step.instance, equalised, &cfg, user.evmPerSymbol, user.evmPerSubcarrier);
    const int seed = recoverBits(step.instance, equalised, snr, 1.0f, cfg, o, early, w.psdu);
    user.scramblerState = static_cast<decltype(user.scramblerState)>(seed);
    storeUserMPDUs(step, user, w.psdu, true, DelimiterVariant::HEEHT);
    ResidualOffsets offsets;
    offsets.cfo = estimateSFOAndResidualCFO(step.instance, phase, slope, &cfg, offsets.sfo);
    return offsets;
}

}  // namespace

ResidualOffsets recoverUserData(ReceiveStep& step, const ZD::wlanHERecoveryConfig& cfg, DecodedUser& user,
                                array<creal32_T, 3>& equalised, const array<float, 3>& snr,
                                const array<float, 1>& phase, const array<float, 1>& slope)
{
    return recover(step, cfg, user, equalised, snr, phase, slope);
}

ResidualOffsets recoverUserData(ReceiveStep& step, const ZD::wlanEHTRecoveryConfig& cfg, DecodedUser& user,
                                array<creal32_T, 3>& equalised, const array<float, 3>& snr,
                                const array<float, 1>& phase, const array<float, 1>& slope)
{
    return recover(step, cfg, user, equalised, snr, phase, slope);
}

// A tone's weight goes no higher than twice the stream's mean CSI. A
// narrow-band interferer (a tone, a spur) that was present in the training
// field inflates the channel estimate of the tones it hits, and so their
// weight, although their data is the least reliable: unbounded, a few such
// tones outvote the rest. A tone that is really that strong is sure of its
// bits at the ceiling already, while weak tones keep their lower weights.
constexpr double kToneWeightCeiling = 2.0;

void placeDataToneWeights(const array<float, 2>& csi, float noiseVar, const array<double, 1>& positions, int offset,
                          int symbols, array<float, 3>& out)
{
    const float noise = std::max(noiseVar, 1e-10f);
    const int rows = csi.size(0), nd = out.size(0), total = out.size(1), nss = out.size(2);
    if (positions.numel() != nd || csi.size(1) != nss || offset + symbols > total) {
        throw std::invalid_argument("CSI of " + std::to_string(rows) + " tones and " + std::to_string(csi.size(1)) +
                                    " streams for " + std::to_string(nd) + " data tones and " + std::to_string(nss));
    }
    for (int ss = 0; ss < nss; ++ss) {
        double sum = 0;
        for (int j = 0; j < nd; ++j) {
            const int row = static_cast<int>(positions[j]) - 1;
            if (row < 0 || row >= rows) throw std::invalid_argument("data tone " + std::to_string(row + 1));
            sum += csi[row + rows * ss];
        }
        const auto ceiling = static_cast<float>(kToneWeightCeiling * sum / nd);
        for (int j = 0; j < nd; ++j) {
            const int row = static_cast<int>(positions[j]) - 1;
            const float c = std::min(csi[row + rows * ss], ceiling) / noise;
            for (int s = 0; s < symbols; ++s) out[j + nd * (offset + s + total * ss)] = c;
        }
    }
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
