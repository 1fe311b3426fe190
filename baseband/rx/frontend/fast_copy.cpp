#include "baseband/rx/frontend/fast_copy.h"

#include <algorithm>
#include <cmath>

#include "baseband/rx/frontend/rx_accelerators.h"

void fastCopy(const coder::array<creal32_T, 2>& source, std::int64_t first, std::int64_t last,
              coder::array<creal32_T, 2>& out)
{
    const std::int64_t rows = source.size(0);
    const int cols = source.size(1);
    const std::int64_t count = std::max<std::int64_t>(last - first + 1, 0);
    out.set_size(static_cast<int>(count), cols);
    // Only the part of the range inside the source is copied; the rest is zero.
    const std::int64_t from = std::max<std::int64_t>(first, 1);
    const std::int64_t to = std::min(last, rows);
    if (from > to) {
        std::fill_n(out.data(), out.numel(), creal32_T{0.0F, 0.0F});
        return;
    }
    if (from != first || to != last) {
        std::fill_n(out.data(), out.numel(), creal32_T{0.0F, 0.0F});
    }
    RxAcceleratorsShimming::copySubarray(out.data(), static_cast<double>(count), cols,
                                         static_cast<double>(from - first + 1), static_cast<double>(count), 1.0, cols,
                                         source.data(), static_cast<double>(rows), cols, static_cast<double>(from),
                                         static_cast<double>(to), 1.0, cols);
}

void b_fastCopy(const coder::array<creal32_T, 2>& source, unsigned int n, coder::array<creal32_T, 2>& out)
{
    fastCopy(source, std::int64_t{1}, static_cast<std::int64_t>(n), out);
}

void fastCopy(const coder::array<creal32_T, 2>& source, unsigned int first, coder::array<creal32_T, 2>& out)
{
    fastCopy(source, static_cast<std::int64_t>(first), static_cast<std::int64_t>(source.size(0)), out);
}

void fastCopy(const coder::array<creal32_T, 2>& source, unsigned int first, unsigned int last,
              coder::array<creal32_T, 2>& out)
{
    fastCopy(source, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last), out);
}

void fastCopy(const coder::array<creal32_T, 2>& source, unsigned int first, double last,
              coder::array<creal32_T, 2>& out)
{
    const auto count = static_cast<std::int64_t>(std::round(last - first)) + 1;
    fastCopy(source, static_cast<std::int64_t>(first), static_cast<std::int64_t>(first) + count - 1, out);
}

void fastCopy(const coder::array<creal32_T, 2>& source, double first, coder::array<creal32_T, 2>& out)
{
    fastCopy(source, static_cast<std::int64_t>(first), static_cast<std::int64_t>(source.size(0)), out);
}

void fastCopy(const coder::array<creal32_T, 2>& source, double first, double last, coder::array<creal32_T, 2>& out)
{
    const auto count = static_cast<std::int64_t>(last - first + 1);
    fastCopy(source, static_cast<std::int64_t>(first), static_cast<std::int64_t>(first) + count - 1, out);
}

void fastCopy(const coder::array<creal32_T, 2>& source, std::int64_t first, coder::array<creal32_T, 2>& out)
{
    fastCopy(source, first, static_cast<std::int64_t>(source.size(0)), out);
}

void fastCopy(const coder::array<float, 1>& source, double first, coder::array<float, 2>& out)
{
    const std::int64_t rows = source.size(0);
    const auto from = std::max<std::int64_t>(static_cast<std::int64_t>(first), 1);
    const std::int64_t count = std::max<std::int64_t>(rows - static_cast<std::int64_t>(first) + 1, 0);
    out.set_size(static_cast<int>(count), 1);
    std::fill_n(out.data(), out.numel(), 0.0F);
    if (from <= rows) {
        RxAcceleratorsShimming::copySubarray(out.data(), static_cast<double>(count), 1.0,
                                             static_cast<double>(from - static_cast<std::int64_t>(first) + 1),
                                             static_cast<double>(count), 1.0, 1.0, source.data(),
                                             static_cast<double>(rows), 1.0, static_cast<double>(from),
                                             static_cast<double>(rows), 1.0, 1.0);
    }
}

void fastCopy(const coder::array<creal32_T, 3>& source, coder::array<creal32_T, 2>& out)
{
    out.set_size(source.size(0), source.size(1));
    std::copy_n(source.data(), out.numel(), out.data());
}
