#include "baseband/rx/frontend/ofdm_demodulate.h"

#include <algorithm>
#include <cmath>

#include "baseband/dsp/fft.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/complex_division.h"

namespace ZD {

namespace {

using coder::internal::fft::fftw::FftPlanState;

FftPlanState& plansOf(ZuvevuriruZedudored* instance) { return *instance->getStackData()->pd; }

// Gathers symbol s of column group r from linear position r stride + s (N + L).
// The window starts o samples into the symbol and is rotated so that position
// L (the first after the prefix) comes first: positions L .. o + N - 1, then
// o .. L - 1.
// `count` samples from linear position `at` on; those at or past `available`
// read as zero.
void copyRun(const creal32_T* samples, long long available, long long at, int count, creal32_T* out)
{
    const long long inside = std::clamp(available - at, 0LL, static_cast<long long>(count));
    if (inside > 0) std::copy(samples + at, samples + at + inside, out);
    std::fill(out + inside, out + count, creal32_T{0.0F, 0.0F});
}

void gatherSymbols(const coder::array<creal32_T, 2>& samples, int n, int l, int o, int symbols, int groups,
                   long long groupStride, coder::array<creal32_T, 3>& block)
{
    block.set_size(n, symbols, groups);
    const long long available = samples.numel();
    const int head = std::min(std::max(o + n - l, 0), n);
    for (int r = 0; r < groups; ++r) {
        for (int s = 0; s < symbols; ++s) {
            const long long start = r * groupStride + static_cast<long long>(s) * (n + l);
            creal32_T* out = block.data() + static_cast<std::size_t>(r * symbols + s) * n;
            copyRun(samples.data(), available, start + l, head, out);
            copyRun(samples.data(), available, start + o, n - head, out + head);
        }
    }
}

// The forward transform of every window, its bins in the transform's order.
void transform(FftPlanState& plans, const coder::array<creal32_T, 3>& block, coder::array<creal32_T, 3>& out)
{
    if (block.numel() == 0) {
        out.set_size(block.size(0), block.size(1), block.size(2));
        std::fill(out.begin(), out.end(), creal32_T{0.0F, 0.0F});
        return;
    }
    fft(plans, block, out);
}

// The transformed bins of every window of the block centred (an empty block
// has none).
void centre(const coder::array<creal32_T, 3>& block, coder::array<creal32_T, 3>& out)
{
    if (block.numel() != 0) fftshift(out);
}

void transformAndCentre(FftPlanState& plans, const coder::array<creal32_T, 3>& block,
                        coder::array<creal32_T, 3>& out)
{
    transform(plans, block, out);
    centre(block, out);
}

}  // namespace

namespace comm::internal::ofdm {

void demodulate(FftPlanState& plans, const coder::array<creal32_T, 2>& samples, double numAntennas,
                double fftLength, double numSymbols, double samplingOffset, double cpLength,
                coder::array<creal32_T, 3>& out)
{
    const int n = static_cast<int>(std::round(fftLength));
    const int o = static_cast<int>(std::round(samplingOffset));
    const int l = static_cast<int>(std::round(cpLength));
    const int symbols = static_cast<int>(numSymbols);
    coder::array<creal32_T, 3>& block = plans.workspace.symbolWindows;
    gatherSymbols(samples, n, l, o, symbols, static_cast<int>(numAntennas),
                  static_cast<long long>(symbols) * (n + l), block);
    transformAndCentre(plans, block, out);
}

void demodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double numAntennas,
                double fftLength, double numSymbols, double samplingOffset, double cpLength,
                coder::array<creal32_T, 3>& out)
{
    demodulate(plansOf(instance), samples, numAntennas, fftLength, numSymbols, samplingOffset, cpLength, out);
}

void demodulateInTransformOrder(FftPlanState& plans, const coder::array<creal32_T, 2>& samples, double numColumns,
                                double fftLength, double samplingOffset, double cpLength,
                                coder::array<creal32_T, 3>& window, coder::array<creal32_T, 3>& out)
{
    // One symbol per column is the general form with one symbol per group.
    const int n = static_cast<int>(std::round(fftLength));
    const int l = static_cast<int>(std::round(cpLength));
    gatherSymbols(samples, n, l, static_cast<int>(std::round(samplingOffset)), 1, static_cast<int>(numColumns), n + l,
                  window);
    transform(plans, window, out);
}

void demodulate(FftPlanState& plans, const coder::array<creal32_T, 2>& samples, double numColumns, double fftLength,
                double samplingOffset, double cpLength, coder::array<creal32_T, 3>& window,
                coder::array<creal32_T, 3>& out)
{
    demodulateInTransformOrder(plans, samples, numColumns, fftLength, samplingOffset, cpLength, window, out);
    centre(window, out);
}

void demodulate(FftPlanState& plans, const coder::array<creal32_T, 2>& samples, double numColumns, double fftLength,
                double samplingOffset, double cpLength, coder::array<creal32_T, 3>& out)
{
    coder::array<creal32_T, 3> window;
    demodulate(plans, samples, numColumns, fftLength, samplingOffset, cpLength, window, out);
}

void demodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double numColumns,
                double fftLength, double samplingOffset, double cpLength, coder::array<creal32_T, 3>& out)
{
    demodulate(plansOf(instance), samples, numColumns, fftLength, samplingOffset, cpLength, out);
}

}  // namespace comm::internal::ofdm

