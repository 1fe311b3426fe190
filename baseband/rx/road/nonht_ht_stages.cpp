#include "baseband/rx/road/nonht_ht_stages.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "baseband/rx/data/ht_data_recover.h"
#include "baseband/rx/data/nonht_data_recover.h"
#include "baseband/rx/demod/evm_measure.h"
#include "baseband/rx/demod/sfo_residual_cfo.h"
#include "baseband/rx/equalise/ht_ltf_channel_estimate.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/result_collection.h"
#include "baseband/rx/road/stream_input.h"
#include "baseband/rx/signalling/ht_sig_recover.h"

namespace {

std::uint64_t now() { return RxAcceleratorsShimming::getSystemTimeNS(); }

bool textEquals(const coder::array<char, 2>& text, const char* word, std::size_t n)
{
    return static_cast<std::size_t>(text.numel()) == n && std::memcmp(text.data(), word, n) == 0;
}

// The two symbols after the L-SIG in the format window.
void signallingSymbols(const ReceiveStep& step, coder::array<creal32_T, 2>& out)
{
    const std::int64_t s = step.holder.symbolLength;
    copyRows(step.work.formatWindow, s + 1, 3 * s, out);
}

// The rows of the HT data window that the HT-LTF and the tracked data symbols
// read; all of them when the data field is not whole symbols of its guard
// interval.
WindowRows htRowsRead(const RxStateHolder& h, const HTFieldRanges& f, std::int64_t stfEnd)
{
    const std::int64_t first = fieldFirst(f.data);
    const std::int64_t rows = first > 0 ? fieldLast(f.data) - first + 1 : 0;
    const std::int64_t length =
        guardIntervalNsOf(h.htConfig.GuardInterval) == 400 ? h.symbolLength * 9 / 10 : h.symbolLength;
    if (rows == 0 && h.htConfig.PSDULength == 0) return {0, fieldLast(f.htltf) - stfEnd};  // an NDP
    if (rows < 1 || length < 1 || rows % length != 0) return {};
    return {0, std::max(fieldLast(f.htltf) - stfEnd, trackedRowsEnd(first - stfEnd, rows / length, length))};
}

void userCSIOfLLTF(ReceiveStep& step, DecodedUser& user)
{
    user.csi.set_size(1, 1);
    user.csi[0].f1 = step.holder.lltfChannelEstimate;
    legacyCSISubcarriers(step, user.csiSubcarriers);
}

}  // namespace

