/*
 * Estimates each column's DC offset from the means of chunks and subtracts it once it is large
 * enough against the rest of the power. process() hands each column to track(), which cuts the
 * samples into chunks that may span blocks, measures every chunk at first and later only some, and
 * passes their totals to closeChunk(), which updates the estimate and decides on removal. This
 * state lasts between calls, so a stream's blocks must come in order.
 */
#include "baseband/rx/frontend/dc_offset_tracker.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "baseband/rx/frontend/rx_accelerators.h"

namespace {

// One switch for all trackers; relaxed order is enough, as no other data is published through it.
std::atomic<bool> trackingOn{true};

}  // namespace

void DcOffsetTracker::setTrackingForBenchmarks(bool on) { trackingOn.store(on, std::memory_order_relaxed); }

// The next block with columns then finds a different count and starts each of them anew.
void DcOffsetTracker::restart() { columns_.clear(); }

creal32_T DcOffsetTracker::estimate(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns_.size())) return {0.0F, 0.0F};
    const Column& c = columns_[static_cast<std::size_t>(column)];
    return {static_cast<float>(c.re), static_cast<float>(c.im)};
}

bool DcOffsetTracker::removing(int column) const
{
    return column >= 0 && column < static_cast<int>(columns_.size()) &&
           columns_[static_cast<std::size_t>(column)].removing;
}

void DcOffsetTracker::passChunks(Column& c, int n)
{
    // A hold under way is measured in chunks passed, so unmeasured ones lengthen it too; its limit
    // is checked only when closeChunk() holds another.
    c.closed += n;
    if (c.held > 0) c.held += n;
}

void DcOffsetTracker::takeOffEstimate(const Column& c, const creal32_T* x, creal32_T* y, int n)
{
    const auto dcRe = static_cast<float>(c.re);
    const auto dcIm = static_cast<float>(c.im);
    for (int k = 0; k < n; ++k) y[k] = {x[k].re - dcRe, x[k].im - dcIm};
}

void DcOffsetTracker::closeChunk(Column& c, const float four[ZD::kDcChunkTotals])
{
    ++c.closed;
    const auto d = [&four](int k) { return static_cast<double>(four[k]); };
    // Even totals come from real parts, odd ones from imaginary parts; the last eight are the
    // squares of both.
    const double meanRe = ((d(0) + d(2)) + (d(4) + d(6))) / kChunk;
    const double meanIm = ((d(1) + d(3)) + (d(5) + d(7))) / kChunk;
    const double meanPower = (((d(8) + d(9)) + (d(10) + d(11))) + ((d(12) + d(13)) + (d(14) + d(15)))) / kChunk;
    // Rounding can take the difference slightly below zero, hence the floor.
    const double variance = std::max(meanPower - meanRe * meanRe - meanIm * meanIm, 0.0);
    if (c.chunks > 0) {
        // The float sums' rounding, far below any PPDU's variance.
        constexpr double kRounding = 1.0 / 65536.0;
        if (variance > 2.0 * c.variance + kRounding * meanPower) {
            // The chunk is left out of the averages: against an average variance of 0.01, one of
            // 0.03 is held. When the hold reaches its limit, the zeroed count lets the next
            // measured chunk replace the averages.
            if (++c.held >= kLongestHold) {
                c.chunks = 0;
                c.held = 0;
            }
            return;
        }
        // With less than half the variance, the old averages give way: the count becomes 1 below,
        // so the weight is 1 and this chunk replaces them.
        if (2.0 * variance < c.variance) c.chunks = 0;
    }
    c.held = 0;
    // Weights of 1, 1/2, 1/3 and so on give a plain mean; once the count is capped the weight
    // stays constant and old chunks fade.
    c.chunks = std::min<std::int64_t>(c.chunks + 1, kSettlingChunks);
    const double weight = 1.0 / static_cast<double>(c.chunks);
    c.re += weight * (meanRe - c.re);
    c.im += weight * (meanIm - c.im);
    c.power += weight * (meanPower - c.power);
    c.variance += weight * (variance - c.variance);
    const double offset = c.re * c.re + c.im * c.im;
    // The offset's power must exceed a sixteenth of the remaining power: a mean of 0.3 at power 1
    // gives 16 x 0.09 = 1.44 against 0.91. Nothing here turns removal off again.
    if (!c.removing && c.chunks >= kFirstDecision && 16.0 * offset > c.power - offset) c.removing = true;
}

// Converted samples last only until the next call, and n must fit the buffer; track() asks for at
// most kChunk.
const creal32_T* DcOffsetTracker::Measured::at(int i, int n)
{
    if (parts == nullptr) return x + i;
    RxAccelerators::convertInt16SignalToFloat(parts + 2 * i, reinterpret_cast<float*>(converted),
                                              2 * static_cast<std::uint64_t>(n));
    return converted;
}

