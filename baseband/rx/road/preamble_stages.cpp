#include "baseband/rx/road/preamble_stages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "baseband/dsp/frequency_offset.h"
#include "baseband/rx/frontend/cfo_estimate.h"
#include "baseband/rx/frontend/fast_copy.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/lltf_channel_estimate.h"
#include "baseband/rx/frontend/lstf_continuation.h"
#include "baseband/rx/frontend/packet_detect_fast.h"
#include "baseband/rx/frontend/packet_detect_standard.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/frontend/symbol_timing.h"
#include "baseband/rx/road/receive_summary.h"
#include "baseband/rx/road/stream_input.h"
#include "baseband/rx/signalling/format_detect.h"

namespace {

// 20 log10 32768: levels of int16-scaled input are referred to full scale.
constexpr double kInt16FullScaleDB = 90.30899869919436;
// Past this stream index the noise floor's first, faster adaptation is over.
constexpr std::int64_t kFastFloorAdaptationEnd = 100000;
// Triggers in a row that find no packet before the floor is raised to the
// quietest of them: a floor above every level the trigger knows.
constexpr int kEmptyTriggersToRaiseFloor = 8;
// Quiet windows whose levels are taken in one pass while none fires.
constexpr int kWindowsPerPass = 4;

std::uint64_t now() { return RxAcceleratorsShimming::getSystemTimeNS(); }

double nominalRate(const RxStateHolder& holder) { return static_cast<double>(holder.channelBandwidth) * 1e6; }

std::int64_t timingMargin(const ReceiveStep& step)
{
    return static_cast<std::int64_t>(std::round(static_cast<double>(step.symbol) / 25.0 / step.rateDivisor));
}

// The L-LTF channel estimate taken from the noiseless input at the samples
// the L-LTF was read from (a measurement of the receiver; not at a resampled
// rate, nor outside the noiseless input).
void estimateOnNoiselessInput(ReceiveStep& step, double fs)
{
    RxStateHolder& h = step.holder;
    const RxRoadWork& w = step.work;
    const std::int64_t rows = step.options.noiselessInputRows;
    const std::int64_t first = h.hwPacketStart - step.options.firstSampleHardwareIndex + w.lstf.size(0);
    const int count = w.lltf.size(0);
    const int antennas = w.lltf.size(1);
    if (step.rateDivisor != 1.0 || first < 0 || first + count > rows) return;
    ZD::coder::array<creal32_T, 2> lltf, corrected;
    lltf.set_size(count, antennas);
    for (int a = 0; a < antennas; ++a) {
        for (int i = 0; i < count; ++i) lltf.at(i, a) = step.options.noiselessInput[a * rows + first + i];
    }
    ZD::coder::array<creal32_T, 3> demodulated;
    ZD::coder::array<creal32_T, 4> perSymbol;
    ZD::frequencyOffset(lltf, fs, -h.cfo, corrected);
    ZD::wlanLLTFDemodulate(step.instance, corrected, h.channelBandwidthText, demodulated);
    wlanLLTFChannelEstimate_mod(demodulated, h.channelBandwidthText, h.lltfChannelEstimate, perSymbol);
}

}  // namespace

float legacyCFO(ReceiveStep& step, const coder::array<creal32_T, 2>& lstf, const coder::array<creal32_T, 2>& lltf,
                coder::array<creal32_T, 2>& scratch)
{
    if (step.options.useFixedCFO != 0) return step.options.fixedCFO;
    RxRoadWork& w = step.work;
    w.bandwidthText = step.holder.channelBandwidthText;
    const double coarse = ZD::wlanCoarseCFOEstimate(lstf, w.bandwidthText);
    ZD::frequencyOffset(lltf, nominalRate(step.holder), -coarse, scratch);
    const double fine = ZD::wlanFineCFOEstimate(scratch, w.bandwidthText);
    return static_cast<float>(coarse + fine);
}

