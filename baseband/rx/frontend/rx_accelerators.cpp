#include "baseband/rx/frontend/rx_accelerators.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "baseband/rx/frontend/absolute_level_kernels.h"
#include "baseband/rx/frontend/int16_conversion_kernels.h"

namespace {

// One loop per kernel, on any complex type laid out as (re, im).
template <typename C>
void conjProduct(C* out, int n, const C* a, const C* b)
{
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        for (int u = 0; u < 4; ++u) {
            const auto ar = a[k + u].re, ai = a[k + u].im, br = b[k + u].re, bi = b[k + u].im;
            out[k + u].re = br * ar + bi * ai;
            out[k + u].im = bi * ar - br * ai;
        }
    }
    for (; k < n; ++k) {
        const auto ar = a[k].re, ai = a[k].im, br = b[k].re, bi = b[k].im;
        out[k].re = br * ar + bi * ai;
        out[k].im = bi * ar - br * ai;
    }
}

void squaredMagnitude(float* out, int n, const creal32_T* a)
{
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        for (int u = 0; u < 4; ++u) {
            out[k + u] = a[k + u].re * a[k + u].re + a[k + u].im * a[k + u].im;
        }
    }
    for (; k < n; ++k) {
        out[k] = a[k].re * a[k].re + a[k].im * a[k].im;
    }
}

double meanAbsoluteLevel(const float* parts, std::uint64_t count)
{
    AbsoluteLevelSum sum(count);
    sum.add(0, parts, count);
    return sum.level();
}

// Multiplication by (-1)^n, j^n or (-j)^n with n = firstSample + row.
template <typename C>
void quarterHalfShift(const C* in, std::uint64_t rows, std::uint64_t cols, double ratio, C* out,
                      std::uint64_t firstSample)
{
    int step;  // quarter turns per sample
    if (std::fabs(ratio) == 0.5) {
        step = 2;
    } else if (ratio == 0.25) {
        step = 1;
    } else if (ratio == -0.25) {
        step = 3;
    } else {
        return;
    }
    for (std::uint64_t c = 0; c < cols; ++c) {
        const C* x = in + c * rows;
        C* y = out + c * rows;
        for (std::uint64_t n = 0; n < rows; ++n) {
            const auto re = x[n].re, im = x[n].im;
            switch (((firstSample + n) * static_cast<std::uint64_t>(step)) & 3U) {
            case 0: y[n].re = re; y[n].im = im; break;
            case 1: y[n].re = -im; y[n].im = re; break;
            case 2: y[n].re = -re; y[n].im = -im; break;
            default: y[n].re = im; y[n].im = -re; break;
            }
        }
    }
}

template <typename T>
int copyBlock(T* dst, double dstRows, double dstRowStart, double dstColStart, const T* src, double srcRows,
              double srcCols, double srcRowStart, double srcRowEnd, double srcColStart, double srcColEnd)
{
    const auto lastRow = std::isinf(srcRowEnd) ? static_cast<long long>(srcRows) : static_cast<long long>(srcRowEnd);
    const auto lastCol = std::isinf(srcColEnd) ? static_cast<long long>(srcCols) : static_cast<long long>(srcColEnd);
    const long long m = lastRow - static_cast<long long>(srcRowStart) + 1;
    const long long k = lastCol - static_cast<long long>(srcColStart) + 1;
    if (m <= 0 || k <= 0) {
        return 0;
    }
    const auto dRows = static_cast<long long>(dstRows);
    const auto sRows = static_cast<long long>(srcRows);
    T* d = dst + (static_cast<long long>(dstColStart) - 1) * dRows + static_cast<long long>(dstRowStart) - 1;
    const T* s = src + (static_cast<long long>(srcColStart) - 1) * sRows + static_cast<long long>(srcRowStart) - 1;
    if (m == dRows && sRows == dRows) {
        std::memcpy(d, s, static_cast<std::size_t>(m * k) * sizeof(T));
    } else {
        for (long long c = 0; c < k; ++c) {
            std::memcpy(d + c * dRows, s + c * sRows, static_cast<std::size_t>(m) * sizeof(T));
        }
    }
    return 0;
}

// Copies into the history of at least this many bytes (more than the
// first-level cache holds) bypass the caches: the receive step reads a
// block's own rows from the caller's copy, and the history's copy is read
// back, if at all, after the caches have long let it go. Written plainly, each
// line of it would first be read in from memory.
constexpr std::uint64_t kStreamingCopyBytes = 64u << 10;

