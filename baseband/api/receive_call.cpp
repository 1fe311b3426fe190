/*
 * Translates between the public receive records and the engine's own. On the way in, parameters
 * are checked, then copied field by field into the engine's options; on the way out, the engine's
 * results are packaged into a public record, user by user, with a packed summary at the end. How
 * much is packaged depends on how far decoding came: stream state for each step, preamble
 * measurements once a format is known, and the rest only for a finished PPDU. Both directions may
 * write into reused records.
 */
#include "baseband/api/receive_call.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "baseband/api/receive_summary_record.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/frontend/rx_state_holder.h"

namespace {

// A view of the text's characters, for a call that copies them: building the
// options takes nothing from the heap. Valid while the text lives.
coder::array<char, 2> textView(const std::string& s)
{
    coder::array<char, 2> t;
    t.set(const_cast<char*>(s.data()), 1, static_cast<int>(s.size()));
    return t;
}

}  // namespace

std::atomic<std::uint64_t> BasebandRxDecodingParameters::nextRxDecodingSessionId{0};

BasebandRxDecodingResult::BasebandRxDecodingResult(bool finished) : decodingFinished(finished) {}

// The per-user lists get their full length here, so packaging can write entry i without growing
// them. The parentheses matter: braces could make a one-element list holding the number of users.
BasebandRxDecodingResult::BasebandRxDecodingResult(bool finished, std::uint8_t users)
    : decodingFinished(finished),
      scramblerInitialState(users),
      evm(users),
      evmDetails(users),
      streamDetails(users),
      mcs(users),
      numSTS(users),
      numMPDUs(users),
      mpdus(users),
      mpduFailed(users),
      csiDims(users),
      csi(users),
      csiSubcarrierIndices(users)
{
}

// The int casts print byte-wide fields as numbers; a character type would otherwise come out as a
// character.
std::ostream& operator<<(std::ostream& out, const BasebandRxDecodingResult& r)
{
    return out << "[decodingFinished=" << int{r.decodingFinished} << " packetFormat=" << int{r.packetFormat}
               << " hasSignalsRemain=" << int{r.hasSignalsRemain} << " expectedInputIndex=" << r.expectedInputIndex
               << " packetStartHardwareIndex=" << r.packetStartHardwareIndex
               << " rxDecoderId=" << int{r.rxDecoderId} << "]";
}

// Gives the first reason found, or an empty text when the parameters can be received. The
// wrapper's checkedCache throws on a non-empty text before any engine is touched.
std::string receiveParametersRefusal(const BasebandRxDecodingParameters& p)
{
    if (!RxStateHolder::isSupportedBandwidth(static_cast<CBWEnum>(p.cbw))) {
        return "a channel bandwidth of " + std::to_string(p.cbw) + " MHz is not received (20, 40, 80, 160, 320)";
    }
    // The finite test is needed beside the comparison, since infinity is also greater than zero.
    // NaN fails as well.
    if (!(std::isfinite(p.samplingRate) && p.samplingRate > 0)) {
        return "the sample rate is not finite and positive";
    }
    if (!(std::isfinite(p.resampleRatio) && p.resampleRatio > 0)) {
        return "the resampling ratio is not finite and positive";
    }
    return {};
}

// The choice is remembered per thread. Codes 1 to 4 set it, and any other code keeps the thread's
// last one: after code 3 a call with 0 still yields "norm-min-sum", while a thread that never
// chose gets "layered-bp". The reference names the thread's own string, so a later call on that
// thread can change the text behind it.
const std::string& selectThreadLDPCMethod(std::uint8_t code)
{
    static const char* const kMethods[] = {"bp", "layered-bp", "norm-min-sum", "offset-min-sum"};
    thread_local std::string method = "layered-bp";
    if (code >= 1 && code <= 4) {
        method = kMethods[code - 1];
    }
    return method;
}

// The wrapper's static row queries fill only these fields before asking for the history and step
// sizes. If those sizes come to depend on another field, it must be copied here too, or the
// queries would work from its default.
void buildRxStreamOptions(const BasebandRxDecodingParameters& b, RxDecodingParameters& o)
{
    o.samplingRate = b.samplingRate;
    o.resampleRatio = b.resampleRatio;
    o.mergeChannels = b.mergeChannels;
    o.cbw = b.cbw;
    o.rxSFO = b.rxSFO;
}

