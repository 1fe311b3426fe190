#include "baseband/rx/frontend/sample_history.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "baseband/dsp/frequency_offset.h"
#include "baseband/dsp/resample_cached_filters.h"
#include "baseband/dsp/upfirdn.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/shape_helpers.h"
#include "baseband/rx/frontend/rx_accelerators.h"

namespace {

ResampleFilterState& filtersOf(ZuvevuriruZedudored* instance) { return *instance->getStackData()->pd; }

int antennaColumns(const RxStateHolder& holder) { return static_cast<int>(holder.numAntennas); }

// Writes block rows first..first+count-1 (0-based) to the history from row
// `row` (1-based) on, wrapping once at the end. Long runs go around the caches
// (the receive step reads the block's own rows from the caller's copy).
void writeRows(RxStateHolder& holder, const coder::array<creal32_T, 2>& block, std::int64_t first,
               std::int64_t count, std::int64_t row)
{
    const std::int64_t length = holder.historyLength;
    const std::int64_t free = length - row + 1;
    const std::int64_t head = std::min(count, free);
    const std::int64_t rows = block.size(0);
    const int cols = block.size(1);
    const auto stride = static_cast<std::size_t>(holder.historyBuffer.size(0));
    creal32_T* history = holder.historyBuffer.data();
    for (int c = 0; c < cols; ++c) {
        const creal32_T* from = block.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) + first;
        creal32_T* column = history + static_cast<std::size_t>(c) * stride;
        // A block written in place beforehand (historyRowsForNextBlock) is there.
        if (column + (row - 1) != from) {
            RxAcceleratorsShimming::storeSamples(column + (row - 1), from, static_cast<std::uint64_t>(head));
        }
        if (count > head) {
            RxAcceleratorsShimming::storeSamples(column, from + head, static_cast<std::uint64_t>(count - head));
        }
    }
}

// The history is allocated as the stream fills it: until the stream has
// reached historyLength samples, stream index i sits in row i, so a larger
// buffer (twice the rows needed, up to historyLength) takes the held rows of
// every column over unchanged. A receiver that hears little holds little, and
// a stream heard again at the same length allocates nothing.
void reserveRows(RxStateHolder& holder, std::int64_t n)
{
    const std::int64_t allocated = holder.historyBuffer.size(0);
    const std::int64_t needed = std::min(holder.numSamplesAppended + n, holder.historyLength);
    if (needed <= allocated) {
        return;
    }
    const std::int64_t rows = std::min(2 * needed, holder.historyLength);
    const int cols = holder.historyBuffer.size(1);
    coder::array<creal32_T, 2> grown;
    grown.set_size(static_cast<int>(rows), cols);
    const std::int64_t held = std::min(holder.numSamplesAppended, allocated);
    for (int c = 0; c < cols; ++c) {
        std::copy_n(holder.historyBuffer.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(allocated),
                    held, grown.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(rows));
    }
    holder.historyBuffer = std::move(grown);
}

void appendRows(RxStateHolder& holder, const coder::array<creal32_T, 2>& block)
{
    const std::int64_t n = block.size(0);
    const std::int64_t length = holder.historyLength;
    if (n == 0 || length <= 0) {
        return;
    }
    reserveRows(holder, n);
    // Rows the history cannot hold would be overwritten by the newer ones
    // anyway; only the newest `length` rows are written.
    const std::int64_t skipped = std::max<std::int64_t>(n - length, 0);
    const std::int64_t start = (holder.writePosition - 1 + skipped) % length + 1;
    writeRows(holder, block, skipped, n - skipped, start);
    holder.numSamplesAppended += n;
    const std::int64_t next = (holder.writePosition + n) % length;
    holder.writePosition = next == 0 ? length : next;
}