namespace {

// From the packet start just set: its hardware coordinates, the CFO, the
// CFO-corrected L-LTF, its demodulation, the channel estimate and the noise.
void estimateLegacyPreamble(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    h.hwPacketStart = computeHWPacketStart(h, step.options.samplingRate, h.packetStartTime);
    h.packetLength = -1;
    h.hwPacketEnd = -1;
    h.isFineTimingDone = true;
    h.packetFormat = 255;
    h.timer.set_fineTiming(now());

    accessHistoryBuffer(h, h.packetStart, h.packetStart + 4 * step.symbol - 1, w.preamble);
    resampleSignals(step.instance, w.preamble, step.rateDivisor, step.options.bypassFIR != 0);
    const std::int64_t half = w.preamble.size(0) / 2;
    fastCopy(w.preamble, std::int64_t{1}, half, w.lstf);
    fastCopy(w.preamble, half + 1, static_cast<std::int64_t>(w.preamble.size(0)), w.lltf);

    const double fs = nominalRate(h);
    h.cfo = legacyCFO(step, w.lstf, w.lltf, w.lltfRotated);
    // The correction's phasors are kept for the PPDU's later windows.
    const int rows = w.lltf.size(0);
    w.lltfCorrected.set_size(rows, w.lltf.size(1));
    ZD::frequencyOffset(h.shiftPhasors, w.lltf.data(), rows, rows, w.lltf.size(1), fs, -h.cfo, w.lltfCorrected.data(),
                        rows);
    ZD::wlanLLTFDemodulate(step.instance, w.lltfCorrected, h.channelBandwidthText, w.lltfDemodulated);
    wlanLLTFChannelEstimate_mod(w.lltfDemodulated, h.channelBandwidthText, h.lltfChannelEstimate, w.lltfPerSymbol);
    h.noiseVariance = helperNoiseEstimate(w.lltfDemodulated);
    if (step.options.noiselessInput != nullptr) estimateOnNoiselessInput(step, fs);
}

// Both detectors compare the window with itself one L-STF period (0.8 us, a
// fifth of a symbol) later, in whole samples of the window: at an
// input rate where the period is not a whole number of samples the L-STF
// does not repeat at any lag, and the window is read at the nominal rate.
bool wholeShortTrainingPeriod(const ReceiveStep& step)
{
    const double period = static_cast<double>(step.holder.symbolLength) / 5.0 / step.rateDivisor;
    return std::fabs(period - std::round(period)) < 1e-9;
}

// Whether the L-STF lasts from the strongest fine-timing peak at `peak` to a
// later one at `later`: then the strongest is a further transmit antenna's
// cyclically shifted copy of the L-LTF, sent ahead of a field that begins at
// `later`. A second path's peak comes after the L-LTF of the first has begun,
// and the first path's start stays.
bool shortTrainingLastsTo(ReceiveStep& step, std::int64_t peak, std::int64_t later)
{
    if (!wholeShortTrainingPeriod(step)) return false;
    const auto period = static_cast<std::int64_t>(std::round(static_cast<double>(step.symbol) / 5.0));
    accessHistoryBuffer(step.holder, peak - 2 * period, later - 1, step.work.shortTrainingEnd);
    return repeatsShortTraining(step.work.shortTrainingEnd, static_cast<int>(period), static_cast<int>(2 * period),
                                static_cast<int>(later - peak + 2 * period));
}

bool textIs(const coder::array<char, 2>& text, const char* word)
{
    const std::size_t n = std::strlen(word);
    return static_cast<std::size_t>(text.numel()) == n && (n == 0 || std::memcmp(text.data(), word, n) == 0);
}

// The texts only a repeated L-SIG leads to.
bool readAsRepeatedLSIG(const coder::array<char, 2>& text)
{
    for (const char* word : {"HE-SU", "HE-EXT-SU", "HE-MU", "HE-TB", "EHT-SU", "EHT-MU"}) {
        if (textIs(text, word)) return true;
    }
    return false;
}

// A floor below the noise (a louder radio, a higher gain) fires the trigger at
// every window and costs a packet detection each time: after a run of
// triggers without a packet the adaptive floor goes to the quietest of them.
// Triggers inside the span of a PPDU the search resumed in are not counted:
// there the level is that PPDU's, and a floor raised to it would keep a PPDU
// that follows at the same level, a copy behind a cut one, from firing.
void raiseFloorAfterEmptyTriggers(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    if (step.options.useFixedTriggerLevel != 0 || h.consumedIndex < h.failedPPDUEnd) return;
    h.quietestEmptyTrigger = h.emptyTriggers == 0 ? h.triggerLevel : std::min(h.quietestEmptyTrigger, h.triggerLevel);
    if (++h.emptyTriggers >= kEmptyTriggersToRaiseFloor) {
        h.noiseFloor = h.quietestEmptyTrigger;
        h.emptyTriggers = 0;
    }
}

}  // namespace