#if defined(__SSE2__)
void storeSamplesAroundCaches(creal32_T* dst, const creal32_T* src, std::uint64_t n)
{
    std::uint64_t i = 0;
    // One sample to reach a 16-byte boundary (samples are 8-byte aligned).
    if ((reinterpret_cast<std::uintptr_t>(dst) & 15U) != 0) {
        dst[0] = src[0];
        i = 1;
    }
    float* out = reinterpret_cast<float*>(dst + i);
    const float* in = reinterpret_cast<const float*>(src + i);
    const std::uint64_t pairs = (n - i) / 2;
    for (std::uint64_t k = 0; k < pairs; ++k) {
        _mm_stream_ps(out + 4 * k, _mm_loadu_ps(in + 4 * k));
    }
    _mm_sfence();
    for (i += 2 * pairs; i < n; ++i) dst[i] = src[i];
}
#else
// Without streaming stores the copy goes through the caches: the same samples land.
void storeSamplesAroundCaches(creal32_T* dst, const creal32_T* src, std::uint64_t n)
{
    std::memcpy(dst, src, n * sizeof(creal32_T));
}
#endif

std::uint64_t systemTimeNS()
{
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint64_t>(ticks.count()) * 100U;
}

const creal32_T* asRecord(const std::complex<float>* p) { return reinterpret_cast<const creal32_T*>(p); }
creal32_T* asRecord(std::complex<float>* p) { return reinterpret_cast<creal32_T*>(p); }
const creal_T* asRecord(const std::complex<double>* p) { return reinterpret_cast<const creal_T*>(p); }
creal_T* asRecord(std::complex<double>* p) { return reinterpret_cast<creal_T*>(p); }

}  // namespace

// Sixteen running sums over interleaved parts (part i in sum i mod 16, each a
// plain left-to-right chain, whole runs of sixteen by the level kernels),
// added pairwise at the end, then the tail in order: a fixed order that does
// not depend on the data or on how the parts are cut into pieces.
template <typename Part, typename Kernel>
void AbsoluteLevelSum::addParts(std::uint64_t at, const Part* parts, std::uint64_t n, Kernel* runs)
{
    static_assert(kLanes == ZD::kAbsoluteLevelLanes, "the kernels' lanes");
    float lanes[kLanes];
    for (std::uint64_t q = 0; q < kLanes; ++q) lanes[q] = lanes_[q];
    const std::uint64_t toLanes = at >= whole_ ? 0 : std::min(n, whole_ - at);
    std::uint64_t i = 0;
    for (; i < toLanes && ((at + i) % kLanes) != 0; ++i) {
        lanes[(at + i) % kLanes] += std::fabs(static_cast<float>(parts[i]));
    }
    const std::uint64_t whole = (toLanes - i) / kLanes;
    runs(parts + i, whole, lanes);
    i += whole * kLanes;
    for (; i < toLanes; ++i) lanes[(at + i) % kLanes] += std::fabs(static_cast<float>(parts[i]));
    for (; i < n; ++i) tail_[at + i - whole_] = static_cast<float>(parts[i]);
    for (std::uint64_t q = 0; q < kLanes; ++q) lanes_[q] = lanes[q];
}

void AbsoluteLevelSum::add(std::uint64_t at, const float* parts, std::uint64_t n)
{
    static ZD::AbsoluteLevelKernel* const runs = ZD::absoluteLevelKernels().best().function;
    addParts(at, parts, n, runs);
}

void AbsoluteLevelSum::add(std::uint64_t at, const std::int16_t* parts, std::uint64_t n)
{
    static ZD::AbsoluteLevelInt16Kernel* const runs = ZD::absoluteLevelInt16Kernels().best().function;
    addParts(at, parts, n, runs);
}

