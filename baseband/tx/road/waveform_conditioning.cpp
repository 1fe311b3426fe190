#include "baseband/tx/road/waveform_conditioning.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "baseband/dsp/fir_design.h"
#include "baseband/dsp/fir_filter.h"
#include "baseband/dsp/upfirdn.h"
#include "baseband/engine/dsp_forwarders.h"
#include "baseband/tx/road/conditioning_kernels.h"
#include "baseband/tx/waveform/iq_imbalance.h"
#include "baseband/tx/waveform/tx_distance.h"

namespace {

using ZD::coder::array;

// Both kinds of sample are pairs of parts: the kernels run over all parts.
static_assert(sizeof(creal_T) == 2 * sizeof(double) && sizeof(cint16_T) == 2 * sizeof(std::int16_t));
using ZD::wlan::internal::DividePartsKernel;
using ZD::wlan::internal::PeakSquaredKernel;
using ZD::wlan::internal::PartsToInt16Kernel;

// A test whether a value is not 0 that a not-a-number value passes.
bool notZero(double v) { return !(v == 0.0); }

void addPrefix(ZuvevuriruZedudored* inst, const TxParameters& p, array<creal_T, 2>& W, array<creal_T, 2>& work,
               array<double, 2>& u)
{
    const int n = static_cast<int>(static_cast<double>(static_cast<int>(p.cbw)) * (p.prefixPaddingTime * 1e6));
    const int rows = W.size(0);
    const int cols = W.size(1);
    work.set_size(n + rows, cols);
    if (p.randomPrefixPadding) ZD::b_rand(inst, n, cols, u);
    for (int c = 0; c < cols; ++c) {
        creal_T* out = work.data() + static_cast<std::ptrdiff_t>(c) * (n + rows);
        for (int i = 0; i < n; ++i) {
            if (p.randomPrefixPadding) {
                const double phase = 2.0 * std::numbers::pi * u[i + n * c] - std::numbers::pi;
                out[i] = {1.3 * std::cos(phase), 1.3 * std::sin(phase)};
            } else {
                out[i] = {0.0, 0.0};
            }
        }
        const creal_T* in = W.data() + static_cast<std::ptrdiff_t>(c) * rows;
        for (int i = 0; i < rows; ++i) out[n + i] = in[i];
    }
    std::swap(W, work);
}

void splitChannels(const TxParameters& p, double cutoff, TxConfigurationSet& filter, array<creal_T, 2>& W,
                   TxRoadScratch& s)
{
    if (cutoff != filter.splitFilterCutoff) {
        const double edges[4] = {0.0, 1.005 * cutoff, 1.03 * cutoff, 1.0};
        ZD::firls(filter.splitFilterOrder, edges, filter.splitFilterCoefficients);
        filter.splitFilterCutoff = cutoff;
    }
    const double cbw = static_cast<double>(static_cast<int>(p.cbw));
    frequencyShift(W, cbw, cbw * 0.25, s.lowerShift);
    frequencyShift(W, cbw, -cbw * 0.25, s.upperShift);
    const int rows = W.size(0);
    const int cols = W.size(1);
    s.splitInput.set_size(rows, 2 * cols);
    const std::size_t half = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    std::copy(s.lowerShift.data(), s.lowerShift.data() + half, s.splitInput.data());
    std::copy(s.upperShift.data(), s.upperShift.data() + half, s.splitInput.data() + half);
    ZD::filter(filter.splitFilterCoefficients, s.splitInput, s.work);
    ZD::downsample(s.work, W);
}

// The largest magnitude of W's samples (0 for none); a sample that is not a
// number takes no part.
double peakOf(const array<creal_T, 2>& W)
{
    static PeakSquaredKernel* const peakSquared = ZD::wlan::internal::peakSquaredKernels().best().function;
    return std::sqrt(peakSquared(reinterpret_cast<const double*>(W.data()), W.numel()));
}

// Scales W; with peak normalisation, also writes the 16-bit form of the
// samples into `int16` (when given) and returns whether all of them are
// finite (false otherwise: then nothing is known).
bool scalePower(const TxParameters& p, array<creal_T, 2>& W, array<cint16_T, 2>* int16)
{
    const int n = W.numel();
    creal_T* w = W.data();
    if (!p.normalizePeakPower) {
        for (int i = 0; i < n; ++i) {
            w[i].re *= p.fixedPowerScale;
            w[i].im *= p.fixedPowerScale;
        }
        return false;
    }
    cint16_T* samples16 = nullptr;
    if (int16) {
        int16->set_size(W.size(0), W.size(1));
        samples16 = int16->data();
    }
    return divideByPeak(w, w, n, peakOf(W), samples16);
}

}  // namespace

bool divideByPeak(const creal_T* samples, creal_T* quotients, std::ptrdiff_t n, double peak, cint16_T* int16)
{
    // Dividing a zero part by the peak leaves it as it is, so both parts are
    // divided; a peak of 0 (all samples 0) gives parts that are not numbers,
    // which the repair turns back into 0, as dividing the non-zero parts only would.
    static DividePartsKernel* const divide = ZD::wlan::internal::dividePartsKernels().best().function;
    return divide(reinterpret_cast<const double*>(samples), reinterpret_cast<double*>(quotients), 2 * n, peak,
                  reinterpret_cast<std::int16_t*>(int16));
}