StageOutcome runNonHTSignalling(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    h.nonHTConfig.init(h.lsigRate, h.lsigLength, h.channelBandwidthText);
    NonHTFieldRanges& f = h.nonHTFieldIndices;
    ZD::wlanFieldIndices(h.nonHTConfig, f.lltf, f.lsig, f.data, f.lstf);
    const std::int64_t last = fieldLast(f.data);
    if (last <= fieldLast(f.lsig)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.isNonHTSIGDecoded = true;
    h.timer.set_nonHTSIGDecoded(now());
    return setPPDULengthAndCheckLimit(step, last) ? StageOutcome::Return : StageOutcome::Continue;
}

StageOutcome runNonHTData(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const NonHTFieldRanges& f = h.nonHTFieldIndices;
    const std::int64_t symbols = static_cast<std::int64_t>(
        std::round(static_cast<double>(fieldLast(f.data) - fieldLast(f.lsig)) / static_cast<double>(h.symbolLength)));
    const std::int64_t c = h.consumedIndex;
    // The PPDU ends symbols - 3 symbols past c: the format window holds the
    // L-SIG and the three symbols after it.
    const std::int64_t pastEnd = dataLookAhead(step);
    if (!demandedWindowReady(h, c + 1, c + (symbols - 3) * step.symbol + pastEnd,
                             rowsSpareAtInputEnd(step, pastEnd))) {
        return StageOutcome::NeedInput;
    }
    // The three symbols after the L-SIG, then the window, rotated straight
    // into place below them.
    const std::int64_t s = h.symbolLength;
    copyRows(w.formatWindow, s + 1, w.formatWindow.size(0), w.dataField);
    const int head = w.dataField.size(0);
    // The data symbols are tracked from the first of the three: the window
    // rows past those they read are left zero.
    readRotatedWindowAfter(step, head, w.joined, {0, std::max<std::int64_t>(trackedRowsEnd(1, symbols, s) - head, 0)});
    const int rows = w.joined.size(0);
    for (int a = 0; a < w.joined.size(1); ++a) {
        std::copy_n(w.dataField.data() + static_cast<std::ptrdiff_t>(a) * head, head,
                    w.joined.data() + static_cast<std::ptrdiff_t>(a) * rows);
    }

    DecodedPPDU& d = w.decoded;
    d.start(1);
    DecodedUser& user = d.users[0];
    float noiseVar = 0;
    signed char seed = 0;
    try {
        trackingNonHTDataRecover(step.instance, w.joined, h.lltfChannelEstimate, h.nonHTConfig,
                                 step.options.trackingConfig, w.psdu, w.equalised2, w.phase, w.slope, noiseVar, seed);
    } catch (const std::invalid_argument&) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    // The FCS verdict of the recovery is the MPDU's flag: a failed PSDU is
    // reported, never as good.
    storeUserMPDUs(step, user, w.psdu, false, DelimiterVariant::HT);
    if (w.legacyFallback && user.mpduFailed[0]) {
        // Read first as HE or EHT and refused there, and no legacy frame
        // either: most likely an HE or EHT PPDU the road could not decode.
        dropPPDU(step);
        return StageOutcome::Continue;
    }
    user.evm = calculateDataSymEVM(step.instance, w.equalised2, h.nonHTConfig, user.evmPerSymbol, w.evmColumn);
    user.evmPerSubcarrier.set_size(w.evmColumn.numel(), w.evmColumn.numel() > 0 ? 1 : 0);
    std::copy_n(w.evmColumn.data(), w.evmColumn.numel(), user.evmPerSubcarrier.data());
    d.residualCFO = estimateSFOAndResidualCFO(step.instance, w.phase, w.slope, h.nonHTConfig, d.sfo);
    user.mcs = static_cast<unsigned char>(std::round(h.nonHTConfig.MCS));
    user.numSTS = 1;
    user.scramblerState = seed;
    userCSIOfLLTF(step, user);
    d.guardIntervalNs = 800;
    zeroBasedIndices(f.lltf, d.fieldIndices);
    h.timer.set_nonHTPacketDecoded(now());
    collectDecodedPPDU(step);
    return StageOutcome::Decoded;
}

StageOutcome runHTSignalling(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    signallingSymbols(step, w.sigSymbols);
    signed char bits[48];
    if (htsigRecover(step.instance, w.sigSymbols, h.lltfChannelEstimate, h.noiseVariance, h.channelBandwidthText,
                     step.options.trackingConfig.DemapperDecision.data(), bits) ||
        helperHTConfigRecovery(bits, h.htConfig) ||
        !textEquals(h.channelBandwidthText, h.htConfig.ChannelBandwidth.data(), h.htConfig.ChannelBandwidth.size())) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    HTFieldRanges& f = h.htFieldIndices;
    ZD::wlanFieldIndices(h.htConfig, f.lltf, f.lsig, f.htsig, f.htstf, f.htltf, f.data, f.lstf);
    if (fieldLast(f.htltf) <= fieldLast(f.htstf)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.isHTSIGDecoded = true;
    h.timer.set_HTSIGDecoded(now());
    const std::int64_t last = std::max(fieldLast(f.data), fieldLast(f.htltf));
    return setPPDULengthAndCheckLimit(step, last) ? StageOutcome::Return : StageOutcome::Continue;
}

StageOutcome runHTData(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const HTFieldRanges& f = h.htFieldIndices;
    const std::int64_t stfEnd = fieldLast(f.htstf);
    const std::int64_t dataEnd = std::max(fieldLast(f.data), fieldLast(f.htltf));
    const std::int64_t c = h.consumedIndex;
    const std::int64_t pastEnd = dataLookAhead(step);
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, dataEnd - stfEnd) + pastEnd,
                             rowsSpareAtInputEnd(step, pastEnd))) {
        return StageOutcome::NeedInput;
    }
    readRotatedWindow(step, w.rotated, htRowsRead(h, f, stfEnd));
    const std::int64_t ltfRows = fieldLast(f.htltf) - stfEnd;
    copyRows(w.rotated, 1, ltfRows, w.dataField);
    w.ltf.set(w.dataField.data(), w.dataField.size(0), w.dataField.size(1), 1);
    ZD::wlanHTLTFDemodulate(step.instance, w.ltf, h.htConfig, w.ltfDemodulated);
    DecodedPPDU& d = w.decoded;
    d.start(1);
    DecodedUser& user = d.users[0];
    wlanHTLTFChannelEstimate_mod(w.htLtfEstimate, w.ltfDemodulated, h.htConfig, w.channel, user.csi);
    const int sts = static_cast<int>(h.htConfig.NumSpaceTimeStreams);
    if (h.htConfig.NumExtensionStreams > 0 && w.channel.size(1) > sts) {
        // Only the space-time streams carry data.
        const int tones = w.channel.size(0);
        const int antennas = w.channel.size(2);
        w.channelData.set_size(tones, std::max(sts, 0), antennas);
        for (int a = 0; a < antennas; ++a) {
            std::copy_n(w.channel.data() + static_cast<std::ptrdiff_t>(a) * tones * w.channel.size(1),
                        static_cast<std::ptrdiff_t>(tones) * std::max(sts, 0),
                        w.channelData.data() + static_cast<std::ptrdiff_t>(a) * tones * std::max(sts, 0));
        }
    } else {
        w.channelData = w.channel;
    }
    // A sounding PPDU without data (an NDP) is decoded with its CSI alone.
    if (h.htConfig.PSDULength != 0) {
        const coder::array<creal32_T, 2>& data =
            rowsOf(w.rotated, fieldFirst(f.data) - stfEnd, w.rotated.size(0), w.dataView, w.dataField);
        try {
            trackingHTDataRecover(step.instance, data, w.channelData, h.htConfig, step.options.trackingConfig, w.psdu,
                                  w.equalised3, w.seed, w.phase, w.slope);
        } catch (const std::invalid_argument&) {
            dropPPDU(step);
            return StageOutcome::Continue;
        }
        if (w.psdu.numel() == 0) {
            dropPPDU(step);
            return StageOutcome::Continue;
        }
        storeUserMPDUs(step, user, w.psdu, h.htConfig.AggregatedMPDU, DelimiterVariant::HT);
        user.evm =
            calculateDataSymEVM(step.instance, w.equalised3, h.htConfig, user.evmPerSymbol, user.evmPerSubcarrier);
        d.residualCFO = estimateSFOAndResidualCFO(step.instance, w.phase, w.slope, h.htConfig, d.sfo);
    }
    user.mcs = static_cast<unsigned char>(static_cast<int>(std::round(h.htConfig.MCS)) % 8);
    user.numSTS = static_cast<unsigned char>(sts);
    user.scramblerState = w.seed.numel() > 0 ? w.seed[0] : 0;
    htVHTCSISubcarriers(step, user.csiSubcarriers);
    d.guardIntervalNs = guardIntervalNsOf(h.htConfig.GuardInterval);
    d.numESS = static_cast<unsigned char>(std::max(0.0, h.htConfig.NumExtensionStreams));
    zeroBasedIndices(f.htltf, d.fieldIndices);
    h.timer.set_HTPacketDecoded(now());
    collectDecodedPPDU(step);
    return StageOutcome::Decoded;
}
