#include "baseband/rx/signalling/sig_symbol_tools.h"

#include <algorithm>
#include <cmath>

namespace ZD {

namespace wlan::internal {

namespace {

void estimatePhases(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& estimate,
                    const coder::array<double, 2>& reference, float* phases)
{
    const int np = pilots.size(0), nsym = pilots.size(1), nr = pilots.size(2);
    const int refColumns = reference.size(1);
    for (int s = 0; s < nsym; ++s) {
        float re = 0.0f, im = 0.0f;
        for (int r = 0; r < nr; ++r) {
            for (int p = 0; p < np; ++p) {
                const float ref = static_cast<float>(reference[p + np * (refColumns == 1 ? 0 : s)]);
                const creal32_T h = estimate[p + estimate.size(0) * r];
                const creal32_T e{h.re * ref, h.im * ref};
                const creal32_T y = pilots[p + np * (s + nsym * r)];
                re += y.re * e.re + y.im * e.im;
                im += y.im * e.re - y.re * e.im;
            }
        }
        phases[s] = std::atan2(im, re);
    }
}

void merge(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
           double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols, coder::array<creal32_T, 3>& mergedEstimate)
{
    const int n = std::max(1, static_cast<int>(numSubchannels));
    auto regroup = [n](const coder::array<creal32_T, 3>& in, coder::array<creal32_T, 3>& out) {
        const int tones = in.size(0) / n, cols = in.size(1), pages = in.size(2);
        out.set_size(tones, cols, pages * n);
        for (int a = 0; a < pages; ++a) {
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < cols; ++c) {
                    for (int k = 0; k < tones; ++k) {
                        out[k + tones * (c + cols * (a + pages * i))] = in[k + tones * i + in.size(0) * (c + cols * a)];
                    }
                }
            }
        }
    };
    regroup(symbols, mergedSymbols);
    regroup(estimate, mergedEstimate);
}

}  // namespace

void c_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& estimate,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases)
{
    phases.set_size(1, pilots.size(1));
    estimatePhases(pilots, estimate, reference, phases.data());
}

void d_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& estimate,
                                const coder::array<double, 2>& reference, float phases[2])
{
    estimatePhases(pilots, estimate, reference, phases);
}

void commonPhaseErrorCorrect(const coder::array<creal32_T, 3>& symbols, const coder::array<float, 2>& phases,
                             coder::array<creal32_T, 3>& out)
{
    const int tones = symbols.size(0), nsym = symbols.size(1), nr = symbols.size(2);
    out.set_size(tones, nsym, nr);
    for (int s = 0; s < nsym; ++s) {
        const float c = std::cos(phases[s]), d = -std::sin(phases[s]);
        for (int r = 0; r < nr; ++r) {
            for (int k = 0; k < tones; ++k) {
                const creal32_T v = symbols[k + tones * (s + nsym * r)];
                out[k + tones * (s + nsym * r)] = {v.re * c - v.im * d, v.re * d + v.im * c};
            }
        }
    }
}

void mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                      double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                      coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, numSubchannels, mergedSymbols, mergedEstimate);
}
void b_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, numSubchannels, mergedSymbols, mergedEstimate);
}
void c_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, numSubchannels, mergedSymbols, mergedEstimate);
}
void d_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, numSubchannels, mergedSymbols, mergedEstimate);
}

void pickRows(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& positions,
              coder::array<creal32_T, 3>& out)
{
    const int rows = positions.size(0), columns = in.size(1) * in.size(2);
    out.set_size(rows, in.size(1), in.size(2));
    for (int c = 0; c < columns; ++c) {
        for (int i = 0; i < rows; ++i) out[i + rows * c] = in[static_cast<int>(positions[i]) - 1 + in.size(0) * c];
    }
}

double bitField(const signed char* bits, int first, int count)
{
    double v = 0.0;
    for (int k = 0; k < count; ++k) v += bits[first + k] * std::ldexp(1.0, k);
    return v;
}

bool isSoftDecision(const char* text)
{
    static constexpr char kWord[] = "soft";
    for (int i = 0; i < 4; ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != kWord[i]) return false;
    }
    return true;
}

void demapBPSK(const creal32_T* symbols, int count, float noiseVar, bool soft, float* out)
{
    const float n0 = std::max(noiseVar, 1e-10f);
    for (int i = 0; i < count; ++i) {
        out[i] = soft ? -4.0f * symbols[i].re / n0 : (symbols[i].re > 0.0f ? 1.0f : 0.0f);
    }
}

}  // namespace wlan::internal

void wlanConstellationDemap(const coder::array<creal32_T, 1>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 1>& out)
{
    out.set_size(symbols.size(0));
    wlan::internal::demapBPSK(symbols.data(), symbols.numel(), noiseVar, wlan::internal::isSoftDecision(decision),
                              out.data());
}

void wlanConstellationDemap(coder::array<creal32_T, 3>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 3>& out)
{
    for (creal32_T& v : symbols) v = {v.im, -v.re};
    out.set_size(symbols.size(0), symbols.size(1), symbols.size(2));
    wlan::internal::demapBPSK(symbols.data(), symbols.numel(), noiseVar, wlan::internal::isSoftDecision(decision),
                              out.data());
}

void b_wlanConstellationDemap(const coder::array<creal32_T, 3>& symbols, float noiseVar, const char* decision,
                              coder::array<float, 3>& out)
{
    out.set_size(symbols.size(0), symbols.size(1), symbols.size(2));
    wlan::internal::demapBPSK(symbols.data(), symbols.numel(), noiseVar, wlan::internal::isSoftDecision(decision),
                              out.data());
}

}  // namespace ZD

float calculateEVM(ZuvevuriruZedudored*, const coder::array<creal32_T, 1>& symbols, double)
{
    double sum = 0.0;
    for (const creal32_T& v : symbols) {
        const double ref = v.re > 0.0f ? 1.0 : -1.0;
        sum += (v.re - ref) * (v.re - ref) + static_cast<double>(v.im) * v.im;
    }
    const double rms = std::sqrt(sum / std::max(1, symbols.numel()));
    return static_cast<float>(20.0 * std::log10(rms));
}