bool demandedWindowReady(RxStateHolder& holder, std::int64_t first, std::int64_t last, std::int64_t spare)
{
    if (holder.demandEnd == -1) {
        holder.demandStart = first;
        holder.demandEnd = last;
        holder.demandNeeded = last - spare;
    }
    const std::int64_t needed = holder.inputEnded ? holder.demandNeeded : holder.demandEnd;
    if (holder.numSamplesAppended < needed) {
        holder.consumedIndex = holder.numSamplesAppended;
        return false;
    }
    return true;
}

std::int64_t lateTimingMargin(const ReceiveStep& step)
{
    if (step.options.useStandardPacketDetector == 0) {
        return 0;
    }
    // Half of the 0.8 us L-STF period, in input samples, rounded up.
    return (step.symbol + 9) / 10;
}

namespace {

// The power trigger's decision on the level of the window ending at
// windowEnd (consumed up to there): the floor follows a quiet window; a loud
// one fires the trigger, and true is returned.
bool decideOnWindow(ReceiveStep& step, double level, std::int64_t windowEnd)
{
    RxStateHolder& h = step.holder;
    if (step.options.int16ScaledInput != 0) {
        level -= kInt16FullScaleDB;
    }
    if (std::isinf(level)) {
        return false;
    }
    bool fires = false;
    if (step.options.useFixedTriggerLevel == 0) {
        const float sensitivity = step.options.rxSensitivity;
        // The first adaptation is decided on the window's place in the stream,
        // not on how much input has arrived, so block sizes change nothing.
        if (level < h.noiseFloor) {
            // A quieter window than the floor: the floor falls to it at once,
            // so that any level, however far below the start value, is found.
            h.noiseFloor = static_cast<float>(level);
        } else if (h.noiseFloor == h.initialNoiseFloor && windowEnd < kFastFloorAdaptationEnd &&
                   level < h.initialNoiseFloor + sensitivity) {
            h.noiseFloor = static_cast<float>(0.02 * level) + 0.98F * h.noiseFloor;
        } else if (level < h.noiseFloor + sensitivity) {
            h.noiseFloor = static_cast<float>(0.01 * level) + 0.99F * h.noiseFloor;
        } else {
            fires = true;
        }
    } else {
        fires = level > static_cast<float>(step.options.rxSensitivity + step.options.fixedTriggerLevel);
    }
    if (fires) {
        h.triggerLevel = static_cast<float>(level);
        h.consumedIndex -= 3 * step.symbol;
        h.isPowerTriggered = true;
        h.timer.set_powerTriggered(now());
    }
    return fires;
}

// The windows that follow while none fires, as many as the stage loop would
// run one by one before it needs input: those that lie in the appended block's
// 16-bit parts have their levels taken from there, a few at a time; the
// others are left to the next pass of the loop.
void decideOnFollowingWindows(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    const std::int64_t s = step.symbol;
    for (;;) {
        std::int64_t firsts[kWindowsPerPass];
        int count = 0;
        for (std::int64_t end = h.consumedIndex + 3 * s;
             count < kWindowsPerPass && end <= h.numSamplesAppended; end += 3 * s) {
            firsts[count++] = end - 4 * s;
        }
        double levels[kWindowsPerPass];
        if (count == 0 || !appendedWindowLevels(h, step.appended, firsts, count, 4 * s + 1, levels)) return;
        for (int w = 0; w < count; ++w) {
            // Demanded and consumed as the stage loop would take the window alone.
            demandedWindowReady(h, firsts[w], firsts[w] + 4 * s);
            consumeDemandedWindow(h);
            if (decideOnWindow(step, levels[w], h.consumedIndex)) return;
        }
    }
}

}  // namespace

StageOutcome runPowerTrigger(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    if (h.pendingLLTF >= 0) {
        startAtLLTF(step);
        return StageOutcome::Continue;
    }
    const std::int64_t c = h.consumedIndex;
    if (!demandedWindowReady(h, c - step.symbol, c + 3 * step.symbol)) {
        return StageOutcome::NeedInput;
    }
    const std::int64_t windowEnd = h.demandEnd;
    if (!decideOnWindow(step, demandedWindowLevel(h, step.appended), windowEnd)) {
        decideOnFollowingWindows(step);
    }
    return StageOutcome::Continue;
}

