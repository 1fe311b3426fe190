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

void demappingMatrix(const coder::array<creal_T, 2>& p, int symbols, int streams, coder::array<creal_T, 2>& d)
{
    d.set_size(symbols, streams);
    for (int s = 0; s < streams; ++s) {
        for (int l = 0; l < symbols; ++l) {
            const creal_T v = p[s + p.size(0) * l];
            d[l + symbols * s] = {v.re, -v.im};
        }
    }
}

void demappingDenominators(const coder::array<double, 1>& ltf, const coder::array<double, 1>* indices, int symbols,
                           coder::array<double, 1>& den)
{
    const int n = indices != nullptr ? indices->size(0) : ltf.size(0);
    den.set_size(n);
    for (int k = 0; k < n; ++k) {
        const double value = indices != nullptr ? ltf[static_cast<int>((*indices)[k]) - 1] : ltf[k];
        den[k] = symbols * value;
    }
}

void demapColumn(const coder::array<creal32_T, 3>& demod, int antenna, int firstSymbol,
                 const coder::array<creal_T, 2>& d, int dColumn, const coder::array<double, 1>& den, int column,
                 coder::array<creal32_T, 3>& estimate)
{
    const int nst = demod.size(0), nsym = demod.size(1);
    const int rows = estimate.size(0), columns = estimate.size(1);
    const int symbols = d.size(0);
    for (int k = 0; k < rows; ++k) {
        const int row = nst == 1 ? 0 : k;
        creal32_T acc{0.0f, 0.0f};
        for (int l = 0; l < symbols; ++l) {
            const creal_T w = d[l + symbols * dColumn];
            const float wr = static_cast<float>(w.re), wi = static_cast<float>(w.im);
            const creal32_T y = demod[row + nst * (firstSymbol + l + nsym * antenna)];
            acc.re += y.re * wr - y.im * wi;
            acc.im += y.re * wi + y.im * wr;
        }
        const float divisor = static_cast<float>(den[den.size(0) == 1 ? 0 : (nst == 1 ? 0 : k)]);
        estimate[k + rows * (column + columns * antenna)] = divideByReal(acc, divisor);
    }
}

void mimoChannelEstimate(const coder::array<creal32_T, 3>& demod, const coder::array<double, 1>& ltf,
                         double numSTS, coder::array<creal32_T, 3>& estimate)
{
    MimoEstimateWork w;
    mimoChannelEstimate(w, demod, ltf, numSTS, estimate);
}

void mimoChannelEstimate(MimoEstimateWork& w, const coder::array<creal32_T, 3>& demod,
                         const coder::array<double, 1>& ltf, double numSTS, coder::array<creal32_T, 3>& estimate)
{
    const int nst = demod.size(0);
    const int nltf = demod.size(1);
    const int nr = demod.size(2);
    const int streams = numSTS >= 1.0 ? static_cast<int>(numSTS) : 0;
    estimate.set_size(nst, streams, nr);
    if (estimate.numel() == 0) return;
    mappingMatrix(nltf, w.p);
    demappingMatrix(w.p, nltf, streams, w.d);
    demappingDenominators(ltf, nullptr, nltf, w.den);
    for (int r = 0; r < nr; ++r) {
        for (int s = 0; s < streams; ++s) demapColumn(demod, r, 0, w.d, s, w.den, s, estimate);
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

namespace ZD {

void binary_expand_op_130(coder::array<creal32_T, 3>& estimate, int stream, int antenna,
                          const coder::array<creal32_T, 3>& demod, int lastSymbol, const coder::array<creal_T, 2>& d,
                          const coder::array<double, 1>& den)
{
    coder::array<creal_T, 2> used;
    used.set_size(lastSymbol + 1, d.size(1));
    for (int s = 0; s < d.size(1); ++s) {
        for (int l = 0; l <= lastSymbol; ++l) used[l + (lastSymbol + 1) * s] = d[l + d.size(0) * s];
    }
    wlan::internal::demapColumn(demod, antenna, 0, used, stream, den, stream, estimate);
}

}  // namespace ZD
