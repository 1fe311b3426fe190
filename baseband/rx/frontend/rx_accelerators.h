// Allocation-free loops over raw sample buffers for the hot spots of the
// receiver: conjugate products and squared magnitudes, a cheap signal level,
// frequency shifts by a quarter or half of the sample rate without
// trigonometry, sub-block copies, type conversions and the nanosecond clock.
// RxAccelerators works on std::complex buffers, RxAcceleratorsShimming on the
// generated complex records (same layout); both, and the baselines, share one
// implementation per kernel.
#pragma once

#include <complex>
#include <cstdint>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class RxAccelerators {
public:
    // out[k] = b[k] conj(a[k]); nothing for n < 1.
    static void conjDotProduct(std::complex<float>* out, int n, const std::complex<float>* a,
                               const std::complex<float>* b);
    // out[k] = |a[k]|^2; nothing for n < 1.
    static void conjDotProductSelf(float* out, int n, const std::complex<float>* a);
    // 20 log10 of the mean absolute value of the 2n parts (single-precision
    // sum in index order); -inf for zeros, NaN for n = 0.
    static double fastPowerComputation(const std::complex<float>* samples, std::uint64_t n);
    // out = in times (-1)^n for |ratio| = 0.5, j^n for 0.25, (-j)^n for -0.25,
    // n counted from 0 in every column; any other ratio writes nothing.
    static void frequencyShiftHalfQuarterBand(const std::complex<float>* in, std::uint64_t rows,
                                              std::uint64_t cols, double ratio, std::complex<float>* out);
    static void frequencyShiftHalfQuarterBand(const std::complex<double>* in, std::uint64_t rows,
                                              std::uint64_t cols, double ratio, std::complex<double>* out);
    // count scalar values.
    static void convertInt16SignalToFloat(const std::int16_t* in, float* out, std::uint64_t count);
    // The same into the sample history, a long run written around the caches
    // (see storeSamples), with the sums of the parts' magnitudes over each
    // whole run of AbsoluteLevelSum::kRunParts parts into runSums (count /
    // kRunParts sums), taken while the parts are read for the conversion.
    static void storeInt16SignalAsFloat(const std::int16_t* in, float* out, std::uint64_t count,
                                        std::uint32_t* runSums);
    static void convertFloatToDouble(const float* in, double* out, std::uint64_t count);
    static std::uint64_t getSystemTimeNS();
};

class RxAcceleratorsShimming {
public:
    static void conjDotProduct(creal32_T* out, int n, const creal32_T* a, const creal32_T* b);
    static void conjDotProductSelf(float* out, int n, const creal32_T* a);
    static double fastPowerComputation(const creal32_T* samples, std::uint64_t n);
    static void frequencyShiftHalfQuarterBand(const creal32_T* in, std::uint64_t rows, std::uint64_t cols,
                                              double ratio, creal32_T* out);
    static void frequencyShiftHalfQuarterBand(const creal_T* in, std::uint64_t rows, std::uint64_t cols,
                                              double ratio, creal_T* out);
    // The same with the cycle starting at sample firstSample of the stream,
    // so that consecutive blocks continue one another.
    static void frequencyShiftHalfQuarterBand(const creal32_T* in, std::uint64_t rows, std::uint64_t cols,
                                              double ratio, creal32_T* out, std::uint64_t firstSample);
    // Copies n samples into the sample history; a copy of 64 kB or more is
    // written around the caches.
    static void storeSamples(creal32_T* dst, const creal32_T* src, std::uint64_t n);
    // n complex samples.
    static void fastConvertFloat2Double(const creal32_T* in, creal_T* out, std::uint64_t n);
    static std::uint64_t getSystemTimeNS();
    // Copies src rows srcRowStart..srcRowEnd, columns srcColStart..srcColEnd
    // (1-based, inclusive, truncated; an infinite end means the last) to the
    // block of dst whose top-left element is (dstRowStart, dstColStart).
    // Always returns 0.
    static int copySubarray(float* dst, double dstRows, double dstCols, double dstRowStart, double dstRowEnd,
                            double dstColStart, double dstColEnd, const float* src, double srcRows, double srcCols,
                            double srcRowStart, double srcRowEnd, double srcColStart, double srcColEnd);
    static int copySubarray(creal32_T* dst, double dstRows, double dstCols, double dstRowStart, double dstRowEnd,
                            double dstColStart, double dstColEnd, const creal32_T* src, double srcRows,
                            double srcCols, double srcRowStart, double srcRowEnd, double srcColStart,
                            double srcColEnd);
    static int copySubarray(creal_T* dst, double dstRows, double dstCols, double dstRowStart, double dstRowEnd,
                            double dstColStart, double dstColEnd, const creal_T* src, double srcRows, double srcCols,
                            double srcRowStart, double srcRowEnd, double srcColStart, double srcColEnd);
};

// The sum behind fastPowerComputation taken piece by piece: parts given at
// their positions in the whole (in increasing order; parts never given count
// as 0) sum to exactly what fastPowerComputation gives on the whole.
class AbsoluteLevelSum {
public:
    static constexpr std::uint64_t kLanes = 16;
    // Parts of a run whose magnitudes RxAccelerators::storeInt16SignalAsFloat
    // sums: those sums give any stretch of the parts its exact sum.
    static constexpr std::uint64_t kRunParts = 32;

    explicit AbsoluteLevelSum(std::uint64_t count) : count_(count), whole_(count - count % kLanes) {}

    // Parts at positions at .. at + n - 1 of the whole; 16-bit parts count
    // as the floats they are.
    void add(std::uint64_t at, const float* parts, std::uint64_t n);
    void add(std::uint64_t at, const std::int16_t* parts, std::uint64_t n);
    // 20 log10 of the mean absolute value.
    double level() const;
    // level() of parts first .. first + n - 1 of a block of 16-bit parts,
    // given whole: from the exact sum of their magnitudes (by the block's run
    // sums where given) where the lanes' float sums give it too, else by the
    // lanes.
    static double levelOfWhole(const std::int16_t* block, const std::uint32_t* runSums, std::uint64_t first,
                               std::uint64_t n);

private:
    // 20 log10 of the mean of count magnitudes that sum to `sum`.
    static double levelOf(float sum, std::uint64_t count);
    template <typename Part, typename Kernel>
    void addParts(std::uint64_t at, const Part* parts, std::uint64_t n, Kernel* runs);

    std::uint64_t count_;
    std::uint64_t whole_;  // parts before the tail that the running sums take
    float lanes_[kLanes] = {};
    float tail_[kLanes] = {};
};

void convertInt16SignalToFloatBaseLine(const std::int16_t* in, float* out, std::uint64_t count);
void convertFloatToDoubleBaseLine(const float* in, double* out, std::uint64_t count);
void frequencyShiftHalfQuarterBandBaseLine(const std::complex<float>* in, std::uint64_t rows, std::uint64_t cols,
                                           double ratio, std::complex<float>* out);

// Array forms: out takes the shape of a; the kernel runs over numel(a).
void conjDotProduct(const coder::array<creal32_T, 2>& a, const coder::array<creal32_T, 2>& b,
                    coder::array<creal32_T, 2>& out);
void conjDotProductSelf(const coder::array<creal32_T, 2>& a, coder::array<float, 2>& out);