StageOutcome runPacketDetection(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const std::int64_t c = h.consumedIndex;
    if (!demandedWindowReady(h, c - step.symbol + 1, c + step.symbol)) {
        return StageOutcome::NeedInput;
    }
    const std::int64_t start = h.demandStart;
    getFilledSymbolBuffer(h, w.window);
    // Input samples per detection offset: 1, or 1 / v where the window is
    // brought to the nominal rate first; the window's samples per nominal
    // sample follow.
    double inputPerOffset = 1.0;
    double oversampling = 1.0 / step.rateDivisor;
    if (!wholeShortTrainingPeriod(step)) {
        resampleSignals(step.instance, w.window, step.rateDivisor, step.options.bypassFIR != 0);
        inputPerOffset = 1.0 / step.rateDivisor;
        oversampling = 1.0;
    }
    if (step.options.useStandardPacketDetector != 0) {
        w.bandwidthText = h.channelBandwidthText;
        ZD::wlanPacketDetect(w.window, w.bandwidthText, oversampling, w.detection);
    } else {
        FastPacketDetect(w.window, h.packetDetectionThreshold, h.detectionWork, w.detection);
    }
    const double offset = w.detection.numel() > 0 ? std::round(w.detection[0] * inputPerOffset) : 0.0;
    if (w.detection.numel() > 0 && offset <= static_cast<double>(step.symbol)) {
        w.detectionEnd = h.consumedIndex;
        h.consumedIndex = start + static_cast<std::int64_t>(offset);
        h.isPacketDetected = true;
        h.isFineTimingDone = false;
        h.resumeAfterRetry = -1;
        h.timer.set_packetDetected(now());
        h.emptyTriggers = 0;
    } else {
        h.isPowerTriggered = false;
        raiseFloorAfterEmptyTriggers(step);
    }
    return StageOutcome::Continue;
}

StageOutcome runSymbolTiming(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const std::int64_t m = timingMargin(step);
    const std::int64_t late = lateTimingMargin(step);
    const std::int64_t c = h.consumedIndex;
    if (!demandedWindowReady(h, c + 2 * step.symbol - m, c + 4 * step.symbol + m + late)) {
        return StageOutcome::NeedInput;
    }
    const std::int64_t start = h.demandStart;
    getFilledSymbolBuffer(h, w.window);
    std::int64_t laterPeak = -1;
    fastSymbolTimingEstimate(step.instance, w.window, h.channelBandwidthText, step.rateDivisor, w.timing, laterPeak);
    if (w.timing.numel() == 0) {
        h.prepareForNewFrame();
        return StageOutcome::Continue;
    }
    std::int64_t offset = w.timing[0];
    if (offset > 2 * m + late || offset < 0) {
        offset = m;
    } else if (laterPeak >= 0 && laterPeak <= 2 * m + late &&
               shortTrainingLastsTo(step, start + offset, start + laterPeak)) {
        offset = laterPeak;
    }
    h.consumedIndex = start + offset + step.options.symbolTimingAdjustment;
    h.packetStart = h.consumedIndex - 2 * step.symbol;
    estimateLegacyPreamble(step);
    h.consumedIndex += 2 * step.symbol;
    return StageOutcome::Continue;
}

void startAtLLTF(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    h.prepareForNewFrame();
    h.demandEnd = -1;
    h.isPowerTriggered = true;
    h.isPacketDetected = true;
    h.packetStart = h.pendingLLTF - 2 * step.symbol;
    h.pendingLLTF = -1;
    step.work.detectionEnd = h.packetStart;
    estimateLegacyPreamble(step);
    h.consumedIndex = h.packetStart + 4 * step.symbol;
}

StageOutcome runTimingRefinement(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    const coder::array<creal32_T, 3>& csi = h.lltfChannelEstimate;
    const int n = csi.numel();
    if (n > 1) {
        float sum = 0.0F;
        for (int k = 0; k + 1 < n; ++k) {
            const creal32_T a = csi[k];
            const creal32_T b = csi[k + 1];
            // angle(b conj(a))
            sum += std::atan2(b.im * a.re - b.re * a.im, b.re * a.re + b.im * a.im);
        }
        const float mean = sum / static_cast<float>(n - 1);
        const float error = std::round(mean / static_cast<float>(2.0 * M_PI / h.legacyFFTLength));
        if (std::abs(error / static_cast<float>(h.legacyCPLength)) > 0.125F) {
            const auto shift = static_cast<std::int64_t>(std::round(error / step.rateDivisor));
            h.packetStart -= shift;
            h.consumedIndex -= shift;
            estimateLegacyPreamble(step);
        }
    }
    h.isTimingRefined = true;
    return StageOutcome::Continue;
}