double AbsoluteLevelSum::levelOfWhole(const std::int16_t* block, const std::uint32_t* runSums, std::uint64_t first,
                                      std::uint64_t n)
{
    static ZD::AbsoluteSumInt16Kernel* const exactSum = ZD::absoluteSumInt16Kernels().best().function;
    // Magnitudes of 16-bit parts are integers: while their total is at most
    // 2^24, every partial sum of the lanes and the tail is an integer a float
    // holds exactly, so the lanes' float total is the exact total.
    constexpr std::uint64_t kExactInFloat = std::uint64_t{1} << 24;
    const std::uint64_t wholeRuns = (first + kRunParts - 1) / kRunParts;
    const std::uint64_t runsEnd = (first + n) / kRunParts;
    std::uint64_t total = kExactInFloat + 1;
    if (runSums != nullptr && wholeRuns < runsEnd) {
        // The parts before the first whole run and after the last one, and
        // the runs' sums between.
        total = exactSum(block + first, wholeRuns * kRunParts - first) +
                exactSum(block + runsEnd * kRunParts, first + n - runsEnd * kRunParts);
        for (std::uint64_t r = wholeRuns; r < runsEnd; ++r) total += runSums[r];
    } else if (n <= ZD::kAbsoluteSumParts) {
        total = exactSum(block + first, n);
    }
    if (total <= kExactInFloat) return levelOf(static_cast<float>(total), n);
    AbsoluteLevelSum sum(n);
    sum.add(0, block + first, n);
    return sum.level();
}

double AbsoluteLevelSum::level() const
{
    float lanes[kLanes];
    for (std::uint64_t q = 0; q < kLanes; ++q) lanes[q] = lanes_[q];
    for (std::uint64_t width = kLanes / 2; width >= 1; width /= 2) {
        for (std::uint64_t q = 0; q < width; ++q) {
            lanes[q] += lanes[q + width];
        }
    }
    float sum = lanes[0];
    for (std::uint64_t i = whole_; i < count_; ++i) {
        sum += std::fabs(tail_[i - whole_]);
    }
    return levelOf(sum, count_);
}

double AbsoluteLevelSum::levelOf(float sum, std::uint64_t count)
{
    const float mean = sum / static_cast<float>(count);
    return 20.0 * static_cast<double>(std::log10(mean));
}

void RxAccelerators::conjDotProduct(std::complex<float>* out, int n, const std::complex<float>* a,
                                    const std::complex<float>* b)
{
    conjProduct(asRecord(out), n, asRecord(a), asRecord(b));
}

void RxAccelerators::conjDotProductSelf(float* out, int n, const std::complex<float>* a)
{
    squaredMagnitude(out, n, asRecord(a));
}

double RxAccelerators::fastPowerComputation(const std::complex<float>* samples, std::uint64_t n)
{
    return meanAbsoluteLevel(reinterpret_cast<const float*>(samples), 2 * n);
}

void RxAccelerators::frequencyShiftHalfQuarterBand(const std::complex<float>* in, std::uint64_t rows,
                                                   std::uint64_t cols, double ratio, std::complex<float>* out)
{
    quarterHalfShift(asRecord(in), rows, cols, ratio, asRecord(out), 0);
}

void RxAccelerators::frequencyShiftHalfQuarterBand(const std::complex<double>* in, std::uint64_t rows,
                                                   std::uint64_t cols, double ratio, std::complex<double>* out)
{
    quarterHalfShift(asRecord(in), rows, cols, ratio, asRecord(out), 0);
}

void RxAccelerators::convertInt16SignalToFloat(const std::int16_t* in, float* out, std::uint64_t count)
{
    static ZD::Int16ToFloatKernel* const convert = ZD::int16ToFloatKernels().best().function;
    convert(in, out, count);
}

void RxAccelerators::storeInt16SignalAsFloat(const std::int16_t* in, float* out, std::uint64_t count,
                                             std::uint32_t* runSums)
{
    static_assert(AbsoluteLevelSum::kRunParts == ZD::kMeasuredRunParts, "the kernels' runs");
    static ZD::Int16ToFloatMeasuredKernel* const cached = ZD::int16ToFloatMeasuredKernels().best().function;
    static ZD::Int16ToFloatMeasuredKernel* const around = ZD::int16ToFloatMeasuredAroundCachesKernels().best().function;
    (count * sizeof(float) >= kStreamingCopyBytes ? around : cached)(in, out, count, runSums);
}

void RxAccelerators::convertFloatToDouble(const float* in, double* out, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        out[i] = static_cast<double>(in[i]);
    }
}

std::uint64_t RxAccelerators::getSystemTimeNS() { return systemTimeNS(); }

void RxAcceleratorsShimming::storeSamples(creal32_T* dst, const creal32_T* src, std::uint64_t n)
{
    if (n * sizeof(creal32_T) >= kStreamingCopyBytes) {
        storeSamplesAroundCaches(dst, src, n);
    } else if (n > 0) {
        std::memcpy(dst, src, n * sizeof(creal32_T));
    }
}

void RxAcceleratorsShimming::conjDotProduct(creal32_T* out, int n, const creal32_T* a, const creal32_T* b)
{
    conjProduct(out, n, a, b);
}

