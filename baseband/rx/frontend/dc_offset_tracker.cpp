#include "baseband/rx/frontend/dc_offset_tracker.h"

#include <algorithm>
#include <cstring>

#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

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

void DcOffsetTracker::closeChunk(Column& c)
{
    const auto lanes = [&](int part) {
        return (static_cast<double>(c.sum[part]) + static_cast<double>(c.sum[part + 2])) +
               (static_cast<double>(c.sum[part + 4]) + static_cast<double>(c.sum[part + 6]));
    };
    const double meanRe = lanes(0) / kChunk;
    const double meanIm = lanes(1) / kChunk;
    const double meanPower = static_cast<double>(c.sum[8]) / (kChunk / 4);
    c.chunks = std::min<std::int64_t>(c.chunks + 1, kSettlingChunks);
    const double weight = 1.0 / static_cast<double>(c.chunks);
    c.re += weight * (meanRe - c.re);
    c.im += weight * (meanIm - c.im);
    c.power += weight * (meanPower - c.power);
    const double offset = c.re * c.re + c.im * c.im;
    if (!c.removing && c.chunks >= kFirstDecision && 16.0 * offset > c.power - offset) c.removing = true;
    std::fill(std::begin(c.sum), std::end(c.sum), 0.0F);
    c.filled = 0;
}

void DcOffsetTracker::track(Column& c, const creal32_T* x, creal32_T* y, int count)
{
    static ZD::DcChunkSumKernel* const chunkSum = ZD::dcChunkSumKernels().best().function;
    int i = 0;
    while (i < count) {
        const int take = std::min(kChunk - c.filled, count - i);
        // Each sample goes to the lane of its place in the chunk (the power
        // is taken from the first of every four places only); whole groups
        // of four from a place that is a multiple of four at once, by the
        // chunk sum kernel.
        float sum[9];
        std::copy(std::begin(c.sum), std::end(c.sum), sum);
        const auto add = [&sum](const creal32_T v, int place) {
            sum[2 * (place & 3)] += v.re;
            sum[2 * (place & 3) + 1] += v.im;
            if ((place & 3) == 0) sum[8] += v.re * v.re + v.im * v.im;
        };
        int j = 0;
        for (; j < take && ((c.filled + j) & 3) != 0; ++j) add(x[i + j], c.filled + j);
        const int groups = (take - j) / 4;
        if (groups > 0) {
            chunkSum(x + i + j, groups, sum);
            j += 4 * groups;
        }
        for (; j < take; ++j) add(x[i + j], c.filled + j);
        std::copy(std::begin(sum), std::end(sum), c.sum);
        if (y != nullptr) {
            const auto dcRe = static_cast<float>(c.re);
            const auto dcIm = static_cast<float>(c.im);
            for (int j = 0; j < take; ++j) y[i + j] = {x[i + j].re - dcRe, x[i + j].im - dcIm};
        }
        c.filled += take;
        i += take;
        if (c.filled == kChunk) closeChunk(c);
    }
}

const coder::array<creal32_T, 2>& DcOffsetTracker::process(const coder::array<creal32_T, 2>& block,
                                                           coder::array<creal32_T, 2>& out)
{
    const int rows = block.size(0);
    const int count = block.size(1);
    if (static_cast<int>(columns_.size()) != count) columns_.assign(static_cast<std::size_t>(count), Column{});
    bool copied = false;
    for (int k = 0; k < count; ++k) {
        Column& c = columns_[static_cast<std::size_t>(k)];
        const creal32_T* x = block.data() + static_cast<std::ptrdiff_t>(k) * rows;
        int done = 0;
        const bool wasRemoving = c.removing;
        // Up to the chunk at whose end the offset counts as present.
        while (done < rows && !c.removing) {
            const int take = std::min(kChunk - c.filled, rows - done);
            track(c, x + done, nullptr, take);
            done += take;
        }
        if (!c.removing) continue;
        if (!copied) {
            out.set_size(rows, count);
            std::memcpy(out.data(), block.data(), sizeof(creal32_T) * static_cast<std::size_t>(rows) * count);
            copied = true;
        }
        creal32_T* y = out.data() + static_cast<std::ptrdiff_t>(k) * rows;
        if (!wasRemoving) {
            // The rows of this block before the offset was found have the
            // estimate of that moment taken off.
            const auto dcRe = static_cast<float>(c.re);
            const auto dcIm = static_cast<float>(c.im);
            for (int j = 0; j < done; ++j) y[j] = {x[j].re - dcRe, x[j].im - dcIm};
        }
        track(c, x + done, y + done, rows - done);
    }
    return copied ? out : block;
}
