#include "baseband/rx/road/vht_stages.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "baseband/rx/data/vht_data_recover.h"
#include "baseband/rx/demod/evm_measure.h"
#include "baseband/rx/demod/sfo_residual_cfo.h"
#include "baseband/rx/equalise/vht_ltf_channel_estimate.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/ppdu_end.h"
#include "baseband/rx/road/result_collection.h"
#include "baseband/rx/signalling/vht_sig_a_recover.h"

namespace {

std::uint64_t now() { return RxAcceleratorsShimming::getSystemTimeNS(); }

bool sameText(const coder::array<char, 2>& a, const coder::array<char, 2>& b)
{
    return a.numel() == b.numel() && (a.numel() == 0 || std::memcmp(a.data(), b.data(), a.numel()) == 0);
}

bool singleUser(const RxStateHolder& h) { return h.vhtConfig.NumUsers <= 1; }

double apepLength(const ZD::b_wlanVHTConfig& cfg) { return cfg.APEPLength.numel() > 0 ? cfg.APEPLength[0] : 0.0; }

}  // namespace

StageOutcome runVHTSIGA(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const std::int64_t s = h.symbolLength;
    copyRows(w.formatWindow, s + 1, 3 * s, w.sigSymbols);
    h.vhtSIGABits.set_size(48);
    double txTime = 0;
    if (vhtsigaRecover(step.instance, w.sigSymbols, h.lltfChannelEstimate, h.noiseVariance, h.channelBandwidthText,
                       step.options.trackingConfig.DemapperDecision.data(), h.vhtSIGABits.data()) ||
        helperVHTConfigRecover(h.lsigBits, h.vhtSIGABits, h.vhtConfig, txTime) == 0) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.vhtConfig.set_NumTransmitAntennas(w.sigSymbols.size(1));
    coder::array<double, 2> psduLength;
    h.vhtConfig.get_PSDULength(psduLength);
    if (!sameText(h.vhtConfig.ChannelBandwidth, h.channelBandwidthText) || psduLength.numel() == 0) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    VHTFieldRanges& f = h.vhtFieldIndices;
    ZD::wlanFieldIndices(h.vhtConfig, f.lltf, f.lsig, f.vhtsiga, f.vhtstf, f.vhtltf, f.vhtsigb, f.data, f.lstf);
    if (fieldLast(f.vhtsigb) <= fieldLast(f.vhtstf)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.isVHTSIGADecoded = true;
    h.timer.set_VHTSIGADecoded(now());
    if (!singleUser(h)) {
        // Reported with its length, undecoded.
        return endPPDUAfterSignalling(step);
    }
    const std::int64_t last = f.data.numel() > 0 ? fieldLast(f.data) : fieldLast(f.vhtsigb);
    return setPPDULengthAndCheckLimit(step, last) ? StageOutcome::Return : StageOutcome::Continue;
}

StageOutcome runVHTLTF(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    if (!singleUser(h)) {
        return endPPDUAfterSignalling(step);
    }
    const VHTFieldRanges& f = h.vhtFieldIndices;
    const std::int64_t stfEnd = fieldLast(f.vhtstf);
    const std::int64_t c = h.consumedIndex;
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, fieldLast(f.vhtsigb) - stfEnd))) {
        return StageOutcome::NeedInput;
    }
    readRotatedWindow(step, w.rotated);
    copyRows(w.rotated, 1, fieldLast(f.vhtltf) - stfEnd, w.dataField);
    ZD::wlanVHTLTFDemodulate(step.instance, w.dataField, h.vhtConfig, w.ltfDemodulated);
    w.bandwidthText = h.channelBandwidthText;
    ZD::wlanVHTLTFChannelEstimate(w.ltfDemodulated, w.bandwidthText, h.vhtConfig.NumSpaceTimeStreams,
                                  h.vhtChannelEstimate, h.vhtPilotChannelEstimate);
    h.userFlags.set_size(1);
    h.userFlags[0] = true;
    h.isVHTSIGBDecoded = true;
    h.timer.set_VHTSIGBDecoded(now());
    return StageOutcome::Continue;
}

StageOutcome runVHTData(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const VHTFieldRanges& f = h.vhtFieldIndices;
    const double apep = apepLength(h.vhtConfig);
    const std::int64_t c = h.consumedIndex;
    const std::int64_t span =
        apep != 0 ? inputSamples(step, fieldLast(f.data) - fieldLast(f.vhtsigb)) + 5 * step.symbol : 1;
    if (!demandedWindowReady(h, c + 1, c + span)) {
        return StageOutcome::NeedInput;
    }
    DecodedPPDU& d = w.decoded;
    d.start(1);
    DecodedUser& user = d.users[0];
    if (apep <= 0) {
        // A PPDU without data: decoded, with nothing measured.
        getFilledSymbolBuffer(h, w.window);
    } else {
        readRotatedWindow(step, w.rotated);
        try {
            trackingVHTDataRecover(step.instance, w.rotated, h.vhtChannelEstimate, h.vhtPilotChannelEstimate,
                                   h.vhtConfig, step.options.trackingConfig, w.psdu, w.serviceCRC, w.seed,
                                   w.equalised3, w.phase, w.slope);
        } catch (const std::invalid_argument&) {
            h.prepareForNewFrame();
            return StageOutcome::Continue;
        }
        if (w.psdu.numel() == 0) {
            h.prepareForNewFrame();
            return StageOutcome::Continue;
        }
        storeUserMPDUs(step, user, w.psdu, true, DelimiterVariant::VHT);
        user.evm =
            calculateDataSymEVM(step.instance, w.equalised3, h.vhtConfig, user.evmPerSymbol, user.evmPerSubcarrier);
        d.residualCFO = estimateSFOAndResidualCFO(w.phase, w.slope, h.vhtConfig, d.sfo);
        user.scramblerState = w.seed.numel() > 0 ? w.seed[0] : 0;
    }
    user.mcs = h.vhtConfig.MCS.numel() > 0 ? static_cast<unsigned char>(std::round(h.vhtConfig.MCS[0])) : 0;
    user.numSTS = h.vhtConfig.NumSpaceTimeStreams.numel() > 0
                      ? static_cast<unsigned char>(std::round(h.vhtConfig.NumSpaceTimeStreams[0]))
                      : 0;
    user.csi.set_size(1, 1);
    user.csi[0].f1 = h.vhtChannelEstimate;
    htVHTCSISubcarriers(step, user.csiSubcarriers);
    d.guardIntervalNs = guardIntervalNsOf(h.vhtConfig.GuardInterval);
    zeroBasedIndices(f.vhtltf, d.fieldIndices);
    h.timer.set_VHTPacketDecoded(now());
    collectDecodedPPDU(step);
    return StageOutcome::Decoded;
}
