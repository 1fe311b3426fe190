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
#include "baseband/rx/road/stream_input.h"
#include "baseband/rx/signalling/vht_sig_a_recover.h"
#include "baseband/rx/signalling/vht_sig_b_recover.h"

namespace {

std::uint64_t now() { return RxAcceleratorsShimming::getSystemTimeNS(); }

bool sameText(const coder::array<char, 2>& a, const coder::array<char, 2>& b)
{
    return a.numel() == b.numel() && (a.numel() == 0 || std::memcmp(a.data(), b.data(), a.numel()) == 0);
}

bool singleUser(const RxStateHolder& h) { return h.vhtConfig.NumUsers <= 1; }

double apepLength(const ZD::b_wlanVHTConfig& cfg) { return cfg.APEPLength.numel() > 0 ? cfg.APEPLength[0] : 0.0; }

// Eight bits, first bit least significant.
std::uint8_t packedBits(const signed char* bits)
{
    unsigned v = 0;
    for (int k = 0; k < 8; ++k) v |= static_cast<unsigned>(bits[k] != 0) << k;
    return static_cast<std::uint8_t>(v);
}

// Every user's VHT-SIG-B: a user whose SIG-B passes gets its own MCS, its
// PSDU length (as the length of its own A-MPDU) and its CRC, and is to be
// decoded; a failed user keeps a minimal length that lengthens no one's data
// field and is not decoded. False when no user passes.
bool recoverUsersSIGB(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    ZD::b_wlanVHTConfig& cfg = h.vhtConfig;
    const int users = static_cast<int>(cfg.NumUsers);
    h.vhtSIGBCRC.set_size(users);
    h.userFlags.set_size(users);
    coder::array<double, 2> mcs, apep;
    mcs.set_size(1, users);
    apep.set_size(1, users);
    ZD::b_wlanVHTConfig scratch;
    coder::array<signed char, 1> bits;
    bool any = false;
    for (int u = 0; u < users; ++u) {
        h.vhtSIGBCRC[u] = 0;
        h.userFlags[u] = false;
        mcs[u] = 0;
        apep[u] = 1;
        w.bandwidthText = h.channelBandwidthText;
        ZD::wlanVHTSIGBRecover(step.instance, w.sigSymbols, h.vhtChannelEstimate, h.noiseVariance, w.bandwidthText,
                               u + 1, cfg.NumSpaceTimeStreams, bits);
        if (bits.numel() == 0) continue;
        signed char crc[8];
        double txTime = 0, sigbLength = 0;
        bool failed = false;
        b_helperVHTConfigRecover(h.lsigBits, h.vhtSIGABits, bits, u + 1, scratch, crc, txTime, sigbLength, failed);
        if (failed || !(sigbLength > 0) || scratch.MCS.numel() == 0 || scratch.APEPLength.numel() == 0) continue;
        h.vhtSIGBCRC[u] = packedBits(crc);
        h.userFlags[u] = true;
        mcs[u] = scratch.MCS[0];
        apep[u] = scratch.APEPLength[0];
        any = true;
    }
    cfg.set_MCS(mcs);
    cfg.APEPLength = apep;  // one length per user
    return any;
}

}  // namespace

StageOutcome runVHTSIGA(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const std::int64_t s = h.symbolLength;
    copyRows(w.formatWindow, s + 1, 3 * s, w.sigSymbols);
    h.vhtSIGABits.set_size(48);
    bool failed = vhtsigaRecover(step.instance, w.sigSymbols, h.lltfChannelEstimate, h.noiseVariance,
                                 h.channelBandwidthText, step.options.trackingConfig.DemapperDecision.data(),
                                 h.vhtSIGABits.data());
    if (!failed) {
        // The content's own refusal, so that a single-user PPDU without data
        // symbols (an NDP) passes.
        double txTime = 0, sigbLength = 0;
        signed char crc[8];
        const coder::array<signed char, 1> noSIGB;
        b_helperVHTConfigRecover(h.lsigBits, h.vhtSIGABits, noSIGB, 0.0, h.vhtConfig, crc, txTime, sigbLength,
                                 failed);
    }
    if (failed) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.vhtConfig.set_NumTransmitAntennas(w.sigSymbols.size(1));
    coder::array<double, 2>& psduLength = w.psduLengths;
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
        // The length follows from the users' VHT-SIG-B.
        return StageOutcome::Continue;
    }
    const std::int64_t last = f.data.numel() > 0 ? fieldLast(f.data) : fieldLast(f.vhtsigb);
    return setPPDULengthAndCheckLimit(step, last) ? StageOutcome::Return : StageOutcome::Continue;
}

