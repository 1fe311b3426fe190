#include "baseband/tx/fields/cyclic_shift.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD::wlan::internal {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// out[i] = complexProduct(factors[i], values[i]) for the n values: in the
// two lanes of a register where there are some: the same products,
// subtracted and added in the same order.
void multiplyRun(const creal_T* factors, const creal_T* values, int n, creal_T* out)
{
#if defined(__SSE2__)
    for (int i = 0; i < n; ++i) {
        const __m128d v = _mm_loadu_pd(&values[i].re);
        const __m128d direct = _mm_mul_pd(_mm_set1_pd(factors[i].re), v);  // f.re v.re, f.re v.im
        const __m128d crossed = _mm_mul_pd(_mm_set1_pd(factors[i].im), _mm_shuffle_pd(v, v, 1));  // f.im v.im, f.im v.re
        // The difference in the low lane, the sum in the high one.
        _mm_storeu_pd(&out[i].re, _mm_move_sd(_mm_add_pd(direct, crossed), _mm_sub_pd(direct, crossed)));
    }
#else
    for (int i = 0; i < n; ++i) out[i] = complexProduct(factors[i], values[i]);
#endif
}

// The subcarrier number of row i: explicit, or -N/2 + i by default.
struct SubcarrierNumbers {
    const double* explicitK = nullptr;
    int count = 0;
    double half = 0.0;

    double operator[](int i) const { return explicitK ? explicitK[i] : static_cast<double>(i) - half; }
};

SubcarrierNumbers defaultNumbers(double fftLength)
{
    SubcarrierNumbers k;
    if (std::isnan(fftLength)) {
        // The single value NaN, which makes every factor NaN.
        k.count = 1;
        k.half = std::nan("");
    } else if (fftLength >= 1.0) {
        k.count = static_cast<int>(std::floor(fftLength));
        k.half = fftLength / 2.0;
    }
    return k;
}

SubcarrierNumbers explicitNumbers(const coder::array<double, 1>& k)
{
    SubcarrierNumbers n;
    n.explicitK = k.data();
    n.count = k.size(0);
    return n;
}

// exp(-j 2 pi c k / N), exactly 1 when c k is 0.
creal_T rampFactor(double shift, double k, double fftLength)
{
    if (shift * k == 0.0) return {1.0, 0.0};
    if (!std::isfinite(shift) || !std::isfinite(k)) return {std::nan(""), std::nan("")};
    const double angle = k * (-kTwoPi * shift) / fftLength;
    return {std::cos(angle), std::sin(angle)};
}

// The factors of a shift on `rows` rows, kept per thread for the shifts a
// transmitter asks for again and again (every field of every PPDU of one
// configuration): the cosines and sines are found once per shift, list of
// subcarrier numbers and FFT length, and reused while the list matches bit
// for bit. The least recently used of a few runs gives way to a new one.
class ShiftFactorMemo {
public:
    const creal_T* factors(double shift, double fftLength, const SubcarrierNumbers& k, int rows)
    {
        ++clock_;
        Run* oldest = &runs_[0];
        for (Run& run : runs_) {
            if (matches(run, shift, fftLength, k, rows)) {
                run.used = clock_;
                return run.factors.data();
            }
            if (run.used < oldest->used) oldest = &run;
        }
        Run& run = *oldest;
        run.used = clock_;
        run.shift = shift;
        run.fftLength = fftLength;
        run.rows = rows;
        run.count = k.count;
        run.half = k.half;
        run.explicitK = k.explicitK != nullptr;
        run.k.assign(k.explicitK, k.explicitK ? k.explicitK + k.count : k.explicitK);
        run.factors.resize(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i) run.factors[i] = rampFactor(shift, k[k.count == 1 ? 0 : i], fftLength);
        return run.factors.data();
    }

private:
    struct Run {
        unsigned long long used = 0;  // 0: never filled
        double shift = 0.0, fftLength = 0.0, half = 0.0;
        int rows = 0, count = 0;
        bool explicitK = false;
        std::vector<double> k;  // the explicit numbers
        std::vector<creal_T> factors;
    };

    static bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    static bool matches(const Run& run, double shift, double fftLength, const SubcarrierNumbers& k, int rows)
    {
        if (run.used == 0 || run.rows != rows || run.count != k.count || run.explicitK != (k.explicitK != nullptr) ||
            !sameBits(run.shift, shift) || !sameBits(run.fftLength, fftLength)) {
            return false;
        }
        if (!run.explicitK) return sameBits(run.half, k.half);
        return std::memcmp(run.k.data(), k.explicitK, sizeof(double) * static_cast<std::size_t>(k.count)) == 0;
    }

    std::array<Run, 16> runs_{};
    unsigned long long clock_ = 0;
};

ShiftFactorMemo& threadMemo()
{
    thread_local ShiftFactorMemo memo;
    return memo;
}

