#include "baseband/rx/equalise/mimo_channel_estimate.h"

#include <cmath>

#include "baseband/config/parameters/training_sequences.h"

namespace ZD::wlan::internal {

creal32_T divideByReal(creal32_T value, float d)
{
    if (value.im == 0.0f) return {value.re / d, 0.0f};
    if (value.re == 0.0f) return {0.0f, value.im / d};
    return {value.re / d, value.im / d};
}

void mimoChannelEstimate(const coder::array<creal32_T, 3>& demod, const coder::array<double, 1>& ltf,
                         double numSTS, coder::array<creal32_T, 3>& estimate)
{
    const int nst = demod.size(0);
    const int nltf = demod.size(1);
    const int nr = demod.size(2);
    const int streams = numSTS >= 1.0 ? static_cast<int>(numSTS) : 0;
    estimate.set_size(nst, streams, nr);
    if (estimate.numel() == 0) return;
    coder::array<creal_T, 2> p;
    mappingMatrix(nltf, p);
    const int order = p.size(0);
    const bool perTone = ltf.size(0) == nst;
    for (int r = 0; r < nr; ++r) {
        for (int s = 0; s < streams; ++s) {
            for (int k = 0; k < nst; ++k) {
                creal32_T acc{0.0f, 0.0f};
                for (int l = 0; l < nltf; ++l) {
                    const creal_T pe = p[s + order * l];
                    const creal32_T d{static_cast<float>(pe.re), static_cast<float>(-pe.im)};
                    const creal32_T y = demod[k + nst * (l + nltf * r)];
                    acc.re += y.re * d.re - y.im * d.im;
                    acc.im += y.re * d.im + y.im * d.re;
                }
                const float den = static_cast<float>(nltf * ltf[perTone ? k : 0]);
                estimate[k + nst * (s + streams * r)] = divideByReal(acc, den);
            }
        }
    }
}

void cyclicShiftChannelEstimate(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& cyclicShift,
                                double fftLength, const coder::array<double, 1>& subcarriers,
                                coder::array<creal32_T, 3>& out)
{
    const int nst = in.size(0);
    const int streams = in.size(1);
    const int nr = in.size(2);
    out.set_size(nst, streams, nr);
    const bool perTone = subcarriers.size(0) == nst;
    for (int s = 0; s < streams; ++s) {
        const double c = cyclicShift[s];
        for (int j = 0; j < nst; ++j) {
            const double theta = (subcarriers[perTone ? j : 0] * (-2.0 * M_PI * c)) / fftLength;
            const float fr = static_cast<float>(std::cos(theta));
            const float fi = static_cast<float>(std::sin(theta));
            for (int r = 0; r < nr; ++r) {
                const creal32_T v = in[j + nst * (s + streams * r)];
                out[j + nst * (s + streams * r)] = {v.re * fr - v.im * fi, v.re * fi + v.im * fr};
            }
        }
    }
}

}  // namespace ZD::wlan::internal