// Returns the number of samples taken. With y null it only measures, and stops after the chunk
// that turns removal on, at a chunk boundary.
int DcOffsetTracker::track(Column& c, const creal32_T* x, const std::int16_t* parts, creal32_T* y, int count)
{
    static ZD::DcChunkSumKernel* const chunkSum = ZD::dcChunkSumKernels().best().function;
    static ZD::DcChunkTotalsKernel* const chunkTotals = ZD::dcChunkTotalsKernels().best().function;
    const auto remove = [&c, x, y](int from, int n) { takeOffEstimate(c, x + from, y + from, n); };
    Measured measured{x, parts, {}};
    int i = 0;
    while (i < count) {
        if (c.filled == 0) {
            // Decided at a chunk's first sample and kept in the column, so a chunk split between
            // blocks is measured whole or not at all.
            c.measuring = c.chunks < kSettlingChunks || c.closed % kSettledMeasureEvery == 0;
            if (!c.measuring && count - i >= kChunk) {
                // The whole chunks up to the next one measured, at once.
                const std::int64_t toNext = kSettledMeasureEvery - c.closed % kSettledMeasureEvery;
                // If one chunk in 8 were measured, closed = 13 would leave 3 to pass. It is at
                // least 1 here, so the loop advances.
                const int n = static_cast<int>(std::min<std::int64_t>(toNext, (count - i) / kChunk));
                if (y != nullptr) remove(i, n * kChunk);
                i += n * kChunk;
                passChunks(c, n);
                continue;
            }
            if (count - i >= kChunk) {
                // A whole chunk measured: its totals by the chunk totals kernel.
                if (y != nullptr) remove(i, kChunk);
                float totals[ZD::kDcChunkTotals];
                chunkTotals(measured.at(i, kChunk), 1, totals);
                i += kChunk;
                // Comes after the removal, so a chunk's samples have the estimate from before it
                // taken off.
                closeChunk(c, totals);
                if (y == nullptr && c.removing) break;
                continue;
            }
        }
        const int take = std::min(kChunk - c.filled, count - i);
        if (c.measuring) {
            // Each part goes to the lane of its place in the chunk; whole
            // groups of sixteen samples from a place that is a multiple of
            // sixteen at once, by the chunk sum kernel.
            float* sum = c.sum;
            const auto add = [sum](const creal32_T v, int place) {
                const int lane = 2 * (place % ZD::kDcGroupSamples);
                sum[lane] += v.re;
                sum[lane + 1] += v.im;
                sum[ZD::kDcChunkLanes + lane] += v.re * v.re;
                sum[ZD::kDcChunkLanes + lane + 1] += v.im * v.im;
            };
            // A new chunk's sums start from 0: set by the kernel where it
            // runs (no sums stored only to be read back), else here.
            if (c.filled == 0 && take < ZD::kDcGroupSamples) std::memset(c.sum, 0, sizeof c.sum);
            const creal32_T* m = measured.at(i, take);
            int j = 0;
            // With 10 samples filled and 40 to take, 6 go singly to reach place 16, two groups go
            // to the kernel, and the last 2 go singly.
            for (; j < take && (c.filled + j) % ZD::kDcGroupSamples != 0; ++j) add(m[j], c.filled + j);
            const int whole = (take - j) / ZD::kDcGroupSamples;
            if (whole > 0) {
                chunkSum(m + j, whole, c.filled + j == 0, sum);
                j += ZD::kDcGroupSamples * whole;
            }
            for (; j < take; ++j) add(m[j], c.filled + j);
        }
        if (y != nullptr) remove(i, take);
        c.filled += take;
        i += take;
        if (c.filled == kChunk) {
            c.filled = 0;
            if (!c.measuring) {
                passChunks(c, 1);
                continue;
            }
            float totals[ZD::kDcChunkTotals];
            ZD::dcChunkReduce(c.sum, totals);
            closeChunk(c, totals);
            if (y == nullptr && c.removing) break;
        }
    }
    return i;
}

const coder::array<creal32_T, 2>& DcOffsetTracker::process(const coder::array<creal32_T, 2>& block,
                                                           coder::array<creal32_T, 2>& out,
                                                           const std::int16_t* parts)
{
    if (!trackingOn.load(std::memory_order_relaxed)) return block;
    const int rows = block.size(0);
    const int count = block.size(1);
    // A changed column count discards every column's estimate and removal state.
    if (static_cast<int>(columns_.size()) != count) columns_.assign(static_cast<std::size_t>(count), Column{});
    bool copied = false;
    for (int k = 0; k < count; ++k) {
        Column& c = columns_[static_cast<std::size_t>(k)];
        const creal32_T* x = block.data() + static_cast<std::ptrdiff_t>(k) * rows;
        const std::int16_t* p = parts == nullptr ? nullptr : parts + 2 * static_cast<std::ptrdiff_t>(k) * rows;
        const bool wasRemoving = c.removing;
        // Up to the chunk at whose end the offset counts as present.
        const int done = wasRemoving ? 0 : track(c, x, p, nullptr, rows);
        if (!c.removing) continue;
        // The copy is made only for the first column that needs it; columns without removal keep
        // their copied samples.
        if (!copied) {
            out.set_size(rows, count);
            std::memcpy(out.data(), block.data(), sizeof(creal32_T) * static_cast<std::size_t>(rows) * count);
            copied = true;
        }
        creal32_T* y = out.data() + static_cast<std::ptrdiff_t>(k) * rows;
        if (!wasRemoving) {
            // The rows of this block before the offset was found have the
            // estimate of that moment taken off.
            takeOffEstimate(c, x, y, done);
        }
        // Continues from the row where the measuring pass stopped, so no sample is counted twice.
        track(c, x + done, p == nullptr ? nullptr : p + 2 * done, y + done, rows - done);
    }
    return copied ? out : block;
}