// Shifts `pages` pages of `symbols` columns of `rows` rows. A one-row grid or
// a one-entry number list is broadcast against the other.
void shiftGrid(const coder::array<creal_T, 3>& x, int rows, int symbols, int pages,
               const coder::array<double, 1>& shifts, double fftLength, const SubcarrierNumbers& k,
               coder::array<creal_T, 3>& y)
{
    if (shifts.size(0) < pages) {
        throw std::invalid_argument("cyclic shift diversity: " + std::to_string(pages) +
                                    " transmit chains or space-time streams, but the cyclic-shift list holds " +
                                    std::to_string(shifts.size(0)));
    }
    if (rows != k.count && rows != 1 && k.count != 1) {
        throw std::invalid_argument("cyclic shift diversity: " + std::to_string(rows) + " subcarrier rows but " +
                                    std::to_string(k.count) + " subcarrier numbers");
    }
    const int outRows = rows != 1 ? rows : k.count;
    const bool broadcastRows = rows == 1 && outRows != 1;
    coder::array<creal_T, 3> copy;
    const coder::array<creal_T, 3>* in = &x;
    if (&x == &y && broadcastRows) {
        copy = x;
        in = &copy;
    }
    const creal_T* src = in->data();
    y.set_size(outRows, symbols, pages);
    creal_T* dst = y.data();
    // Rows a block at a time, the block of every symbol, so that both grids
    // are walked along their columns.
    constexpr int block = 64;
    ShiftFactorMemo& memo = threadMemo();
    for (int p = 0; p < pages; ++p) {
        const creal_T* factors = memo.factors(shifts[p], fftLength, k, outRows);
        for (int first = 0; first < outRows; first += block) {
            const int count = std::min(block, outRows - first);
            const creal_T* phi = factors + first;
            for (int s = 0; s < symbols; ++s) {
                const long long col = static_cast<long long>(p) * symbols + s;
                creal_T* out = dst + col * outRows + first;
                const creal_T* from = src + col * rows;
                if (broadcastRows) {
                    for (int i = 0; i < count; ++i) out[i] = complexProduct(phi[i], from[0]);
                } else {
                    multiplyRun(phi, from + first, count, out);
                }
            }
        }
    }
}

int pagesOf(const coder::array<creal_T, 3>& x, int symbols)
{
    const int rows = x.size(0);
    return rows == 0 ? 0 : x.numel() / (rows * symbols);
}

}  // namespace

void cyclicShift(const coder::array<creal_T, 3>& x, const coder::array<double, 1>& shifts, double fftLength,
                 const coder::array<double, 1>& subcarriers, coder::array<creal_T, 3>& y)
{
    shiftGrid(x, x.size(0), x.size(1), x.size(2), shifts, fftLength, explicitNumbers(subcarriers), y);
}

void cyclicShift(const coder::array<creal_T, 3>& x, const coder::array<double, 1>& shifts, double fftLength,
                 coder::array<creal_T, 3>& y)
{
    shiftGrid(x, x.size(0), 1, pagesOf(x, 1), shifts, fftLength, defaultNumbers(fftLength), y);
}

void b_cyclicShift(const coder::array<creal_T, 3>& x, const coder::array<double, 1>& shifts, double fftLength,
                   coder::array<creal_T, 3>& y)
{
    shiftGrid(x, x.size(0), x.size(1), x.size(2), shifts, fftLength, defaultNumbers(fftLength), y);
}

void cyclicShiftFactors(double shift, double fftLength, int rows, creal_T* phase)
{
    const SubcarrierNumbers k = defaultNumbers(fftLength);
    for (int i = 0; i < rows; ++i) phase[i] = rampFactor(shift, k[k.count == 1 ? 0 : i], fftLength);
}

void cyclicShiftFactors(double shift, double fftLength, const double* subcarriers, int rows, creal_T* phase)
{
    for (int i = 0; i < rows; ++i) phase[i] = rampFactor(shift, subcarriers[i], fftLength);
}

const creal_T* keptCyclicShiftFactors(double shift, double fftLength, const double* subcarriers, int rows)
{
    SubcarrierNumbers k;
    k.explicitK = subcarriers;
    k.count = rows;
    return threadMemo().factors(shift, fftLength, k, rows);
}

void c_cyclicShift(const coder::array<creal_T, 3>& x, const coder::array<double, 1>& shifts, double fftLength,
                   coder::array<creal_T, 3>& y)
{
    shiftGrid(x, x.size(0), 2, pagesOf(x, 2), shifts, fftLength, defaultNumbers(fftLength), y);
}

}  // namespace ZD::wlan::internal

namespace ZD {

void binary_expand_op_7(coder::array<creal_T, 3>& out, int column, const coder::array<creal_T, 3>& symbols,
                        const coder::array<creal_T, 1>& phase)
{
    const int outRows = out.size(0);
    const int symbolRows = symbols.size(0);
    if ((symbolRows != 1 && symbolRows < outRows) || (phase.size(0) != 1 && phase.size(0) < outRows)) {
        throw std::invalid_argument("broadcast product: " + std::to_string(outRows) + " rows from " +
                                    std::to_string(symbolRows) + " rows and " + std::to_string(phase.size(0)) +
                                    " phase values");
    }
    const long long outBase = static_cast<long long>(column) * outRows;
    const long long inBase = static_cast<long long>(column) * symbolRows;
    for (int m = 0; m < outRows; ++m) {
        const creal_T a = symbols.data()[inBase + (symbolRows != 1 ? m : 0)];
        const creal_T b = phase[phase.size(0) != 1 ? m : 0];
        out.data()[outBase + m] = {b.re * a.re - b.im * a.im, b.re * a.im + b.im * a.re};
    }
}

}  // namespace ZD