// The wrapper keeps one options record per decoding instance and rebuilds it in place, so a field
// left out here would keep its value from the earlier build.
void buildRxDecodingParameters(const BasebandRxDecodingParameters& b, RxDecodingParameters& o)
{
    buildRxStreamOptions(b, o);
    o.resetDecoderState = b.resetDecoderState;
    o.endOfInput = b.endOfInput;
    o.rxDecoderId = b.rxDecoderId;
    o.inputSampleBits = b.inputSampleBits;
    o.bypassFIR = b.bypassFIR;
    o.firstSampleHardwareIndex = b.firstSampleHardwareIndex;
    o.firstSampleHardwareTime = b.firstSampleHardwareTime;
    o.useCombinedEHTSIGRecovery = 1;
    // Set for float input as well: callers pass both sample types on the int16 scale.
    o.int16ScaledInput = 1;
    o.useFixedTriggerLevel = b.useFixedTriggerLevel;
    o.fixedTriggerLevel = static_cast<float>(b.fixedTriggerLevel);
    o.rxSensitivity = static_cast<float>(b.rxSensitivity);
    o.symbolTimingAdjustment = b.symbolTimingAdjustment;
    o.rawSignalLeadingSamples = b.rawSignalLeadingSamples;
    o.returnAfterDetection = b.returnAfterDetection;
    o.skipLongPPDUs = b.skipLongPPDUs;
    // An absent limit is no limit (0 would make every PPDU long).
    o.maxPPDUDuration = b.maxPPDUDuration.value_or(std::numeric_limits<float>::infinity());
    o.useStandardPacketDetector = b.useStandardPacketDetector;
    o.heSUBypassDataRecovery = b.heSUBypassDataRecovery;
    o.fineTimingRefinement = b.fineTimingRefinement;
    // Both words are arrays of five characters, with "max" padded by nulls, so the conditional
    // below picks between equal types. "early", "soft" and "hard" have no terminating null and
    // must not be read as C strings.
    const char early[5] = {'e', 'a', 'r', 'l', 'y'};
    const char max[5] = {'m', 'a', 'x', '\0', '\0'};
    const char soft[4] = {'s', 'o', 'f', 't'};
    const char hard[4] = {'h', 'a', 'r', 'd'};
    // Named locals rather than temporaries, because textView only points at their characters and
    // they must outlive the init call.
    const std::string equalizer = "MMSE", tracking = "Joint";  // short enough to need no heap
    o.trackingConfig.init(b.cpSamplingOffset, textView(equalizer), textView(tracking), 1.0, false,
                          textView(selectThreadLDPCMethod(b.ldpcDecodingMethod)), b.minSumScalingFactor,
                          b.minSumOffset, b.maxLDPCIterations, b.earlyTermination != 0 ? early : max,
                          b.softDemapping != 0 ? soft : hard);
    o.useFixedCFO = b.useFixedCFO;
    o.fixedCFO = b.fixedCFO;
    o.rxCFO = b.rxCFO;
    o.rxIQAmplitudeImbalance = b.rxIQAmplitudeImbalance;
    o.rxIQPhaseImbalance = b.rxIQPhaseImbalance;
    o.formatDetectionThreshold = b.formatDetectionThreshold;
    o.includeRawSignal = b.includeRawSignal;
}