void repairNotANumber(creal_T* w, std::ptrdiff_t n)
{
    auto bad = [](const creal_T& s) { return std::isnan(s.re) || std::isnan(s.im); };
    // One straight pass finds whether there is anything to repair at all.
    bool any = false;
    std::ptrdiff_t i = 0;
#if defined(__SSE2__)
    __m128d unordered = _mm_setzero_pd();
    for (; i < n; ++i) {
        const __m128d v = _mm_loadu_pd(&w[i].re);
        unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(v, v));
    }
    any = _mm_movemask_pd(unordered) != 0;
#endif
    for (; i < n; ++i) any |= (w[i].re != w[i].re) | (w[i].im != w[i].im);
    if (!any) return;
    for (i = 1; i < n; ++i) {
        if (bad(w[i])) w[i] = w[i - 1];
    }
    for (i = 0; i < n && bad(w[i]); ++i) w[i] = {0.0, 0.0};  // the leading run has no predecessor
}

void requireFiniteSamples(const creal_T* w, std::ptrdiff_t n)
{
#if defined(__SSE2__)
    // A straight pass first: x - x is 0 for a finite part and not a number
    // otherwise; only a waveform that fails it is searched for the sample.
    __m128d unordered = _mm_setzero_pd();
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const __m128d v = _mm_loadu_pd(&w[i].re);
        const __m128d d = _mm_sub_pd(v, v);
        unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(d, d));
    }
    if (_mm_movemask_pd(unordered) == 0) return;
#endif
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        if (!std::isfinite(w[i].re) || !std::isfinite(w[i].im)) {
            throw std::invalid_argument("sample " + std::to_string(i) + " of the conditioned waveform is not finite");
        }
    }
}

void frequencyShift(const array<creal_T, 2>& x, double fs, double df, array<creal_T, 2>& y)
{
    const int rows = x.size(0);
    const int cols = x.size(1);
    y.set_size(rows, cols);
    const double step = 2.0 * std::numbers::pi * df / fs;
    for (int r = 0; r < rows; ++r) {
        const double c = std::cos(step * r);
        const double s = std::sin(step * r);
        for (int k = 0; k < cols; ++k) {
            const creal_T v = x[r + rows * k];
            y[r + rows * k] = {v.re * c - v.im * s, v.re * s + v.im * c};
        }
    }
}

bool conditionWaveform(ZuvevuriruZedudored* inst, const TxParameters& p, double splitCutoff,
                       TxConfigurationSet& splitFilter, array<creal_T, 2>& W, TxRoadScratch& scratch,
                       array<cint16_T, 2>* int16, double* peakLeft)
{
    array<creal_T, 2>& work = scratch.work;
    if (notZero(p.txDistance)) {
        simulateTxDistance(inst, W, p.samplingRate, p.resampleRatio, p.txDistance, work);
        std::swap(W, work);
    }
    if (notZero(p.prefixPaddingTime)) addPrefix(inst, p, W, work, scratch.prefixPhases);
    if (p.splitChannels) splitChannels(p, splitCutoff, splitFilter, W, scratch);
    if (notZero(p.txIQAmplitudeImbalance) || notZero(p.txIQPhaseImbalance)) {
        // The parameter is in degrees, the imbalance routine takes radians.
        applyIQImbalance2BasebandSignal(W, p.txIQAmplitudeImbalance, p.txIQPhaseImbalance * std::numbers::pi / 180.0,
                                        work);
        std::swap(W, work);
    }
    double rate = p.samplingRate;
    if (notZero(p.txSFO) || !(p.resampleRatio == 1.0)) {
        rate = p.samplingRate * p.resampleRatio * (p.txSFO / p.samplingRate + 1.0);
        resampleWithCachedFilters(inst, W, rate / p.samplingRate, work);
        std::swap(W, work);
    }
    if (notZero(p.txCFO)) {
        frequencyShift(W, rate, p.txCFO, work);
        std::swap(W, work);
    }
    if (peakLeft && p.normalizePeakPower) {
        *peakLeft = peakOf(W);
        return false;
    }
    if (scalePower(p, W, int16)) return true;  // all finite: nothing to repair
    repairNotANumber(W.data(), W.numel());
    return false;
}

void convertToInt16(const creal_T* w, cint16_T* out, std::ptrdiff_t n)
{
    if (n == 0) return;
    // Both kinds of sample are pairs of parts: one loop over all parts.
    static PartsToInt16Kernel* const convert = ZD::wlan::internal::partsToInt16Kernels().best().function;
    convert(reinterpret_cast<const double*>(w), reinterpret_cast<std::int16_t*>(out), 2 * n);
}

void convertToInt16(const array<creal_T, 2>& W, array<cint16_T, 2>& out)
{
    out.set_size(W.size(0), W.size(1));
    convertToInt16(W.data(), out.data(), W.numel());
}

void convertToSingle(const creal_T* w, creal32_T* out, std::ptrdiff_t n)
{
    for (std::ptrdiff_t i = 0; i < n; ++i) out[i] = {static_cast<float>(w[i].re), static_cast<float>(w[i].im)};
}

void convertToSingle(const array<creal_T, 2>& W, array<creal32_T, 2>& out)
{
    out.set_size(W.size(0), W.size(1));
    convertToSingle(W.data(), out.data(), W.numel());
}
