#include "baseband/rx/equalise/mimo_channel_estimate.h"

#include <cmath>
#include <cstring>

#include "baseband/config/parameters/training_sequences.h"

namespace ZD::wlan::internal {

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

namespace {

// exp(-i 2 pi k c / N) in single precision, k the subcarrier.
creal32_T shiftFactor(double subcarrier, double c, double fftLength)
{
    const double theta = (subcarrier * (-2.0 * M_PI * c)) / fftLength;
    return {static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta))};
}

// Tone j of stream s of every antenna times f(s, j).
template <class Factor>
void applyShift(const coder::array<creal32_T, 3>& in, coder::array<creal32_T, 3>& out, Factor f)
{
    const int nst = in.size(0);
    const int streams = in.size(1);
    const int nr = in.size(2);
    out.set_size(nst, streams, nr);
    for (int s = 0; s < streams; ++s) {
        for (int j = 0; j < nst; ++j) {
            const creal32_T factor = f(s, j);
            const float fr = factor.re, fi = factor.im;
            for (int r = 0; r < nr; ++r) {
                const creal32_T v = in[j + nst * (s + streams * r)];
                out[j + nst * (s + streams * r)] = {v.re * fr - v.im * fi, v.re * fi + v.im * fr};
            }
        }
    }
}

template <class T>
bool sameBits(const std::vector<T>& a, const T* b, std::size_t n)
{
    return a.size() == n && (n == 0 || std::memcmp(a.data(), b, n * sizeof(T)) == 0);
}

}  // namespace

void cyclicShiftChannelEstimate(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& cyclicShift,
                                double fftLength, const coder::array<double, 1>& subcarriers,
                                coder::array<creal32_T, 3>& out)
{
    const int nst = in.size(0);
    const bool perTone = subcarriers.size(0) == nst;
    applyShift(in, out, [&](int s, int j) { return shiftFactor(subcarriers[perTone ? j : 0], cyclicShift[s], fftLength); });
}

void cyclicShiftChannelEstimate(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& cyclicShift,
                                double fftLength, const coder::array<double, 1>& subcarriers,
                                coder::array<creal32_T, 3>& out, CyclicShiftFactors& kept)
{
    const int nst = in.size(0);
    const int streams = in.size(1);
    const bool perTone = subcarriers.size(0) == nst;
    // Only the shifts and subcarriers the factors read are compared.
    const std::size_t usedSubcarriers = nst == 0 ? 0 : (perTone ? static_cast<std::size_t>(nst) : 1);
    const bool same = kept.made && kept.tones == nst && std::memcmp(&kept.fftLength, &fftLength, sizeof fftLength) == 0 &&
                      sameBits(kept.shifts, cyclicShift.data(), static_cast<std::size_t>(streams)) &&
                      sameBits(kept.subcarriers, subcarriers.data(), usedSubcarriers);
    if (!same) {
        kept.made = false;
        kept.fftLength = fftLength;
        kept.tones = nst;
        kept.shifts.assign(cyclicShift.data(), cyclicShift.data() + streams);
        kept.subcarriers.assign(subcarriers.data(), subcarriers.data() + usedSubcarriers);
        kept.values.resize(static_cast<std::size_t>(nst) * static_cast<std::size_t>(streams));
        for (int s = 0; s < streams; ++s) {
            for (int j = 0; j < nst; ++j) {
                kept.values[static_cast<std::size_t>(j + nst * s)] =
                    shiftFactor(subcarriers[perTone ? j : 0], cyclicShift[s], fftLength);
            }
        }
        kept.made = true;
    }
    applyShift(in, out, [&](int s, int j) { return kept.values[static_cast<std::size_t>(j + nst * s)]; });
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