StageOutcome runVHTLTF(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    VHTFieldRanges& f = h.vhtFieldIndices;
    const std::int64_t stfEnd = fieldLast(f.vhtstf);
    const std::int64_t c = h.consumedIndex;
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, fieldLast(f.vhtsigb) - stfEnd))) {
        return StageOutcome::NeedInput;
    }
    readRotatedWindow(step, w.rotated);
    copyRows(w.rotated, 1, fieldLast(f.vhtltf) - stfEnd, w.dataField);
    ZD::wlanVHTLTFDemodulate(step.instance, w.dataField, h.vhtConfig, w.ltfDemodulated);
    w.bandwidthText = h.channelBandwidthText;
    ZD::wlanVHTLTFChannelEstimate(w.vhtLtfEstimate, w.ltfDemodulated, w.bandwidthText,
                                  h.vhtConfig.NumSpaceTimeStreams, h.vhtChannelEstimate, h.vhtPilotChannelEstimate);
    if (singleUser(h)) {
        h.userFlags.set_size(1);
        h.userFlags[0] = true;
        h.isVHTSIGBDecoded = true;
        h.timer.set_VHTSIGBDecoded(now());
        return StageOutcome::Continue;
    }
    copyRows(w.rotated, fieldLast(f.vhtltf) - stfEnd + 1, fieldLast(f.vhtsigb) - stfEnd, w.sigSymbols);
    if (!recoverUsersSIGB(step)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    ZD::wlanFieldIndices(h.vhtConfig, f.lltf, f.lsig, f.vhtsiga, f.vhtstf, f.vhtltf, f.vhtsigb, f.data, f.lstf);
    if (fieldLast(f.data) <= fieldLast(f.vhtsigb)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.isVHTSIGBDecoded = true;
    h.timer.set_VHTSIGBDecoded(now());
    return setPPDULengthAndCheckLimit(step, fieldLast(f.data)) ? StageOutcome::Return : StageOutcome::Continue;
}

namespace {

// The CSI, stream count, MCS and guard interval every VHT user reports.
void describeUser(ReceiveStep& step, int u, DecodedUser& user)
{
    const RxStateHolder& h = step.holder;
    const ZD::b_wlanVHTConfig& cfg = h.vhtConfig;
    user.mcs = cfg.MCS.numel() > u ? static_cast<unsigned char>(std::round(cfg.MCS[u])) : 0;
    user.numSTS =
        cfg.NumSpaceTimeStreams.numel() > u ? static_cast<unsigned char>(std::round(cfg.NumSpaceTimeStreams[u])) : 0;
    user.csi.set_size(1, 1);
    user.csi[0].f1 = h.vhtChannelEstimate;
    htVHTCSISubcarriers(step, user.csiSubcarriers);
}

void finishVHT(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    DecodedPPDU& d = step.work.decoded;
    d.guardIntervalNs = guardIntervalNsOf(h.vhtConfig.GuardInterval);
    zeroBasedIndices(h.vhtFieldIndices.vhtltf, d.fieldIndices);
    h.timer.set_VHTPacketDecoded(now());
    collectDecodedPPDU(step);
}

// Every user whose VHT-SIG-B passed is decoded with its own MCS, length and
// streams. A user whose SERVICE field does not carry its VHT-SIG-B CRC has its
// MPDUs flagged; a user that was not decodable reports no MPDU.
StageOutcome runVHTDataMultiUser(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const VHTFieldRanges& f = h.vhtFieldIndices;
    const std::int64_t c = h.consumedIndex;
    const std::int64_t pastEnd = dataLookAhead(step);
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, fieldLast(f.data) - fieldLast(f.vhtsigb)) + pastEnd,
                             rowsSpareAtInputEnd(step, pastEnd))) {
        return StageOutcome::NeedInput;
    }
    readRotatedWindow(step, w.rotated);
    const int users = static_cast<int>(h.vhtConfig.NumUsers);
    DecodedPPDU& d = w.decoded;
    d.start(users);
    bool any = false;
    for (int u = 0; u < users; ++u) {
        DecodedUser& user = d.users[static_cast<std::size_t>(u)];
        describeUser(step, u, user);
        if (u >= h.userFlags.numel() || !h.userFlags[u]) continue;
        try {
            trackingVHTDataRecover(step.instance, w.rotated, h.vhtChannelEstimate, h.vhtPilotChannelEstimate,
                                   h.vhtConfig, u + 1, step.options.trackingConfig, w.psdu, w.serviceCRC, w.seed,
                                   w.equalised3, w.phase, w.slope);
        } catch (const std::invalid_argument&) {
            continue;
        }
        if (w.psdu.numel() == 0) continue;
        any = true;
        storeUserMPDUs(step, user, w.psdu, true, DelimiterVariant::VHT);
        if (w.serviceCRC.numel() != 8 || packedBits(w.serviceCRC.data()) != h.vhtSIGBCRC[u]) {
            for (int k = 0; k < user.mpduCount; ++k) user.mpduFailed[k] = 1;
        }
        user.evm = calculateDataSymEVM(step.instance, w.equalised3, h.vhtConfig, u + 1, user.evmPerSymbol,
                                       user.evmPerSubcarrier);
        user.scramblerState = w.seed.numel() > 0 ? w.seed[0] : 0;
        d.residualCFO = estimateSFOAndResidualCFO(step.instance, w.phase, w.slope, h.vhtConfig, d.sfo);
    }
    if (!any) {
        dropPPDU(step);
        return StageOutcome::Continue;
    }
    finishVHT(step);
    return StageOutcome::Decoded;
}

}  // namespace

