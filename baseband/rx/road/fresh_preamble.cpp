#include "baseband/rx/road/fresh_preamble.h"

#include <algorithm>
#include <cmath>

#include "baseband/dsp/frequency_offset.h"
#include "baseband/rx/frontend/fast_copy.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/lltf_channel_estimate.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/frontend/symbol_timing.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/ppdu_end.h"
#include "baseband/rx/road/preamble_stages.h"
#include "baseband/rx/road/receive_summary.h"
#include "baseband/rx/signalling/format_detect.h"

namespace {

// The normalised correlation a repetition must pass, and the one the short
// training period must stay below.
constexpr double kRepeats = 0.8;
constexpr double kShortPeriodRepeats = 0.5;

// Correlation sums of samples a with those `lag` later, b.
struct RepetitionSums {
    double re = 0, im = 0, ea = 0, eb = 0;

    void add(creal32_T a, creal32_T b, double sign)
    {
        re += sign * (double(a.re) * b.re + double(a.im) * b.im);
        im += sign * (double(a.im) * b.re - double(a.re) * b.im);
        ea += sign * (double(a.re) * a.re + double(a.im) * a.im);
        eb += sign * (double(b.re) * b.re + double(b.im) * b.im);
    }
    double normalised() const { return ea > 0 && eb > 0 ? std::hypot(re, im) / std::sqrt(ea * eb) : 0.0; }
    // normalised() > threshold, without the roots.
    bool above(double threshold) const { return re * re + im * im > threshold * threshold * ea * eb && ea > 0; }
};

// Normalised correlation of the first antenna's samples [from, from + n) of
// the window with those `lag` later: 1 for a perfect repetition.
double repetition(const coder::array<creal32_T, 2>& window, std::int64_t from, std::int64_t n, std::int64_t lag)
{
    RepetitionSums sums;
    for (std::int64_t i = from; i < from + n; ++i) {
        sums.add(window[static_cast<int>(i)], window[static_cast<int>(i + lag)], 1.0);
    }
    return sums.normalised();
}

// The first row p in [from, to] of the window at which the first antenna's
// long symbol [p, p + n) repeats n later and does not repeat at the short
// training period: where an L-LTF's repetition begins (an L-LTF starting at
// s repeats so for every p in [s, s + its guard]). -1 where there is none.
// The sums slide along and are taken afresh every `kRestart` rows, so that
// rounding does not build up over long spans.
std::int64_t firstLongRepetition(const coder::array<creal32_T, 2>& window, std::int64_t from, std::int64_t to,
                                 std::int64_t symbol)
{
    constexpr std::int64_t kRestart = 1024;
    const std::int64_t n = 4 * symbol / 5;
    RepetitionSums sums;
    for (std::int64_t p = from; p <= to; ++p) {
        if ((p - from) % kRestart == 0) {
            sums = {};
            for (std::int64_t i = p; i < p + n; ++i) {
                sums.add(window[static_cast<int>(i)], window[static_cast<int>(i + n)], 1.0);
            }
        } else {
            sums.add(window[static_cast<int>(p - 1)], window[static_cast<int>(p - 1 + n)], -1.0);
            sums.add(window[static_cast<int>(p + n - 1)], window[static_cast<int>(p + 2 * n - 1)], 1.0);
        }
        if (sums.above(kRepeats) && repetition(window, p, n, symbol / 5) < kShortPeriodRepeats) return p;
    }
    return -1;
}

// Where the L-LTF whose repetition begins at stream index `repeats` starts,
// by fine timing around it; -1 where fine timing finds no L-LTF there.
std::int64_t lltfAround(ReceiveStep& step, std::int64_t repeats)
{
    FreshPreambleWork& f = step.work.fresh;
    const std::int64_t first = repeats - step.symbol / 2;
    return fineTimedLLTF(step, first, repeats + 5 * step.symbol / 2, repeats + 5 * step.symbol / 2, f.window,
                         f.timing);
}

// Whether the PPDU whose L-LTF starts at stream index `lltf` has an L-SIG that
// passes the checks format detection makes: its own CFO and L-LTF channel
// estimate, read without touching the waiting PPDU's state.
bool lsigValidAt(ReceiveStep& step, std::int64_t lltf)
{
    const RxStateHolder& h = step.holder;
    FreshPreambleWork& f = step.work.fresh;
    accessHistoryBuffer(h, lltf - 2 * step.symbol, lltf + 6 * step.symbol - 1, f.window);
    resampleSignals(step.instance, f.window, step.rateDivisor, step.options.bypassFIR != 0);
    const std::int64_t s = h.symbolLength;
    if (f.window.size(0) < 8 * s) return false;
    fastCopy(f.window, std::int64_t{1}, 2 * s, f.lstf);
    fastCopy(f.window, 2 * s + 1, 4 * s, f.lltf);
    const float cfo = legacyCFO(step, f.lstf, f.lltf, f.scratch);
    fastCopy(f.window, 2 * s + 1, 8 * s, f.scratch);
    ZD::frequencyOffset(f.scratch, static_cast<double>(h.channelBandwidth) * 1e6, -cfo, f.afterLSTF);
    fastCopy(f.afterLSTF, std::int64_t{1}, 2 * s, f.lltf);
    fastCopy(f.afterLSTF, 2 * s + 1, 6 * s, f.signalling);
    ZD::wlanLLTFDemodulate(step.instance, f.lltf, h.channelBandwidthText, f.demodulated);
    wlanLLTFChannelEstimate_mod(f.demodulated, h.channelBandwidthText, f.channel, f.perSymbol);
    const float noise = helperNoiseEstimate(f.demodulated);
    f.bandwidthText = h.channelBandwidthText;
    double rate = 0;
    double length = 0;
    float evm = 0;
    const bool failed = legacyFormatDetect(step.instance, f.signalling, f.channel, noise, f.bandwidthText,
                                           step.options.trackingConfig, f.formatText, f.lsigBits, rate, length, evm);
    return !failed && evm <= step.options.formatDetectionThreshold && legacyPPDUSymbols(rate, length) > 0;
}

}  // namespace

