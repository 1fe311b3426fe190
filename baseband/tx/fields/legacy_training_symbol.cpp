#include "baseband/tx/fields/legacy_training_symbol.h"

#include <algorithm>
#include <cmath>

#include "baseband/tx/data/ofdm_modulate.h"

namespace ZD::wlan::internal {

void modulateCyclicField(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal_T, 3>& mapped,
                         double osf, double gain, int firstSample, int fieldLength, coder::array<creal_T, 2>& y)
{
    const int n = mapped.size(0);
    const int chains = mapped.size(2);
    const int pad = osf > 1.0 ? static_cast<int>(std::floor(static_cast<double>(n) * (osf - 1.0) / 2.0)) : 0;
    const double scale = osf > 1.0 ? osf : 1.0;
    const int m = n + 2 * pad;
    coder::array<creal_T, 3> grid;
    grid.set_size(m, 1, chains);
    for (int p = 0; p < chains; ++p) {
        creal_T* column = grid.data() + static_cast<long long>(p) * m;
        for (int r = 0; r < m; ++r) column[r] = {0.0, 0.0};
        const creal_T* src = mapped.data() + static_cast<long long>(p) * n;
        for (int r = 0; r < n; ++r) column[pad + r] = {src[r].re * scale, src[r].im * scale};
    }
    coder::array<creal_T, 2> symbol;
    wlanOFDMModulate(plans, grid, symbol);
    y.set_size(fieldLength, chains);
    for (int p = 0; p < chains; ++p) {
        const creal_T* x = symbol.data() + static_cast<long long>(p) * m;
        creal_T* out = y.data() + static_cast<long long>(p) * fieldLength;
        for (int i = 0; i < fieldLength; ++i) {
            const creal_T v = x[(firstSample + i) % m];
            out[i] = {v.re * gain, v.im * gain};
        }
    }
}

void sampleCyclicField(const coder::array<creal_T, 3>& mapped, double f, double gain, double firstSample,
                       int fieldLength, coder::array<creal_T, 2>& y)
{
    const int n = mapped.size(0);
    const int chains = mapped.size(2);
    y.set_size(fieldLength, chains);
    std::fill_n(y.data(), y.numel(), creal_T{0.0, 0.0});
    const double edge = f * n / 2.0;
    // Each subcarrier's phasor turns by k / (f n) of a turn from sample to
    // sample; it is set exactly at the start of every run of this many
    // samples and stepped within it.
    constexpr int kRun = 64;
    for (int p = 0; p < chains; ++p) {
        const creal_T* column = mapped.data() + static_cast<long long>(p) * n;
        creal_T* out = y.data() + static_cast<long long>(p) * fieldLength;
        for (int r = 0; r < n; ++r) {
            const int k = r - n / 2;
            const creal_T x = column[r];
            if ((x.re == 0.0 && x.im == 0.0) || std::abs(k) >= edge) continue;
            const double stepTurns = std::fmod(k / f, static_cast<double>(n)) / n;
            const double stepRe = std::cos(2.0 * M_PI * stepTurns);
            const double stepIm = std::sin(2.0 * M_PI * stepTurns);
            for (int i0 = 0; i0 < fieldLength; i0 += kRun) {
                // k t / n turns at the run's first sample, whole turns dropped.
                const double t = firstSample + i0 / f;
                const double turns = std::fmod(static_cast<double>(k) * std::fmod(t, n), static_cast<double>(n)) / n;
                double zr = std::cos(2.0 * M_PI * turns);
                double zi = std::sin(2.0 * M_PI * turns);
                const int end = std::min(i0 + kRun, fieldLength);
                for (int i = i0; i < end; ++i) {
                    out[i].re += x.re * zr - x.im * zi;
                    out[i].im += x.re * zi + x.im * zr;
                    const double nr = zr * stepRe - zi * stepIm;
                    zi = zr * stepIm + zi * stepRe;
                    zr = nr;
                }
            }
        }
        for (int i = 0; i < fieldLength; ++i) out[i] = {out[i].re / n * gain, out[i].im / n * gain};
    }
}

}  // namespace ZD::wlan::internal
