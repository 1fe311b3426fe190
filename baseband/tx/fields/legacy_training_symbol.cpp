#include "baseband/tx/fields/legacy_training_symbol.h"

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

}  // namespace ZD::wlan::internal