void RxAcceleratorsShimming::conjDotProductSelf(float* out, int n, const creal32_T* a)
{
    squaredMagnitude(out, n, a);
}

double RxAcceleratorsShimming::fastPowerComputation(const creal32_T* samples, std::uint64_t n)
{
    return meanAbsoluteLevel(reinterpret_cast<const float*>(samples), 2 * n);
}

void RxAcceleratorsShimming::frequencyShiftHalfQuarterBand(const creal32_T* in, std::uint64_t rows,
                                                           std::uint64_t cols, double ratio, creal32_T* out)
{
    quarterHalfShift(in, rows, cols, ratio, out, 0);
}

void RxAcceleratorsShimming::frequencyShiftHalfQuarterBand(const creal_T* in, std::uint64_t rows, std::uint64_t cols,
                                                           double ratio, creal_T* out)
{
    quarterHalfShift(in, rows, cols, ratio, out, 0);
}

void RxAcceleratorsShimming::frequencyShiftHalfQuarterBand(const creal32_T* in, std::uint64_t rows,
                                                           std::uint64_t cols, double ratio, creal32_T* out,
                                                           std::uint64_t firstSample)
{
    quarterHalfShift(in, rows, cols, ratio, out, firstSample);
}

void RxAcceleratorsShimming::fastConvertFloat2Double(const creal32_T* in, creal_T* out, std::uint64_t n)
{
    RxAccelerators::convertFloatToDouble(reinterpret_cast<const float*>(in), reinterpret_cast<double*>(out), 2 * n);
}

std::uint64_t RxAcceleratorsShimming::getSystemTimeNS() { return systemTimeNS(); }

int RxAcceleratorsShimming::copySubarray(float* dst, double dstRows, double, double dstRowStart, double,
                                         double dstColStart, double, const float* src, double srcRows,
                                         double srcCols, double srcRowStart, double srcRowEnd, double srcColStart,
                                         double srcColEnd)
{
    return copyBlock(dst, dstRows, dstRowStart, dstColStart, src, srcRows, srcCols, srcRowStart, srcRowEnd,
                     srcColStart, srcColEnd);
}

int RxAcceleratorsShimming::copySubarray(creal32_T* dst, double dstRows, double, double dstRowStart, double,
                                         double dstColStart, double, const creal32_T* src, double srcRows,
                                         double srcCols, double srcRowStart, double srcRowEnd, double srcColStart,
                                         double srcColEnd)
{
    return copyBlock(dst, dstRows, dstRowStart, dstColStart, src, srcRows, srcCols, srcRowStart, srcRowEnd,
                     srcColStart, srcColEnd);
}

int RxAcceleratorsShimming::copySubarray(creal_T* dst, double dstRows, double, double dstRowStart, double,
                                         double dstColStart, double, const creal_T* src, double srcRows,
                                         double srcCols, double srcRowStart, double srcRowEnd, double srcColStart,
                                         double srcColEnd)
{
    return copyBlock(dst, dstRows, dstRowStart, dstColStart, src, srcRows, srcCols, srcRowStart, srcRowEnd,
                     srcColStart, srcColEnd);
}

void convertInt16SignalToFloatBaseLine(const std::int16_t* in, float* out, std::uint64_t count)
{
    RxAccelerators::convertInt16SignalToFloat(in, out, count);
}

void convertFloatToDoubleBaseLine(const float* in, double* out, std::uint64_t count)
{
    RxAccelerators::convertFloatToDouble(in, out, count);
}

void frequencyShiftHalfQuarterBandBaseLine(const std::complex<float>* in, std::uint64_t rows, std::uint64_t cols,
                                           double ratio, std::complex<float>* out)
{
    RxAccelerators::frequencyShiftHalfQuarterBand(in, rows, cols, ratio, out);
}

void conjDotProduct(const coder::array<creal32_T, 2>& a, const coder::array<creal32_T, 2>& b,
                    coder::array<creal32_T, 2>& out)
{
    out.set_size(a.size(0), a.size(1));
    RxAcceleratorsShimming::conjDotProduct(out.data(), a.numel(), a.data(), b.data());
}

void conjDotProductSelf(const coder::array<creal32_T, 2>& a, coder::array<float, 2>& out)
{
    out.set_size(a.size(0), a.size(1));
    RxAcceleratorsShimming::conjDotProductSelf(out.data(), a.numel(), a.data());
}