namespace {

// Brings channel estimates down from the engine's scale: a part of 16384 becomes 0.5.
constexpr float kCSIScale = 1.0F / 32768.0F;

// The array's elements into `out`, in the buffer it already has where that
// is large enough.
template <typename T, int N>
void assignElements(const coder::array<T, N>& a, std::vector<T>& out)
{
    out.assign(a.data(), a.data() + a.numel());
}

// Appends to what the list holds, which lets the blocks of one user follow each other. The list
// must therefore be empty before the first block, also in a reused record.
void scaledCSI(const creal32_T* data, std::size_t count, std::vector<std::complex<float>>& out)
{
    out.reserve(out.size() + count);
    for (std::size_t k = 0; k < count; ++k) {
        out.emplace_back(data[k].re * kCSIScale, data[k].im * kCSIScale);
    }
}

// Fractions are cut off, not rounded: 0.0000025 s is 2.5 microseconds and gives 2.
std::uint64_t microseconds(double seconds)
{
    const double us = seconds * 1e6;
    // Times before the stream's epoch (or not a number) have no unsigned stamp.
    if (!(us >= 0)) {
        return 0;
    }
    // As a double the limit rounds up to 2^64, the first value that no longer fits. Converting
    // such a value would be undefined, so it saturates instead.
    return us >= 18446744073709551615.0 ? UINT64_MAX : static_cast<std::uint64_t>(us);
}

// Expects i to be below the smallest per-user array of r and the lists of out to be sized already;
// the caller's count of users ensures the first.
void packageUser(const RxDecodingResults& r, int i, BasebandRxDecodingResult& out)
{
    out.mcs[i] = r.mcs[i];
    out.numSTS[i] = r.numSTS[i];
    out.numMPDUs[i] = r.numMPDUs[i];
    // A negative count is taken as no MPDUs, since resize would read it as a huge length.
    const int mpduCount = std::max(0, static_cast<int>(r.numMPDUs[i]));
    out.mpdus[i].resize(mpduCount);
    // Flags start as false, so an MPDU the engine gave no flag counts as not failed: with three
    // MPDUs and two flags, the third stays false.
    out.mpduFailed[i].assign(mpduCount, false);
    const coder::array<ZD::ByteVectorCell, 2>& userMPDUs = r.mpdus[i].f1;
    for (int j = 0; j < mpduCount && j < userMPDUs.numel(); ++j) {
        assignElements(userMPDUs[j].f1, out.mpdus[i][j]);
    }
    // The failure list is not among the arrays that bound the caller's loop, so it needs its own
    // check.
    if (i < r.mpduFailed.numel()) {
        const coder::array<unsigned char, 1>& failed = r.mpduFailed[i].f1;
        for (int j = 0; j < mpduCount && j < failed.numel(); ++j) {
            out.mpduFailed[i][j] = failed[j] != 0;
        }
    }
    const int blocks = std::max(0, static_cast<int>(r.numCSIBlocks[i]));
    const coder::array<ZD::SingleComplexCubeCell, 2>& userCSI = r.csi[i].f1;
    if (blocks > 0 && userCSI.numel() > 0) {
        // The first block supplies three dimensions and the block count the fourth. For blocks of
        // 242 x 2 x 2 and a count of 3, each block has 968 values, so the second starts at offset
        // 968 and the list reserves 2904.
        const coder::array<creal32_T, 3>& first = userCSI[0].f1;
        out.csiDims[i] = {static_cast<std::uint16_t>(first.size(0)), static_cast<std::uint16_t>(first.size(1)),
                          static_cast<std::uint16_t>(first.size(2)), static_cast<std::uint16_t>(blocks)};
        // All blocks in one allocation: each block has the first one's shape.
        out.csi[i].reserve(static_cast<std::size_t>(first.numel()) * static_cast<std::size_t>(blocks));
        for (int b = 0; b < blocks && b < userCSI.numel(); ++b) {
            scaledCSI(userCSI[b].f1.data(), static_cast<std::size_t>(userCSI[b].f1.numel()), out.csi[i]);
        }
    }
    assignElements(r.csiSubcarrierIndices[i].f1, out.csiSubcarrierIndices[i]);
    out.evm[i] = r.evm[i];
    assignElements(r.evmDetails[i].f1, out.evmDetails[i]);
    const coder::array<float, 2>& details = r.streamDetails[i].f1;
    out.streamDetails[i].resize(out.numSTS[i]);
    // The matrix is column-major with one column per stream, so with 52 rows the column of stream
    // 2 starts at offset 104. Streams beyond the last column get no values here.
    for (int j = 0; j < out.numSTS[i] && j < details.size(1); ++j) {
        const float* column = details.data() + static_cast<std::ptrdiff_t>(j) * details.size(0);
        out.streamDetails[i][j].assign(column, column + details.size(0));
    }
}

}  // namespace

// Makes a fresh record for callers without one to reuse. An unfinished step has no users to
// package, so it takes the constructor without per-user lists.
std::shared_ptr<BasebandRxDecodingResult> packageRawDecodingResult(const RxDecodingParameters& p,
                                                                   const RxDecodingResults& r)
{
    auto result = r.decodingFinished != 0 ? std::make_shared<BasebandRxDecodingResult>(true, r.numUsers)
                                          : std::make_shared<BasebandRxDecodingResult>(false);
    packageRawDecodingResult(p, r, *result);
    return result;
}