namespace wlan::internal {

void ofdmDemodulate(FftPlanState& plans, const coder::array<creal32_T, 2>& samples, double fftLength,
                    double cpLength, double numTones, const coder::array<double, 1>& toneIndices,
                    coder::array<creal32_T, 3>& out)
{
    const int rows = samples.size(0);
    const int cols = samples.size(1);
    if (rows == 0) {
        out.set_size(static_cast<int>(numTones), 0, cols);
        return;
    }
    const int symbolLength = static_cast<int>(fftLength + cpLength);
    const int symbols = symbolLength > 0 ? rows / symbolLength : 0;
    // The whole symbols of each antenna's column, read in place: the trailing
    // partial symbol is never reached.
    const int n = static_cast<int>(std::round(fftLength));
    const int l = static_cast<int>(std::round(cpLength));
    coder::array<creal32_T, 3>& windows = plans.workspace.symbolWindows;
    coder::array<creal32_T, 3>& bins = plans.workspace.symbolBins;
    gatherSymbols(samples, n, l, static_cast<int>(std::round(0.75 * cpLength)), symbols, cols, rows,
                  windows);
    transformAndCentre(plans, windows, bins);
    const int tones = toneIndices.size(0);
    out.set_size(tones, symbols, cols);
    const auto g = static_cast<float>(std::sqrt(numTones));
    const creal32_T divisor{static_cast<float>(fftLength), 0.0F};
    for (int r = 0; r < cols; ++r) {
        for (int s = 0; s < symbols; ++s) {
            const creal32_T* z = bins.data() + static_cast<std::size_t>(r * symbols + s) * n;
            creal32_T* y = out.data() + static_cast<std::size_t>(r * symbols + s) * tones;
            for (int k = 0; k < tones; ++k) {
                const creal32_T v = z[static_cast<int>(toneIndices[k]) - 1];
                y[k] = detail::divide(creal32_T{g * v.re, g * v.im}, divisor);
            }
        }
    }
}

void ofdmDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double fftLength,
                    double cpLength, double numTones, const coder::array<double, 1>& toneIndices,
                    coder::array<creal32_T, 3>& out)
{
    ofdmDemodulate(plansOf(instance), samples, fftLength, cpLength, numTones, toneIndices, out);
}

void ofdmDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double fftLength,
                    const double* cpLength, double numTones, const coder::array<double, 1>& toneIndices,
                    coder::array<creal32_T, 3>& out)
{
    ofdmDemodulate(plansOf(instance), samples, fftLength, *cpLength, numTones, toneIndices, out);
}

}  // namespace wlan::internal

}  // namespace ZD
