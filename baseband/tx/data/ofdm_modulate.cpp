#include "baseband/tx/data/ofdm_modulate.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/kernel_registry.h"
#include "baseband/tx/data/ofdm_symbol_scaling.h"

namespace ZD::wlan::internal {

namespace {

using ZD::coder::internal::fft::fftw::getCachedPlan;
using ZD::coder::internal::fft::fftw::kPlannerFlags;

FftPlanState& planState(ZuvevuriruZedudored* inst) { return *inst->getStackData()->pd; }

// A NaN or out-of-range length gives -1, which the callers refuse.
int roundedLength(double cp)
{
    const double r = std::round(cp);
    return r >= 0.0 && r < 1e9 ? static_cast<int>(r) : -1;
}

// The inverse DFT of every symbol is taken on the grid in its centred row
// order and written straight into the symbol's place in the output; the
// rotation that puts DC first then becomes the factor e^(-j2pi h i / n)
// (h = floor(n/2)) on output sample i, which is (-1)^i for even n.
// Then, with `gain`, every part times *gain.
void scaleSymbol(creal_T* s, int n, const double* gain)
{
    const double dn = static_cast<double>(n);
    if (n % 2 == 0) {
        // Dividing by a power of two gives exactly the product with its
        // reciprocal, which is much cheaper; other lengths divide.
        const bool powerOfTwo = (n & (n - 1)) == 0;
        const double reciprocal = 1.0 / dn;
#if defined(__SSE2__)
        // A sample (both parts) per vector: negation flips the sign bit and
        // a zero, of either sign, becomes +0, as in the loop below.
        const __m128d factor = _mm_set1_pd(powerOfTwo ? reciprocal : dn);
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d zero = _mm_setzero_pd();
        auto scaledPair = [&](__m128d v) { return powerOfTwo ? _mm_mul_pd(v, factor) : _mm_div_pd(v, factor); };
        auto nonNegativeZeros = [&](__m128d v) { return _mm_and_pd(v, _mm_cmpneq_pd(v, zero)); };
        if (gain) {
            const __m128d g = _mm_set1_pd(*gain);
            for (int i = 0; i < n; i += 2) {
                double* even = &s[i].re;
                double* odd = &s[i + 1].re;
                _mm_storeu_pd(even, _mm_mul_pd(nonNegativeZeros(scaledPair(_mm_loadu_pd(even))), g));
                _mm_storeu_pd(odd, _mm_mul_pd(nonNegativeZeros(_mm_xor_pd(scaledPair(_mm_loadu_pd(odd)), sign)), g));
            }
            return;
        }
        for (int i = 0; i < n; i += 2) {
            double* even = &s[i].re;
            double* odd = &s[i + 1].re;
            _mm_storeu_pd(even, nonNegativeZeros(scaledPair(_mm_loadu_pd(even))));
            _mm_storeu_pd(odd, nonNegativeZeros(_mm_xor_pd(scaledPair(_mm_loadu_pd(odd)), sign)));
        }
        return;
#endif
        auto scaled = [&](double v) { return powerOfTwo ? v * reciprocal : v / dn; };
        auto nonNegativeZero = [](double v) { return v == 0 ? 0.0 : v; };
        for (int i = 0; i < n; i += 2) {
            s[i].re = nonNegativeZero(scaled(s[i].re));
            s[i].im = nonNegativeZero(scaled(s[i].im));
            s[i + 1].re = nonNegativeZero(-scaled(s[i + 1].re));
            s[i + 1].im = nonNegativeZero(-scaled(s[i + 1].im));
        }
    } else {
        const int h = n / 2;
        for (int i = 0; i < n; ++i) {
            const double phase = -2.0 * M_PI * static_cast<double>((static_cast<long long>(h) * i) % n) / dn;
            const double c = std::cos(phase);
            const double d = std::sin(phase);
            const double re = s[i].re / dn;
            const double im = s[i].im / dn;
            s[i].re = re * c - im * d;
            s[i].im = re * d + im * c;
        }
    }
    if (gain) {
        for (int i = 0; i < n; ++i) {
            s[i].re *= *gain;
            s[i].im *= *gain;
        }
    }
}

// The `count` symbols of n samples from `first`, symbol m at first + m * stride,
// scaled as scaleSymbol scales each: where the processor runs it, the
// AVX-512 or AVX2 form takes all of them in one call.
void scaleSymbols(creal_T* first, int n, int count, std::ptrdiff_t stride, const double* gain)
{
    static const bool avx512 = numeric::instructionSetEnabled(numeric::InstructionSet::avx512);
    static const bool avx2 = numeric::instructionSetEnabled(numeric::InstructionSet::avx2);
    const bool powerOfTwo = (n & (n - 1)) == 0;
    const double dn = static_cast<double>(n);
    if (avx512 && n % 4 == 0) {
        scaleEvenSymbolsAvx512(first, n, count, stride, powerOfTwo ? 1.0 / dn : dn, powerOfTwo, gain);
        return;
    }
    if (avx2 && n % 2 == 0) {
        scaleEvenSymbolsAvx2(first, n, count, stride, powerOfTwo ? 1.0 / dn : dn, powerOfTwo, gain);
        return;
    }
    for (int m = 0; m < count; ++m) scaleSymbol(first + m * stride, n, gain);
}

// Sample r of the CP is sample (r - cp) mod n of the symbol, which covers a
// CP longer than the symbol as its cyclic continuation.
void fillCyclicPrefix(creal_T* extended, int n, int cp)
{
    const creal_T* symbol = extended + cp;
    if (cp <= n) {
        std::copy(symbol + n - cp, symbol + n, extended);
        return;
    }
    for (int r = 0; r < cp; ++r) {
        const int k = ((r - cp) % n + n) % n;
        extended[r] = symbol[k];
    }
}

// The modulator under every form, chain t of the output from
// out + t * chainStride; with `gain`, every part also times *gain. `rows`
// holds the output rows of every chain.
void modulateSymbols(FftPlanState& plans, std::span<const creal_T> grid, int n, int nsym, int ntx, int cpFirst,
                     int cpOthers, int rows, creal_T* out, std::ptrdiff_t chainStride, const double* gain)
{
    if (n == 0 || nsym == 0 || ntx == 0) {
        const creal_T zero = gain ? creal_T{0.0 * *gain, 0.0 * *gain} : creal_T{0.0, 0.0};
        for (int t = 0; t < ntx; ++t) std::fill(out + t * chainStride, out + t * chainStride + rows, zero);
        return;
    }
    const int chainRows = n * nsym + cpFirst + (nsym - 1) * cpOthers;
    const int symbolStride = n + cpOthers;
    ZD::useMyFFTW::init();
    const fftw_iodim batch[2] = {{nsym, n, symbolStride}, {ntx, n * nsym, static_cast<int>(chainStride)}};
    coder::array<creal_T, 3> in;
    in.set(const_cast<creal_T*>(grid.data()), n, nsym, ntx);
    coder::array<creal_T, 3> firstSymbol;
    firstSymbol.set(out + cpFirst, chainRows - cpFirst, 1, 1);
    fftw_plan plan = getCachedPlan(plans, n, batch, FFTW_BACKWARD, kPlannerFlags,
                                                    in, firstSymbol);
    fftw_execute_dft(plan, reinterpret_cast<fftw_complex*>(in.data()),
                     reinterpret_cast<fftw_complex*>(firstSymbol.data()));
    for (int t = 0; t < ntx; ++t) {
        creal_T* extended = out + t * chainStride;
        // Symbol m starts at cpFirst + m * symbolStride; the prefixes lie
        // between the symbols, so they are filled once all are scaled.
        scaleSymbols(extended + cpFirst, n, nsym, symbolStride, gain);
        for (int m = 0; m < nsym; ++m) {
            const int cp = m == 0 ? cpFirst : cpOthers;
            fillCyclicPrefix(extended, n, cp);
            extended += cp + n;
        }
    }
}

void modulateUniform(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                     double cpLength, const double* gain, coder::array<creal_T, 2>& y)
{
    const int n = grid.size(0);
    const int nsym = grid.size(1);
    const int ntx = grid.size(2);
    const int cp = roundedLength(cpLength);
    if (!(cp >= 0)) throw std::invalid_argument("cyclic prefix length " + std::to_string(cpLength) + " is negative or not a number");
    y.set_size((n + cp) * nsym, ntx);
    modulateSymbols(plans, std::span<const creal_T>(grid.data(), grid.numel()), n, nsym, ntx, cp, cp, y.size(0),
                    y.data(), y.size(0), gain);
}

// [pad zero rows; osf * grid; pad zero rows], pad = trunc((osf - 1) * n / 2).
void oversampleGrid(const coder::array<creal_T, 3>& grid, double osf,
                    coder::array<creal_T, 3>& padded)
{
    const int n = grid.size(0);
    const int nsym = grid.size(1);
    const int ntx = grid.size(2);
    const int pad = static_cast<int>((osf - 1.0) * static_cast<double>(n) / 2.0);
    const int rows = n + 2 * pad;
    padded.set_size(rows, nsym, ntx);
    for (int c = 0; c < nsym * ntx; ++c) {
        creal_T* col = padded.data() + static_cast<long long>(c) * rows;
        const creal_T* src = grid.data() + static_cast<long long>(c) * n;
        for (int i = 0; i < pad; ++i) col[i] = creal_T{0.0, 0.0};
        for (int i = 0; i < n; ++i) col[pad + i] = creal_T{src[i].re * osf, src[i].im * osf};
        for (int i = pad + n; i < rows; ++i) col[i] = creal_T{0.0, 0.0};
    }
}

}  // namespace

void modulateOfdmSymbols(FftPlanState& plans, std::span<const creal_T> grid, int n,
                         int nsym, int ntx, int cpFirst, int cpOthers,
                         std::span<creal_T> out)
{
    if (n == 0 || nsym == 0 || ntx == 0) {
        std::fill(out.begin(), out.end(), creal_T{0.0, 0.0});
        return;
    }
    const int rows = n * nsym + cpFirst + (nsym - 1) * cpOthers;
    modulateSymbols(plans, grid, n, nsym, ntx, cpFirst, cpOthers, rows, out.data(), rows, nullptr);
}

void modulateScaled(FftPlanState& plans, const coder::array<creal_T, 3>& grid, double cpLength, double gain,
                    coder::array<creal_T, 2>& y)
{
    modulateUniform(plans, grid, cpLength, &gain, y);
}

void modulateScaled(FftPlanState& plans, const coder::array<creal_T, 3>& grid, double cpLength, double gain,
                    const ChainRows& out)
{
    const int n = grid.size(0);
    const int nsym = grid.size(1);
    const int ntx = grid.size(2);
    const int cp = roundedLength(cpLength);
    if (!(cp >= 0)) throw std::invalid_argument("cyclic prefix length " + std::to_string(cpLength) + " is negative or not a number");
    const long long rows = static_cast<long long>(n + cp) * nsym;
    if (out.rows != rows || out.chains != ntx || out.stride < out.rows || (ntx > 0 && out.first == nullptr)) {
        throw std::invalid_argument("OFDM symbols of " + std::to_string(rows) + " x " + std::to_string(ntx) +
                                    " samples for rows of " + std::to_string(out.rows) + " x " +
                                    std::to_string(out.chains) + " (stride " + std::to_string(out.stride) + ")");
    }
    modulateSymbols(plans, std::span<const creal_T>(grid.data(), grid.numel()), n, nsym, ntx, cp, cp, out.rows,
                    out.first, out.stride, &gain);
}

void b_wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                        double cpLength, coder::array<creal_T, 2>& y)
{
    modulateUniform(plans, grid, cpLength, nullptr, y);
}