// Fills a record the caller supplies. When decoding finished, its per-user lists must already hold
// numUsers entries, as nothing here sizes the outer lists.
void packageRawDecodingResult(const RxDecodingParameters& p, const RxDecodingResults& r,
                              BasebandRxDecodingResult& result)
{
    result.rxDecoderId = p.rxDecoderId;
    result.packetFormat = r.packetFormat;
    result.hasSignalsRemain = r.hasSignalsRemain != 0;
    result.expectedInputIndex = r.expectedInputIndex;
    result.packetStartHardwareIndex = r.packetStartHardwareIndex;
    result.packetStartHardwareTime = r.packetStartHardwareTime;
    result.ppduLength = r.ppduLength;
    result.ppduEndHardwareIndex = r.ppduEndHardwareIndex;
    result.cbw = p.cbw;
    // A PPDU was located but not decoded in this step. Its length then tells the cases apart: -1
    // can mean a stop right after detection, and 1 or more can mean it was skipped as too long,
    // each only if the matching option is on.
    const bool found = r.decodingFinished == 0 && r.packetFormat != -1 && r.packetStartHardwareIndex > 0;
    result.packetDetectedOnly = p.returnAfterDetection != 0 && found && r.ppduLength == -1;
    // Must be set before the next assignment, which reads it back from the result.
    result.cutByFreshPreamble = r.cutByFreshPreamble != 0;
    // A PPDU within the limit, cut short, is not one skipped for its length.
    result.longPacketSkipped = p.skipLongPPDUs != 0 && found && r.ppduLength >= 1 && !result.cutByFreshPreamble;
    // With a fixed trigger level that level is reported in place of the measured floor, and the
    // summary below takes over the same value.
    if (r.packetFormat != -1) {
        // What the preamble measured of the PPDU found.
        result.noiseFloor = p.useFixedTriggerLevel != 0 ? p.fixedTriggerLevel : r.noiseFloor;
        result.cfo = r.cfo;
        result.formatDetectionMetric = r.formatDetectionMetric;
    }
    // An unfinished step ends here, so the summary and the per-user lists are not written for it.
    if (r.decodingFinished == 0) {
        return;
    }
    // Every per-user array of a decoded PPDU holds numUsers entries; a record
    // that holds fewer is packaged for the users it has.
    const int users = std::min({static_cast<int>(r.numUsers), r.mcs.numel(), r.numSTS.numel(), r.numMPDUs.numel(),
                                r.mpdus.numel(), r.numCSIBlocks.numel(), r.csi.numel(), r.csiSubcarrierIndices.numel(),
                                r.evm.numel(), r.evmDetails.numel(), r.streamDetails.numel()});
    // The engine's own count is reported even when a short array lowered users; the entries past
    // users are then not filled here.
    result.numUsers = r.numUsers;
    result.residualCFO = r.residualCFO;
    result.sfo = r.sfo;
    result.subcarrierSpacing = r.subcarrierSpacing;
    // Scrambler states have a bound of their own, so a short list of them does not reduce the
    // users packaged below.
    for (int i = 0; i < r.numUsers && i < r.scramblerInitialState.numel(); ++i) {
        result.scramblerInitialState[i] = r.scramblerInitialState[i];
    }
    for (int i = 0; i < users; ++i) {
        packageUser(r, i, result);
    }
    scaledCSI(r.legacyCSI.data(), static_cast<std::size_t>(r.legacyCSI.numel()), result.legacyCSI);
    for (int d = 0; d < 4; ++d) {
        result.legacyCSIDims[d] = static_cast<std::uint16_t>(r.legacyCSI.size(d));
    }
    assignElements(r.legacyCSISubcarrierIndices, result.legacyCSISubcarrierIndices);
    assignElements(r.fieldIndices, result.fieldIndices);
    result.includesRawSignal = p.includeRawSignal != 0;
    if (result.includesRawSignal) {
        // Written over the list as it comes (a kept record's holds the last
        // signal, mostly of the same length): one block copy, no element
        // built one at a time.
        const auto n = static_cast<std::size_t>(r.rawSignal.numel());
        result.rawSignal.resize(n);
        // The copy relies on both complex types being a pair of floats, real part first. It is
        // skipped for an empty signal, whose data pointers may be null.
        if (n > 0) std::memcpy(static_cast<void*>(result.rawSignal.data()), r.rawSignal.data(), n * sizeof(creal32_T));
        result.rawSignalDims = {r.rawSignal.size(0), r.rawSignal.size(1)};
    } else {
        // A reused record may still hold the last signal, which must not appear in a result that
        // did not ask for one.
        result.rawSignal.clear();
    }

    ReceiveSummaryFields summary;
    // Two different clocks: the first stamp is the packet's start on the stream's time axis, the
    // second the system time at which the result is packaged.
    summary.timestampUs = microseconds(r.packetStartHardwareTime);
    summary.systemTimeNs = RxAccelerators::getSystemTimeNS();
    summary.channelBandwidth = p.cbw;
    summary.packetFormat = r.packetFormat;
    summary.packetBandwidth = p.cbw;
    summary.guardIntervalNs = static_cast<std::uint16_t>(r.guardIntervalNs);
    // The summary has room for one MCS and one stream count, so the first user stands for the
    // PPDU; the test avoids reading entry 0 of an empty array.
    summary.mcs = users > 0 ? r.mcs[0] : 0;
    summary.numSTS = users > 0 ? r.numSTS[0] : 0;
    summary.numESS = r.numESS;
    summary.numRxAntennas = static_cast<std::uint8_t>(r.rssPerAntenna.numel());
    summary.numUsers = r.numUsers;
    summary.noiseFloor = result.noiseFloor;
    // Only a view of the engine's levels, so the summary must be packed while r is still
    // unchanged.
    summary.chainLevels = std::span<const float>(r.rssPerAntenna.data(), static_cast<std::size_t>(r.rssPerAntenna.numel()));
    packReceiveSummary(summary, result.rxSummary);
}