StageOutcome runVHTData(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    if (!singleUser(h)) {
        return runVHTDataMultiUser(step);
    }
    RxRoadWork& w = step.work;
    const VHTFieldRanges& f = h.vhtFieldIndices;
    const double apep = apepLength(h.vhtConfig);
    const std::int64_t c = h.consumedIndex;
    // A PPDU without data ends with its VHT-SIG-B: its one sample is look-ahead.
    const std::int64_t pastEnd = apep != 0 ? dataLookAhead(step) : 1;
    const std::int64_t span = apep != 0 ? inputSamples(step, fieldLast(f.data) - fieldLast(f.vhtsigb)) + pastEnd : 1;
    if (!demandedWindowReady(h, c + 1, c + span, rowsSpareAtInputEnd(step, pastEnd))) {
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
            dropPPDU(step);
            return StageOutcome::Continue;
        }
        if (w.psdu.numel() == 0) {
            dropPPDU(step);
            return StageOutcome::Continue;
        }
        storeUserMPDUs(step, user, w.psdu, true, DelimiterVariant::VHT);
        user.evm =
            calculateDataSymEVM(step.instance, w.equalised3, h.vhtConfig, user.evmPerSymbol, user.evmPerSubcarrier);
        d.residualCFO = estimateSFOAndResidualCFO(step.instance, w.phase, w.slope, h.vhtConfig, d.sfo);
        user.scramblerState = w.seed.numel() > 0 ? w.seed[0] : 0;
    }
    describeUser(step, 0, user);
    finishVHT(step);
    return StageOutcome::Decoded;
}