std::uint8_t packetFormatOf(const coder::array<char, 2>& text, bool& extendedRange)
{
    extendedRange = false;
    if (textIs(text, "Non-HT")) return 0;
    if (textIs(text, "HT-MF")) return 1;
    if (textIs(text, "VHT")) return 2;
    if (textIs(text, "HE-SU")) return 3;
    if (textIs(text, "HE-EXT-SU")) {
        extendedRange = true;
        return 3;
    }
    if (textIs(text, "HE-MU")) return 4;
    if (textIs(text, "EHT-SU")) return 5;
    if (textIs(text, "EHT-MU")) return 6;
    return 255;
}

StageOutcome runFormatDetection(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const std::int64_t c = h.consumedIndex;
    // The L-SIG and the three symbols after it; the shortest PPDU, Non-HT of
    // one data symbol, ends two symbols before the window does.
    if (!demandedWindowReady(h, c, c + 4 * step.symbol - 1, rowsSpareAtInputEnd(step, 2 * step.symbol))) {
        return StageOutcome::NeedInput;
    }
    getShiftedFilledSymbolBuffer(step.instance, h, step.options.resampleRatio, step.options.bypassFIR != 0,
                                 step.merge, nominalRate(h), -h.cfo, 0, w.window, w.formatWindow);
    w.formatWindowEnd = h.consumedIndex;
    w.legacyFallback = false;
    w.bandwidthText = h.channelBandwidthText;
    bool sigFailed = false;
    h.formatDetectionFailure =
        wlanFormatDetect_mod(step.instance, w.formatWindow, h.lltfChannelEstimate, h.noiseVariance, w.bandwidthText,
                             step.options.trackingConfig, w.formatText, h.lsigBits, h.preHEChannelEstimate,
                             h.sigBits, h.ehtConfig, h.lsigRate, h.lsigLength, sigFailed, h.sigEVM);
    h.sigFailure.set_size(1);
    h.sigFailure[0] = sigFailed;
    w.repeatedLSIG = readAsRepeatedLSIG(w.formatText);
    if (h.formatDetectionFailure || h.sigEVM > step.options.formatDetectionThreshold) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    bool extendedRange = false;
    const std::uint8_t format = packetFormatOf(w.formatText, extendedRange);
    if (format == 255) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.packetFormat = format;
    h.isHEExtSU = extendedRange;
    h.timer.set_formatDetected(now());
    writePreambleMeasurements(step);
    return step.options.returnAfterDetection != 0 ? StageOutcome::Return : StageOutcome::Continue;
}

bool fallBackToLegacyFormat(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    // Past a passed HE-SIG-B or EHT-SIG check, or an HE SU HE-SIG-A that was
    // read sound, the PPDU is HE or EHT beyond doubt.
    const bool confirmed =
        h.isHESIGBDecoded || h.isEHTSIGDecoded || (h.packetFormat == 3 && h.isHESIGADecoded);
    if (!w.repeatedLSIG || w.legacyFallback || confirmed) return false;
    w.legacyFallback = true;
    w.bandwidthText = h.channelBandwidthText;
    const bool failed =
        legacyFormatDetect(step.instance, w.formatWindow, h.lltfChannelEstimate, h.noiseVariance, w.bandwidthText,
                           step.options.trackingConfig, w.formatText, h.lsigBits, h.lsigRate, h.lsigLength, h.sigEVM);
    bool extendedRange = false;
    const std::uint8_t format = packetFormatOf(w.formatText, extendedRange);
    if (failed || h.sigEVM > step.options.formatDetectionThreshold || format > 2) return false;
    h.packetFormat = format;
    h.isHEExtSU = false;
    h.isHESIGADecoded = false;
    h.isHESIGBDecoded = false;
    h.isEHTSIGDecoded = false;
    h.packetLength = -1;
    h.hwPacketEnd = -1;
    // The legacy stages start from the end of the format window.
    h.demandEnd = -1;
    h.consumedIndex = w.formatWindowEnd;
    writePreambleMeasurements(step);
    return true;
}