// Shifts the capture columns by -5 and +5 MHz at 20 MHz (a quarter of the
// rate), the cycle counted from stream sample firstSample, and sums each pair
// into one antenna column.
void mergeCapturePairs(const coder::array<creal32_T, 2>& doubled, std::int64_t firstSample,
                       coder::array<creal32_T, 2>& shifted, coder::array<creal32_T, 2>& merged)
{
    const int rows = doubled.size(0);
    const int antennas = doubled.size(1) / 2;
    shifted.set_size(rows, 2 * antennas);
    merged.set_size(rows, antennas);
    const auto n = static_cast<std::uint64_t>(rows);
    const auto phase = static_cast<std::uint64_t>(firstSample);
    for (int column = 0; column < 2 * antennas; ++column) {
        const double ratio = column % 2 == 0 ? -0.25 : 0.25;
        RxAcceleratorsShimming::frequencyShiftHalfQuarterBand(doubled.data() + column * n, n, 1, ratio,
                                                              shifted.data() + column * n, phase);
    }
    for (int a = 0; a < antennas; ++a) {
        const creal32_T* lower = shifted.data() + static_cast<std::size_t>(2 * a) * n;
        const creal32_T* upper = lower + n;
        creal32_T* out = merged.data() + static_cast<std::size_t>(a) * n;
        for (std::uint64_t i = 0; i < n; ++i) {
            out[i] = {lower[i].re + upper[i].re, lower[i].im + upper[i].im};
        }
    }
}

bool appendMerged(ResampleFilterState& filters, RxStateHolder& holder, const coder::array<creal32_T, 2>& block,
                  double rateRatio)
{
    const int columns = block.size(1);
    MergeResampler& m = holder.mergeResampler;
    if (m.ratio != rateRatio || m.columns != columns || !m.byTwo.configured()) {
        m.ratio = rateRatio;
        m.columns = columns;
        if (rateRatio != 1.0 && !m.byRatio.configure(filters, rateRatio, columns)) {
            return false;
        }
        m.byTwo.configure(filters, 2.0, columns);
    }
    const coder::array<creal32_T, 2>* input = &block;
    if (rateRatio != 1.0) {
        m.byRatio.process(block, m.atRatio);
        input = &m.atRatio;
    }
    m.byTwo.process(*input, m.doubled);
    mergeCapturePairs(m.doubled, holder.mergeShiftSamples, m.shifted, m.merged);
    holder.mergeShiftSamples += m.merged.size(0);
    appendRows(holder, m.merged);
    return true;
}

}  // namespace

std::int64_t historyRow(const RxStateHolder& holder, std::int64_t streamIndex)
{
    const std::int64_t length = holder.historyLength;
    std::int64_t r = (streamIndex + holder.writePosition + length - holder.numSamplesAppended - 1) % length;
    if (r < 0) {
        r += length;
    }
    return r == 0 ? length : r;
}

std::int64_t oldestHeldIndex(const RxStateHolder& holder)
{
    return std::max<std::int64_t>(holder.numSamplesAppended - holder.historyLength + 1, 1);
}

bool appendSignal2HistoryCache(ResampleFilterState& filters, RxStateHolder& holder,
                               const coder::array<creal32_T, 2>& block, double rateRatio, bool merge)
{
    const int antennas = antennaColumns(holder);
    if (!merge) {
        if (block.size(1) != antennas) {
            return false;
        }
        appendRows(holder, block);
        return true;
    }
    // Each antenna is a pair of captures; an odd or mismatched column count
    // has no pairing.
    if (block.size(1) != 2 * antennas || antennas < 1) {
        return false;
    }
    return appendMerged(filters, holder, block, rateRatio);
}

bool appendSignal2HistoryCache(ZuvevuriruZedudored* instance, RxStateHolder& holder,
                               const coder::array<creal32_T, 2>& block, double rateRatio, bool merge)
{
    return appendSignal2HistoryCache(filtersOf(instance), holder, block, rateRatio, merge);
}

namespace {

// The history's pieces of stream samples first..last: f(row, from, rows) for
// each run of `rows` consecutive history rows from 1-based row `from` that hold
// window rows row .. row + rows - 1 (0-based); at most two, in window order.
// Window rows outside the history's samples are in no piece.
template <class F>
void forEachHistoryPiece(const RxStateHolder& holder, std::int64_t first, std::int64_t last, F f)
{
    const std::int64_t oldest = std::max<std::int64_t>(holder.numSamplesAppended - holder.historyLength + 1, 1);
    const std::int64_t from = std::max(first, oldest);
    const std::int64_t to = std::min(last, holder.numSamplesAppended);
    if (from > to) {
        return;
    }
    const std::int64_t c = historyRow(holder, from);
    const std::int64_t d = historyRow(holder, to);
    const std::int64_t row = from - first;
    if (d >= c) {
        f(row, c, d - c + 1);
    } else {
        f(row, c, holder.historyLength - c + 1);
        f(row + holder.historyLength - c + 1, std::int64_t{1}, d);
    }
}

}  // namespace

