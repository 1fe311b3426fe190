/*
 * Turns equalised symbols into one soft or hard value per coded bit along two routes. The forms
 * without an instance are BPSK only: they keep the input's shape and end in demapBPSK. The forms
 * with an instance check the bit count, stretch the first dimension by it and end in
 * demapConstellation, which borrows the LLR cache held in the instance's receive state. Both
 * routes size the output before taking its data pointer, since sizing may move the storage. The
 * last function works alone and combines a phase rotation with soft BPSK.
 */
#include "baseband/rx/demod/constellation_demap.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <tuple>

#include "baseband/rx/demod/qam_demodulate.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/tx/data/constellation_map.h"

namespace ZD {

namespace wlan::internal {

namespace {

// Lower bound of the noise variance used as a divisor: with a variance of zero, a real part of 1
// gives -4e10 instead of an infinity.
constexpr float kNoiseFloor = 1e-10F;

int checkedBits(double bitsPerSubcarrier)
{
    // The comparison is exact, so 2.5, 0 and NaN all fall through to the exception. A returned
    // value is at most 12, which keeps 1 << bits within 4096.
    for (const int b : {1, 2, 4, 6, 8, 10, 12}) {
        if (bitsPerSubcarrier == b) return b;
    }
    throw std::invalid_argument("demapper: " + std::to_string(bitsPerSubcarrier) + " bits per subcarrier");
}

}  // namespace

// Compares at most four characters and stops at the first mismatch, so a shorter terminated text
// is not read past its terminator. Text after the fourth letter is ignored: "softer" counts as
// soft.
bool isSoftDecision(const char* text)
{
    static constexpr char kWord[] = "soft";
    for (int i = 0; i < 4; ++i) {
        // The top bit is dropped before comparing, so the byte 0xF3 reads as 0x73, an 's'.
        char c = static_cast<char>(text[i] & 0x7F);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kWord[i]) return false;
    }
    return true;
}

void demapBPSK(const creal32_T* symbols, int count, float noiseVar, bool soft, float* out)
{
    // The comparison inside std::max is false for NaN, so a NaN variance is kept and reaches the
    // soft values; zero and negative variances are lifted to the floor.
    const float n0 = std::max(noiseVar, kNoiseFloor);
    for (int i = 0; i < count; ++i) {
        // The imaginary part is ignored. With re = 0.5 and n0 = 0.1 the soft value is -20,
        // negative for bit 1. In hard mode a real part of exactly 0, or NaN, gives 0.
        out[i] = soft ? -4.0F * symbols[i].re / n0 : (symbols[i].re > 0.0F ? 1.0F : 0.0F);
    }
}

std::span<const double> symbolOrderOf(int bitsPerSubcarrier) { return qamLabelTable(bitsPerSubcarrier); }

// The caller must provide symbols.size() times the bit count elements in `out`. One bit per
// subcarrier takes the BPSK path and leaves the cache untouched.
void demapConstellation(comm::internal::qam::ApproxLlrCache& cache, std::span<const creal32_T> symbols,
                        double bitsPerSubcarrier, bool soft, float noiseVar, std::span<float> out)
{
    const int bits = checkedBits(bitsPerSubcarrier);
    if (bits == 1) {
        demapBPSK(symbols.data(), static_cast<int>(symbols.size()), noiseVar, soft, out.data());
        return;
    }
    using comm::internal::qam::DemapMode;
    // The modulation order is the number of points, so 6 bits give 64. Hard decisions get the
    // fixed floor as their variance, which keeps the caller's noiseVar, even a NaN, out of them.
    comm::internal::qam::demapSymbols(cache, symbols, static_cast<double>(1 << bits), symbolOrderOf(bits),
                                      soft ? DemapMode::ApproxLlr : DemapMode::HardBits,
                                      std::max(soft ? noiseVar : 0.0F, kNoiseFloor), out);
}

}  // namespace wlan::internal