void c_wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                        double cpLength, coder::array<creal_T, 2>& y)
{
    modulateUniform(plans, grid, cpLength, nullptr, y);
}

void wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                      coder::array<creal_T, 2>& y)
{
    modulateUniform(plans, grid, 0.0, nullptr, y);
}

void wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                      double cpLength, coder::array<creal_T, 2>& y)
{
    modulateUniform(plans, grid, cpLength, nullptr, y);
}

void wlanOFDMModulate(FftPlanState& plans, coder::array<creal_T, 3>& grid,
                      double cpLengths[2], double osf, coder::array<creal_T, 2>& y)
{
    double length = static_cast<double>(grid.size(0));
    if (osf > 1.0) {
        cpLengths[0] *= osf;
        cpLengths[1] *= osf;
        coder::array<creal_T, 3> padded;
        oversampleGrid(grid, osf, padded);
        grid = std::move(padded);
        length *= osf;
    }
    ZD::comm::internal::ofdm::modulate(plans, grid, grid.size(1), grid.size(2), length, cpLengths,
                                       y);
}

void wlanOFDMModulate(FftPlanState& plans, const coder::array<creal_T, 3>& grid,
                      const double cpLengths[2], coder::array<creal_T, 2>& y)
{
    coder::array<creal_T, 3> padded = grid;
    double cps[2] = {cpLengths[0], cpLengths[1]};
    wlanOFDMModulate(plans, padded, cps, 1.25, y);
}