void accessHistoryBuffer(const RxStateHolder& holder, std::int64_t first, std::int64_t last,
                         coder::array<creal32_T, 2>& out)
{
    const int cols = antennaColumns(holder);
    const std::int64_t count = std::max<std::int64_t>(last - first + 1, 0);
    out.set_size(static_cast<int>(count), cols);
    const std::int64_t oldest = std::max<std::int64_t>(holder.numSamplesAppended - holder.historyLength + 1, 1);
    if (std::max(first, oldest) > first || std::min(last, holder.numSamplesAppended) < last) {
        std::fill_n(out.data(), out.numel(), creal32_T{0.0F, 0.0F});
    }
    const double length = static_cast<double>(holder.historyBuffer.size(0));
    const creal32_T* history = holder.historyBuffer.data();
    forEachHistoryPiece(holder, first, last, [&](std::int64_t row, std::int64_t from, std::int64_t rows) {
        RxAcceleratorsShimming::copySubarray(out.data(), static_cast<double>(count), cols, static_cast<double>(row + 1),
                                             0, 1, cols, history, length, cols, static_cast<double>(from),
                                             static_cast<double>(from + rows - 1), 1, cols);
    });
}

void viewHistoryBuffer(RxStateHolder& holder, std::int64_t first, std::int64_t last,
                       coder::array<creal32_T, 2>& kept, coder::array<creal32_T, 2>& view)
{
    const std::int64_t count = last - first + 1;
    if (antennaColumns(holder) == 1 && count > 0 && count <= INT_MAX && first >= oldestHeldIndex(holder) &&
        last <= holder.numSamplesAppended) {
        const std::int64_t from = historyRow(holder, first);
        if (historyRow(holder, last) - from + 1 == count) {
            view.set(holder.historyBuffer.data() + (from - 1), static_cast<int>(count), 1);
            return;
        }
    }
    accessHistoryBuffer(holder, first, last, kept);
    view.set(kept.data(), kept.size(0), kept.size(1));
}

void consumeDemandedWindow(RxStateHolder& holder)
{
    holder.consumedIndex = holder.demandEnd;
    holder.demandEnd = -1;
}

void getFilledSymbolBuffer(RxStateHolder& holder, coder::array<creal32_T, 2>& out)
{
    accessHistoryBuffer(holder, holder.demandStart, holder.demandEnd, out);
    consumeDemandedWindow(holder);
}

double demandedWindowLevel(RxStateHolder& holder, const AppendedRows& appended)
{
    const std::int64_t first = holder.demandStart;
    const std::int64_t last = holder.demandEnd;
    const int cols = antennaColumns(holder);
    const auto count = static_cast<std::uint64_t>(std::max<std::int64_t>(last - first + 1, 0));
    AbsoluteLevelSum sum(2 * count * static_cast<std::uint64_t>(cols));
    const auto length = static_cast<std::uint64_t>(holder.historyBuffer.size(0));
    const float* history = reinterpret_cast<const float*>(holder.historyBuffer.data());
    // The window's rows from `split` to `blockLast` are read from the
    // appended block, the ones before from the history.
    const std::int64_t held = std::max({first, appended.first, oldestHeldIndex(holder)});
    const std::int64_t blockLast = std::min(last, appended.first + appended.count - 1);
    const bool fromBlock = (appended.rows != nullptr || appended.parts != nullptr) && blockLast >= held;
    const std::int64_t split = fromBlock ? held : last + 1;
    for (int a = 0; a < cols; ++a) {
        const std::uint64_t column = static_cast<std::uint64_t>(a);
        forEachHistoryPiece(holder, first, split - 1, [&](std::int64_t row, std::int64_t from, std::int64_t rows) {
            const float* at = history + 2 * (column * length + static_cast<std::uint64_t>(from - 1));
            sum.add(2 * (column * count + static_cast<std::uint64_t>(row)), at, 2 * static_cast<std::uint64_t>(rows));
        });
        if (fromBlock) {
            const std::uint64_t at = 2 * (column * static_cast<std::uint64_t>(appended.count) +
                                          static_cast<std::uint64_t>(split - appended.first));
            const std::uint64_t position = 2 * (column * count + static_cast<std::uint64_t>(split - first));
            const std::uint64_t n = 2 * static_cast<std::uint64_t>(blockLast - split + 1);
            if (appended.parts != nullptr) {
                sum.add(position, appended.parts + at, n);
            } else {
                sum.add(position, reinterpret_cast<const float*>(appended.rows) + at, n);
            }
        }
    }
    consumeDemandedWindow(holder);
    return sum.level();
}