bool looksLikeLLTF(const coder::array<creal32_T, 2>& window, std::int64_t at, std::int64_t symbol)
{
    const std::int64_t guard = 2 * symbol / 5;
    const std::int64_t longSymbol = 4 * symbol / 5;
    return repetition(window, at + guard, longSymbol, longSymbol) > kRepeats &&
           repetition(window, at + guard, longSymbol, symbol / 5) < kShortPeriodRepeats;
}

std::int64_t earliestLaterLLTF(const RxStateHolder& h, std::int64_t symbol)
{
    const std::int64_t margin = std::max<std::int64_t>(1, symbol / 25);
    // The refinement may have moved the start either way: the later of the
    // L-LTF the PPDU was started at and the one it now starts at.
    return std::max(h.packetStart + 2 * symbol, h.lltfBeforeRefinement) + 2 * margin + 1;
}

std::int64_t fineTimedLLTF(ReceiveStep& step, std::int64_t first, std::int64_t last, std::int64_t latest,
                           coder::array<creal32_T, 2>& window, coder::array<std::int64_t, 2>& timing)
{
    accessHistoryBuffer(step.holder, first, last, window);
    fastSymbolTimingEstimate(step.instance, window, step.holder.channelBandwidthText, step.rateDivisor, timing);
    if (timing.numel() == 0) return -1;
    const std::int64_t at = timing[0];
    if (at < 0 || first + at > latest || at + 2 * step.symbol > window.size(0)) return -1;
    return looksLikeLLTF(window, at, step.symbol) ? first + at : -1;
}

bool restartOnFreshPreamble(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    if (h.packetLength <= 0 || h.pendingLLTF >= 0) return false;
    const std::int64_t symbol = step.symbol;
    const std::int64_t claimedEnd = h.packetStart + inputSamples(step, h.packetLength);
    // L-LTF starts past the PPDU's own (beyond its fine-timing margin), inside
    // its span, with the fine-timing window around a candidate and the L-SIG
    // and three symbols after it appended; the lead of that window held.
    // The bound on the work: each sample of the stream is scanned here once,
    // however many PPDUs wait over it (the search goes on from where it
    // stood, across restarts), and the candidates scanned lie a symbol apart
    // at least, each costing one fine timing and one L-SIG decode. A restart
    // takes a candidate later than the waiting PPDU's own L-LTF, so the
    // starts taken up move forward, one per symbol of input at most.
    const std::int64_t earliest = earliestLaterLLTF(h, symbol);
    const std::int64_t first = std::max({earliest, h.freshPreambleSearched + 1, oldestHeldIndex(h) + symbol});
    const std::int64_t last = std::min(claimedEnd, h.numSamplesAppended - 7 * symbol);
    if (last < first) return false;
    h.freshPreambleSearched = last;
    FreshPreambleWork& f = step.work.fresh;
    accessHistoryBuffer(h, first, last + 2 * symbol, f.span);
    for (std::int64_t from = 0; from <= last - first;) {
        const std::int64_t p = firstLongRepetition(f.span, from, last - first, symbol);
        if (p < 0) return false;
        const std::int64_t lltf = lltfAround(step, first + p);
        from = p + symbol;
        if (lltf >= earliest && lsigValidAt(step, lltf)) {
            // The search goes on past this candidate for the PPDU taken up.
            h.freshPreambleSearched = std::min(last, first + from - 1);
            h.failedPPDUEnd = std::max(h.failedPPDUEnd, claimedEnd);
            // Below the samples appended: the stage loop takes the start up.
            h.consumedIndex = lltf;
            writeReceiveSummary(step);
            step.results.cutByFreshPreamble = 1;
            h.prepareForNewFrame();
            h.pendingLLTF = lltf;
            h.resumeAfterRetry = -1;
            return true;
        }
    }
    return false;
}