void b_wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                        double cpLength, coder::array<creal_T, 2>& y)
{
    b_wlanOFDMModulate(planState(inst), grid, cpLength, y);
}

void c_wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                        double cpLength, coder::array<creal_T, 2>& y)
{
    c_wlanOFDMModulate(planState(inst), grid, cpLength, y);
}

void wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                      coder::array<creal_T, 2>& y)
{
    wlanOFDMModulate(planState(inst), grid, y);
}

void wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                      double cpLength, coder::array<creal_T, 2>& y)
{
    wlanOFDMModulate(planState(inst), grid, cpLength, y);
}

void wlanOFDMModulate(ZuvevuriruZedudored* inst, coder::array<creal_T, 3>& grid,
                      double cpLengths[2], double osf, coder::array<creal_T, 2>& y)
{
    wlanOFDMModulate(planState(inst), grid, cpLengths, osf, y);
}

void wlanOFDMModulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid,
                      const double cpLengths[2], coder::array<creal_T, 2>& y)
{
    wlanOFDMModulate(planState(inst), grid, cpLengths, y);
}

}  // namespace ZD::wlan::internal

namespace ZD::comm::internal::ofdm {

void modulate(ZD::coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal_T, 3>& grid, double /*nsym*/,
              double /*ntx*/, double nfft, const double cpLengths[2], coder::array<creal_T, 2>& y)
{
    // The counts are taken from the grid itself, so that they cannot disagree
    // with the memory it holds.
    const int n = grid.size(0);
    const int nsym = grid.size(1);
    const int ntx = grid.size(2);
    const int length = static_cast<int>(std::round(nfft));
    const int cp1 = ZD::wlan::internal::roundedLength(cpLengths[0]);
    const int cp2 = ZD::wlan::internal::roundedLength(cpLengths[1]);
    if (length < n) {
        throw std::invalid_argument("OFDM modulation length " + std::to_string(length) +
                                    " is shorter than the grid's " + std::to_string(n) + " rows");
    }
    if (cp1 < 0 || cp2 < 0) {
        throw std::invalid_argument("cyclic prefix length " +
                                    std::to_string(cp1 < 0 ? cpLengths[0] : cpLengths[1]) +
                                    " is negative or not a number");
    }
    y.set_size(length * nsym + cp1 + (nsym > 1 ? (nsym - 1) * cp2 : 0), ntx);
    std::span<creal_T> out(y.data(), y.numel());
    if (length == n) {
        ZD::wlan::internal::modulateOfdmSymbols(
            plans, std::span<const creal_T>(grid.data(), grid.numel()), n, nsym, ntx, cp1, cp2, out);
        return;
    }
    const int p = (length - n + 1) / 2;
    coder::array<creal_T, 3> placed;
    placed.set_size(length, nsym, ntx);
    for (creal_T& v : placed) v = creal_T{0.0, 0.0};
    for (int c = 0; c < nsym * ntx; ++c) {
        const creal_T* src = grid.data() + static_cast<long long>(c) * n;
        creal_T* dst = placed.data() + static_cast<long long>(c) * length + p;
        for (int i = 0; i < n; ++i) dst[i] = src[i];
    }
    ZD::wlan::internal::modulateOfdmSymbols(
        plans, std::span<const creal_T>(placed.data(), placed.numel()), length, nsym, ntx, cp1, cp2,
        out);
}

void modulate(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& grid, double nsym,
              double ntx, double nfft, const double cpLengths[2], coder::array<creal_T, 2>& y)
{
    modulate(*inst->getStackData()->pd, grid, nsym, ntx, nfft, cpLengths, y);
}

}  // namespace ZD::comm::internal::ofdm