bool appendedWindowLevels(const RxStateHolder& holder, const AppendedRows& appended, const std::int64_t* firsts,
                          int count, std::int64_t rows, double* levels)
{
    if (antennaColumns(holder) != 1 || appended.parts == nullptr || rows < 1 || count < 1) {
        return false;
    }
    const std::int64_t held = std::max(appended.first, oldestHeldIndex(holder));
    const std::int64_t end = appended.first + appended.count;
    for (int w = 0; w < count; ++w) {
        if (firsts[w] < held || firsts[w] + rows > end) return false;
    }
    for (int w = 0; w < count; ++w) {
        levels[w] = AbsoluteLevelSum::levelOfWhole(appended.parts, appended.runSums,
                                                   2 * static_cast<std::uint64_t>(firsts[w] - appended.first),
                                                   2 * static_cast<std::uint64_t>(rows));
    }
    return true;
}

void getResampledFilledSymbolBuffer(ResampleFilterState& filters, RxStateHolder& holder, double rateRatio,
                                    bool bypassFilter, bool merge, coder::array<creal32_T, 2>& out)
{
    getFilledSymbolBuffer(holder, out);
    if (!merge) {
        resampleSignals(filters, out, rateRatio, bypassFilter);
    }
}

void getResampledFilledSymbolBuffer(ZuvevuriruZedudored* instance, RxStateHolder& holder, double rateRatio,
                                    bool bypassFilter, bool merge, coder::array<creal32_T, 2>& out)
{
    getResampledFilledSymbolBuffer(filtersOf(instance), holder, rateRatio, bypassFilter, merge, out);
}

namespace {

// Rows [0, first) and [end, rows) of every column of a rows x cols stretch at
// y (columns yStride apart) set to zero.
void zeroOutside(creal32_T* y, std::ptrdiff_t yStride, std::int64_t rows, int cols, std::int64_t first,
                 std::int64_t end)
{
    for (int c = 0; c < cols; ++c) {
        creal32_T* column = y + static_cast<std::ptrdiff_t>(c) * yStride;
        std::fill(column, column + first, creal32_T{0.0F, 0.0F});
        std::fill(column + end, column + rows, creal32_T{0.0F, 0.0F});
    }
}

}  // namespace