namespace {

template <int N>
void demapBPSKArray(const coder::array<creal32_T, N>& symbols, float noiseVar, bool soft, coder::array<float, N>& out)
{
    std::array<int, N> dims{};
    for (int d = 0; d < N; ++d) dims[static_cast<std::size_t>(d)] = symbols.size(d);
    // std::apply spreads the N extents into the N separate arguments that set_size takes, so one
    // template serves every rank.
    std::apply([&out](auto... e) { out.set_size(e...); }, dims);
    wlan::internal::demapBPSK(symbols.data(), symbols.numel(), noiseVar, soft, out.data());
}

template <int N>
void demapArray(ZuvevuriruZedudored* instance, const coder::array<creal32_T, N>& symbols, float noiseVar,
                double bitsPerSubcarrier, bool soft, coder::array<float, N>& out)
{
    std::array<int, N> dims{};
    for (int d = 0; d < N; ++d) dims[static_cast<std::size_t>(d)] = symbols.size(d);
    // Checked before `out` is resized, so a refused bit count leaves the output as it was.
    const int bits = wlan::internal::checkedBits(bitsPerSubcarrier);
    // 48 x 3 symbols at 6 bits become 288 x 3 values. An empty input keeps its extents unscaled:
    // 48 x 0 stays 48 x 0.
    if (symbols.numel() > 0) dims[0] *= bits;
    std::apply([&out](auto... e) { out.set_size(e...); }, dims);
    wlan::internal::demapConstellation(rxDemodState(instance).approxLlr,
                                       {symbols.data(), static_cast<std::size_t>(symbols.numel())}, bitsPerSubcarrier,
                                       soft, noiseVar, {out.data(), static_cast<std::size_t>(out.numel())});
}

}  // namespace

void wlanConstellationDemap(const coder::array<creal32_T, 1>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 1>& out)
{
    demapBPSKArray(symbols, noiseVar, wlan::internal::isSoftDecision(decision), out);
}

void wlanConstellationDemap(const coder::array<creal32_T, 2>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 2>& out)
{
    demapBPSKArray(symbols, noiseVar, wlan::internal::isSoftDecision(decision), out);
}

void wlanConstellationDemap(coder::array<creal32_T, 3>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 3>& out)
{
    // exp(-j pi / 2) in single precision.
    constexpr float c = 6.123234e-17F;
    // Multiplies by c - j: the point j becomes 1 + jc, which puts QBPSK on the real axis that
    // demapBPSK reads. Both parts are computed before `v` is overwritten, as each needs the old
    // pair. The caller's array stays rotated, so a second call on it would turn it by another 90
    // degrees.
    for (creal32_T& v : symbols) {
        const float re = v.re * c + v.im;
        const float im = v.im * c - v.re;
        v = {re, im};
    }
    demapBPSKArray(symbols, noiseVar, wlan::internal::isSoftDecision(decision), out);
}

void b_wlanConstellationDemap(const coder::array<creal32_T, 3>& symbols, float noiseVar, const char* decision,
                              coder::array<float, 3>& out)
{
    demapBPSKArray(symbols, noiseVar, wlan::internal::isSoftDecision(decision), out);
}

void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 1>& symbols,
                            float noiseVar, double bitsPerSubcarrier, const char* decision,
                            coder::array<float, 1>& out)
{
    demapArray(instance, symbols, noiseVar, bitsPerSubcarrier, wlan::internal::isSoftDecision(decision), out);
}

void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                            float noiseVar, double bitsPerSubcarrier, coder::array<float, 2>& out)
{
    demapArray(instance, symbols, noiseVar, bitsPerSubcarrier, true, out);
}

void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                            float noiseVar, double bitsPerSubcarrier, const char* decision,
                            coder::array<float, 2>& out)
{
    demapArray(instance, symbols, noiseVar, bitsPerSubcarrier, wlan::internal::isSoftDecision(decision), out);
}

void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                            float noiseVar, double bitsPerSubcarrier, const char* decision,
                            coder::array<float, 3>& out)
{
    demapArray(instance, symbols, noiseVar, bitsPerSubcarrier, wlan::internal::isSoftDecision(decision), out);
}

void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 4>& symbols,
                            float noiseVar, double bitsPerSubcarrier, const char* decision,
                            coder::array<float, 4>& out)
{
    demapArray(instance, symbols, noiseVar, bitsPerSubcarrier, wlan::internal::isSoftDecision(decision), out);
}

}  // namespace ZD

// Needs at least four phasors, one for each output column.
void binary_expand_op_153(coder::array<float, 3>& out, const coder::array<creal32_T, 3>& symbols,
                          const coder::array<creal_T, 1>& phasors, float noiseVar)
{
    const int rows = symbols.size(0), d2 = symbols.size(1), pages = symbols.size(2);
    out.set_size(rows, 4, pages);
    for (int t = 0; t < pages; ++t) {
        for (int j = 0; j < 4; ++j) {
            const auto pr = static_cast<float>(phasors[j].re), pi = static_cast<float>(phasors[j].im);
            // With four symbol columns each phasor meets its own column; otherwise the first
            // column is reused for all four.
            const int k = d2 == 4 ? j : 0;
            for (int m = 0; m < rows; ++m) {
                const creal32_T y = symbols[m + rows * (k + d2 * t)];
                // Only the real part of phasor times symbol is formed, as BPSK needs no more.
                // Phasor -j and y = 0.5j give 0.5, hence -2 / noiseVar.
                out[m + rows * (j + 4 * t)] = -4.0F * (pr * y.re - pi * y.im) / noiseVar;
            }
        }
    }
}
