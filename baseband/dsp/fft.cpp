/*
 * Runs batched complex transforms down contiguous columns through FFTW. Each public transform
 * sizes its output, settles the empty cases, calls useMyFFTW::init and only then looks up a plan
 * in the caller's FftPlanState and executes it. Forward transforms that take nfft go through
 * forwardColumns, which pads or truncates; the inverse ones end with divideByLength, because FFTW
 * leaves its results unscaled. The rotations need no plan and work in place.
 */
#include "baseband/dsp/fft.h"

#include <fftw3.h>

#include <algorithm>
#include <span>
#include <utility>

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/dsp/length_division_kernels.h"

namespace ZD {

namespace {

using coder::internal::fft::fftw::cachedPlan;
using coder::internal::fft::fftw::kPlannerFlags;

constexpr int kForward = FFTW_FORWARD;
constexpr int kBackward = FFTW_BACKWARD;

// FFTW's new-array execution lets a cached plan run on buffers other than those it was made with,
// provided length, strides and in-place or out-of-place use match. The const_cast is there because
// its interface takes a non-const input pointer.
void execute(fftwf_plan plan, const creal32_T* in, creal32_T* out)
{
    fftwf_execute_dft(plan, reinterpret_cast<fftwf_complex*>(const_cast<creal32_T*>(in)),
                      reinterpret_cast<fftwf_complex*>(out));
}

void execute(fftw_plan plan, const creal_T* in, creal_T* out)
{
    fftw_execute_dft(plan, reinterpret_cast<fftw_complex*>(const_cast<creal_T*>(in)),
                     reinterpret_cast<fftw_complex*>(out));
}

// a.set_size(extents...), skipped when a has those extents already, as it
// does when a transform repeats; set_size would leave it so.
template <typename T, int N, typename... Extents>
void sizeTo(coder::array<T, N>& a, Extents... extents)
{
    int d = 0;
    if (((a.size(d++) == extents) && ...)) return;
    a.set_size(extents...);
}

template <typename T, int N>
void fillZero(coder::array<T, N>& a)
{
    std::fill(a.begin(), a.end(), T{});
}

// The view holds the current data pointer and element count, so it must be taken after the array
// has its final size.
template <typename T, int N>
std::span<T> viewOf(coder::array<T, N>& a)
{
    return {a.data(), static_cast<std::size_t>(a.numel())};
}

template <typename T, int N>
std::span<const T> viewOf(const coder::array<T, N>& a)
{
    return {a.data(), static_cast<std::size_t>(a.numel())};
}

// The output of an inverse transform of length n divided by n. This and the
// plan lookup are inlined into every transform, so that a call repeating the
// last one spends a few of the caller's instructions on them.
[[gnu::always_inline]] inline void divideByLength(creal_T* y, int count, int n)
{
    // The kernel is chosen on the first call and kept for the life of the process; later calls
    // only go through the pointer.
    static LengthDivisionKernel* const divide = lengthDivisionKernels().best().function;
    divide(y, count, static_cast<double>(n));
}

// The kernel under every transform: the cached plan for n-point transforms
// batched as `batch`, executed on the given buffers.
template <typename Complex>
[[gnu::always_inline]] inline void transform(FftPlanState& plans, int n,
                                             std::span<const fftw_iodim> batch, int sign,
                                             std::span<const Complex> in, std::span<Complex> out)
{
    // The buffers go to the lookup as well as to the execution, so the plan is requested for the
    // very pointers it will run on.
    execute(cachedPlan(plans, n, batch, sign, kPlannerFlags, in.data(), out.data()), in.data(),
            out.data());
}

// The columns of length `rows` of x as columns of length n > rows with zero
// tails, in `padded`.
template <typename Complex>
std::span<const Complex> padColumns(std::span<const Complex> x, int rows, int n,
                                    coder::array<Complex, 1>& padded)
{
    // rows must not be 0 here; the callers return early for empty input.
    const int columns = static_cast<int>(x.size()) / rows;
    padded.set_size(n * columns);
    for (int c = 0; c < columns; ++c) {
        const Complex* from = x.data() + static_cast<long long>(c) * rows;
        Complex* to = padded.data() + static_cast<long long>(c) * n;
        std::copy(from, from + rows, to);
        // The workspace keeps values from earlier calls, so the tail has to be cleared each time.
        // With rows = 3 and n = 5, elements 3 and 4 of each column become zero.
        std::fill(to + rows, to + n, Complex{});
    }
    return viewOf(std::as_const(padded));
}

// Forward transforms of length n of the columns (length rows) of x, zero-padded
// or truncated, into the columns of y.
template <typename Complex>
void forwardColumns(FftPlanState& plans, std::span<const Complex> x, int rows, int n,
                    std::span<Complex> y, coder::array<Complex, 1>& padded)
{
    const int columns = static_cast<int>(x.size()) / rows;
    if (rows < n) {
        // After padding, input and output columns are both n apart.
        const fftw_iodim batch{columns, n, n};
        transform(plans, n, {&batch, 1}, kForward, padColumns(x, rows, n, padded), y);
    } else {
        // Truncation needs no copy: the input stride stays rows while the transform reads only the
        // first n elements of each column. With rows = 5 and n = 4, the second column is read from
        // element 5 and written from element 4.
        const fftw_iodim batch{columns, rows, n};
        transform(plans, n, {&batch, 1}, kForward, x, y);
    }
}

// Rotates each of `columns` runs of length s1 in place.
template <typename T>
void rotateColumns(T* data, int s1, int columns, bool forward)
{
    // A column of 0 or 1 elements is unchanged by either rotation.
    if (s1 < 2) return;
    const int h = s1 / 2;
    for (int c = 0; c < columns; ++c) {
        T* col = data + static_cast<long long>(c) * s1;
        if (s1 % 2 == 0) {
            // For an even length both directions are the same swap of halves, so forward is not
            // consulted.
            for (int i = 0; i < h; ++i) std::swap(col[i], col[i + h]);
        } else {
            // For s1 = 5, h is 2: forward turns 0 1 2 3 4 into 3 4 0 1 2, and the inverse,
            // starting at element 2, restores it.
            std::rotate(col, col + (forward ? h + 1 : h), col + s1);
        }
    }
}

}  // namespace

void fft(FftPlanState& plans, const coder::array<creal32_T, 1>& x, double nfft,
         coder::array<creal32_T, 1>& y)
{
    const int n = static_cast<int>(nfft);
    const int nx = x.size(0);
    sizeTo(y, n);
    // An empty input still yields n zeros, and returning here keeps the division by rows in
    // forwardColumns valid.
    if (nx == 0 || n == 0) {
        fillZero(y);
        return;
    }
    useMyFFTW::init();
    // The padded copy lives in the plan state, so calls that share one state must not run at the
    // same time.
    forwardColumns(plans, viewOf(x), nx, n, viewOf(y), plans.workspace.singlePadded);
}

void fft(FftPlanState& plans, const coder::array<creal32_T, 3>& x,
         coder::array<creal32_T, 3>& y)
{
    const int s1 = x.size(0);
    const int s2 = x.size(1);
    const int s3 = x.size(2);
    sizeTo(y, s1, s2, s3);
    if (s1 == 0 || s2 == 0 || s3 == 0) return;
    useMyFFTW::init();
    // Two batch dimensions cover all columns in one execution: neighbouring columns start s1
    // elements apart, and pages s1 * s2 apart.
    const fftw_iodim batch[2] = {{s2, s1, s1}, {s3, s1 * s2, s1 * s2}};
    transform(plans, s1, batch, kForward, viewOf(x), viewOf(y));
}

void fft(FftPlanState& plans, const coder::array<creal_T, 2>& x, double nfft,
         coder::array<creal_T, 2>& y)
{
    const int n = static_cast<int>(nfft);
    const int s1 = x.size(0);
    const int s2 = x.size(1);
    sizeTo(y, n, s2);
    // Columns without rows come out as s2 columns of n zeros.
    if (s1 == 0 || s2 == 0 || n == 0) {
        fillZero(y);
        return;
    }
    useMyFFTW::init();
    forwardColumns(plans, viewOf(x), s1, n, viewOf(y), plans.workspace.doublePadded);
}

void b_ifft(FftPlanState& plans, const coder::array<creal_T, 3>& x,
            coder::array<creal_T, 3>& y)
{
    const int s1 = x.size(0);
    const int s2 = x.size(1);
    const int s3 = x.size(2);
    sizeTo(y, s1, s2, s3);
    if (s1 == 0 || s2 == 0 || s3 == 0) {
        fillZero(y);
        return;
    }
    useMyFFTW::init();
    const fftw_iodim batch[2] = {{s2, s1, s1}, {s3, s1 * s2, s1 * s2}};
    transform(plans, s1, batch, kBackward, viewOf(x), viewOf(y));
    // The count covers the complex values of all columns, while the divisor is the length of a
    // single one.
    divideByLength(y.data(), y.numel(), s1);
}

void ifft(FftPlanState& plans, const coder::array<creal_T, 1>& x,
          coder::array<creal_T, 1>& y)
{
    const int n = x.size(0);
    sizeTo(y, n);
    if (n == 0) return;
    useMyFFTW::init();
    const fftw_iodim batch{1, n, n};
    transform(plans, n, {&batch, 1}, kBackward, viewOf(x), viewOf(y));
    divideByLength(y.data(), n, n);
}

void ifft(FftPlanState& plans, const coder::array<creal_T, 3>& x,
          coder::array<creal_T, 3>& y)
{
    const int s1 = x.size(0);
    const int s3 = x.size(2);
    sizeTo(y, s1, 1, s3);
    if (s1 == 0 || s3 == 0) {
        fillZero(y);
        return;
    }
    useMyFFTW::init();
    // With a middle extent of 1, a page is a single column, so both strides are s1.
    const fftw_iodim batch[2] = {{1, s1, s1}, {s3, s1, s1}};
    transform(plans, s1, batch, kBackward, viewOf(x), viewOf(y));
    divideByLength(y.data(), y.numel(), s1);
}

void fftshift(coder::array<creal32_T, 3>& x)
{
    rotateColumns(x.data(), x.size(0), x.size(1) * x.size(2), true);
}

void b_ifftshift(coder::array<creal_T, 3>& x)
{
    rotateColumns(x.data(), x.size(0), x.size(1) * x.size(2), false);
}

void ifftshift(coder::array<double, 1>& x) { rotateColumns(x.data(), x.size(0), 1, false); }

void ifftshift(coder::array<creal_T, 3>& x)
{
    rotateColumns(x.data(), x.size(0), x.size(2), false);
}

}  // namespace ZD