void getShiftedFilledSymbolBuffer(ResampleFilterState& filters, RxStateHolder& holder, double rateRatio,
                                  bool bypassFilter, bool merge, double fs, float df, int head,
                                  coder::array<creal32_T, 2>& window, coder::array<creal32_T, 2>& out,
                                  WindowRows read)
{
    const std::int64_t first = holder.demandStart;
    const std::int64_t last = holder.demandEnd;
    const std::int64_t count = std::max<std::int64_t>(last - first + 1, 0);
    const std::int64_t oldest = std::max<std::int64_t>(holder.numSamplesAppended - holder.historyLength + 1, 1);
    const bool asStored = merge || rateRatio == 1.0;
    const int cols = antennaColumns(holder);
    if (asStored && count > 0 && first >= oldest && last <= holder.numSamplesAppended) {
        out.set_size(head + static_cast<int>(count), cols);
        const std::int64_t from = std::clamp<std::int64_t>(read.first, 0, count);
        const std::int64_t to = std::clamp<std::int64_t>(read.end, from, count);
        zeroOutside(out.data() + head, head + count, count, cols, from, to);
        const creal32_T* history = holder.historyBuffer.data();
        const std::int64_t length = holder.historyBuffer.size(0);
        forEachHistoryPiece(holder, first, last, [&](std::int64_t row, std::int64_t at, std::int64_t rows) {
            const std::int64_t a = std::max(row, from);
            const std::int64_t b = std::min(row + rows, to);
            if (a >= b) return;
            ZD::frequencyOffset(holder.shiftPhasors, history + (at - 1) + (a - row), length, static_cast<int>(b - a),
                                cols, fs, df, out.data() + head + a, head + count, static_cast<int>(a));
        });
        consumeDemandedWindow(holder);
        return;
    }
    getResampledFilledSymbolBuffer(filters, holder, rateRatio, bypassFilter, merge, window);
    const int rows = window.size(0);
    out.set_size(head + rows, window.size(1));
    const std::int64_t from = std::clamp<std::int64_t>(read.first, 0, rows);
    const std::int64_t to = std::clamp<std::int64_t>(read.end, from, rows);
    zeroOutside(out.data() + head, head + rows, rows, window.size(1), from, to);
    ZD::frequencyOffset(holder.shiftPhasors, window.data() + from, rows, static_cast<int>(to - from), window.size(1),
                        fs, df, out.data() + head + from, head + rows, static_cast<int>(from));
}

void getShiftedFilledSymbolBuffer(ZuvevuriruZedudored* instance, RxStateHolder& holder, double rateRatio,
                                  bool bypassFilter, bool merge, double fs, float df, int head,
                                  coder::array<creal32_T, 2>& window, coder::array<creal32_T, 2>& out,
                                  WindowRows read)
{
    getShiftedFilledSymbolBuffer(filtersOf(instance), holder, rateRatio, bypassFilter, merge, fs, df, head, window,
                                 out, read);
}

bool isDemandInputLengthReset(const RxStateHolder& holder) { return holder.demandEnd == -1; }

bool isSymbolBufferFilled(const RxStateHolder& holder) { return holder.numSamplesAppended >= holder.demandEnd; }

bool checkHasInputSignalsRemain(const RxStateHolder& holder)
{
    return holder.consumedIndex < holder.numSamplesAppended;
}

std::int64_t computeHWPacketStart(const RxStateHolder& holder, double sampleRate, double& time)
{
    if (!holder.isPacketDetected) {
        time = 0;
        return 0;
    }
    if (holder.blockStartHWIndex < 0) {
        time = static_cast<double>(holder.packetStart) / sampleRate;
        return holder.packetStart;
    }
    const std::int64_t offset = holder.packetStart - holder.blockStartIndex;
    time = static_cast<double>(offset) / sampleRate + holder.blockStartTime;
    return holder.blockStartHWIndex + offset;
}

void resampleSignals(ResampleFilterState& filters, coder::array<creal32_T, 2>& samples, double rateRatio,
                     bool bypassFilter)
{
    if (rateRatio == 1.0) {
        return;
    }
    double q = 0;
    const double p = ZD::rat(rateRatio, q);
    coder::array<creal32_T, 2> resampled;
    if (p == 1.0 && bypassFilter) {
        ZD::downsample(samples, q, resampled);
    } else {
        resampleWithCachedFilters(filters, samples, rateRatio, resampled);
    }
    samples = std::move(resampled);
}

void resampleSignals(ZuvevuriruZedudored* instance, coder::array<creal32_T, 2>& samples, double rateRatio,
                     bool bypassFilter)
{
    resampleSignals(filtersOf(instance), samples, rateRatio, bypassFilter);
}

void computeRSSviaLLTF(const coder::array<creal32_T, 2>& samples, bool relativeToFullScale,
                       coder::array<float, 2>& levels)
{
    const int rows = samples.size(0);
    const int cols = samples.size(1);
    levels.set_size(1, cols);
    for (int a = 0; a < cols; ++a) {
        float level = static_cast<float>(RxAcceleratorsShimming::fastPowerComputation(
            samples.data() + static_cast<std::size_t>(a) * static_cast<std::size_t>(rows),
            static_cast<std::uint64_t>(rows)));
        if (relativeToFullScale) {
            level -= 90.30899869919436F;
        }
        levels[a] = level;
    }
}
