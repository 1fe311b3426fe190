/*
 * Demaps equalised symbols to labels, hard bits or soft values. The array forms read the mode,
 * size the output and pass flat spans to demapSymbols, which gets the tables of the order from the
 * engine's cache and chooses the path. Hard modes scale to the odd-integer grid, decide a point
 * index and translate it to a label; approximate LLRs of even bit counts go to the table method;
 * the other soft cases search or sum over the points that have each bit 0 or 1.
 */
#include "baseband/rx/demod/qam_demodulate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>

#include "baseband/numeric/shape_helpers.h"
#include "baseband/rx/demod/rx_demod_state.h"

namespace ZD::comm::internal::qam {

namespace {

// The smallest squared distance from y to the listed points (1-based),
// NaN distances ignored unless all are NaN.
float nearest(const SoftDemodTables& t, const int* set, int count, creal32_T y)
{
    // Starting from NaN lets the first valid distance in through the isnan branch, as no
    // comparison with NaN is true. An empty list returns NaN.
    float best = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < count; ++i) {
        const float d = squaredDistance(y, t.constellation[set[i] - 1]);
        if (d < best || (std::isnan(best) && !std::isnan(d))) best = d;
    }
    return best;
}

// Sum of exp(-|c - y|^2 / v) over the listed points, in blocks of 1024.
float likelihood(const SoftDemodTables& t, const int* set, int count, creal32_T y, float noiseVar)
{
    float total = 0.0F;
    for (int start = 0; start < count; start += 1024) {
        float block = 0.0F;
        for (int i = start; i < std::min(count, start + 1024); ++i) {
            block += std::exp(-squaredDistance(y, t.constellation[set[i] - 1]) / noiseVar);
        }
        // The block sums fix the order of the float additions; another grouping can change the
        // rounding of the result.
        total += block;
    }
    return total;
}

// The point index a scaled symbol is decided to.
int decide(const SoftDemodTables* searched, creal32_T y, int M, int nBits, float side)
{
    if (nBits % 2 == 0) {
        // The grid levels run from -top to top in steps of 2, so (top + y) / 2 is a level index
        // from 0 to top. For M = 16 and y = (1.2, -2.7), top is 3, i = 2 and q = 0, and the result
        // is 4 * 2 + (3 - 0) = 11: columns run left to right, rows from the top down.
        const float top = side - 1.0F;
        float i = b_round((top + y.re) / 2.0F);
        float q = b_round((top + y.im) / 2.0F);
        // Written as a negated comparison so that NaN becomes index 0 and never reaches the
        // conversion to int.
        i = !(i >= 0.0F) ? 0.0F : (i > top ? top : i);
        q = !(q >= 0.0F) ? 0.0F : (q > top ? top : q);
        return static_cast<int>(side * i + (top - q));
    }
    if (M == 2) return y.re > 5.9604645e-8F ? 1 : 0;
    // Odd orders: the nearest point, compared on the unit-power grid.
    const auto unit = static_cast<float>(1.0 / std::sqrt(constellationPower(M, nBits)));
    // Undoes the scaling of demapSymbols, since the table holds points at unit power. Equal
    // distances keep the lower index, and a symbol whose distances are all NaN is decided as point
    // 0.
    const creal32_T u{y.re * unit, y.im * unit};
    int best = 0;
    float bestDistance = std::numeric_limits<float>::quiet_NaN();
    for (int k = 0; k < M; ++k) {
        const float d = squaredDistance(u, searched->constellation[k]);
        if (d < bestDistance || (std::isnan(bestDistance) && !std::isnan(d))) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

template <int N>
void demodulateArray(ZuvevuriruZedudored* instance, coder::array<creal32_T, N>& symbols, double M,
                     const coder::array<double, 1>& symbolOrder, const coder::array<char, 2>& modeText,
                     float noiseVar, coder::array<float, N>& out)
{
    const DemapMode mode = demapMode(modeText);
    const int nBits = bitsOfOrder(M);
    std::array<int, N> dims{};
    for (int d = 0; d < N; ++d) dims[static_cast<std::size_t>(d)] = symbols.size(d);
    // Only the first dimension grows: 52 x 4 x 2 symbols with 6 bits each give 312 x 4 x 2 values.
    if (mode != DemapMode::Labels) dims[0] *= nBits;
    std::apply([&out](auto... e) { out.set_size(e...); }, dims);
    demapSymbols(rxDemodState(instance).approxLlr, {symbols.data(), static_cast<std::size_t>(symbols.numel())}, M,
                 {symbolOrder.data(), static_cast<std::size_t>(symbolOrder.numel())}, mode, noiseVar,
                 {out.data(), static_cast<std::size_t>(out.numel())});
    // Must come after demapSymbols, which applies the same scale itself; scaling the array first
    // would apply it twice.
    if (mode == DemapMode::Labels || mode == DemapMode::HardBits) {
        const auto scale = static_cast<float>(std::sqrt(constellationPower(M, nBits)));
        for (creal32_T& v : symbols) v = {v.re * scale, v.im * scale};
    }
}

}  // namespace

DemapMode demapMode(const coder::array<char, 2>& text)
{
    if (text.numel() == 0) return DemapMode::ApproxLlr;
    char c = static_cast<char>(text[0] & 0x7F);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return c == 'i' ? DemapMode::Labels : c == 'b' ? DemapMode::HardBits : c == 'l' ? DemapMode::ExactLlr
                                                                                     : DemapMode::ApproxLlr;
}

void demapSymbols(ApproxLlrCache& cache, std::span<const creal32_T> symbols, double M,
                  std::span<const double> symbolOrder, DemapMode mode, float noiseVar, std::span<float> out)
{
    const int nBits = bitsOfOrder(M);
    const int m = static_cast<int>(M);
    if (symbols.empty()) return;
    const SoftDemodTables& t = softDemodTables(cache, M, symbolOrder, mode == DemapMode::ApproxLlr);
    if (mode == DemapMode::Labels || mode == DemapMode::HardBits) {
        const auto scale = static_cast<float>(std::sqrt(constellationPower(M, nBits)));
        const float side = std::sqrt(static_cast<float>(M));
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            const creal32_T y{symbols[k].re * scale, symbols[k].im * scale};
            // decide() returns a position in the constellation, not a label; the symbol order
            // turns one into the other.
            const int label = t.symbolOrderInt[decide(&t, y, m, nBits, side)];
            if (mode == DemapMode::Labels) {
                out[k] = static_cast<float>(label);
            } else {
                // Bit j of the label goes to place nBits - 1 - j: label 5 with 4 bits is written
                // as 0, 1, 0, 1.
                for (int j = 0; j < nBits; ++j) out[k * nBits + (nBits - 1 - j)] = static_cast<float>((label >> j) & 1);
            }
        }
        return;
    }
    const int half = m / 2;
    if (mode == DemapMode::ApproxLlr && nBits % 2 == 0) {
        // The noise variance is handed over here, so this path must return before the division at
        // the end.
        approxLlrFromTables(t, symbols, noiseVar, out);
        return;
    }
    {
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            for (int b = 0; b < nBits; ++b) {
                // Each bit splits the points into two halves, and the sets of successive bits
                // follow one another: with 8 points, those of bit 1 start at entry 4.
                const int* zeros = t.zeroSets.data() + half * b;
                const int* ones = t.oneSets.data() + half * b;
                // The exact form already has the variance in its exponents. The difference of
                // distances gets it only in the last loop: 0.9 to the nearest 1-point and 0.1 to
                // the nearest 0-point with variance 0.2 give 0.8 / 0.2 = 4.
                out[k * nBits + b] = mode == DemapMode::ExactLlr
                                         ? std::log(likelihood(t, zeros, half, symbols[k], noiseVar) /
                                                    likelihood(t, ones, half, symbols[k], noiseVar))
                                         : nearest(t, ones, half, symbols[k]) - nearest(t, zeros, half, symbols[k]);
            }
        }
        if (mode == DemapMode::ExactLlr) return;
    }
    for (float& v : out) v /= noiseVar;
}

void demodulate(ZuvevuriruZedudored* instance, coder::array<creal32_T, 1>& symbols, double M,
                const coder::array<double, 1>& symbolOrder, const coder::array<char, 2>& mode, float noiseVar,
                coder::array<float, 1>& out)
{
    demodulateArray(instance, symbols, M, symbolOrder, mode, noiseVar, out);
}

void demodulate(ZuvevuriruZedudored* instance, coder::array<creal32_T, 3>& symbols, double M,
                const coder::array<double, 1>& symbolOrder, const coder::array<char, 2>& mode, float noiseVar,
                coder::array<float, 3>& out)
{
    demodulateArray(instance, symbols, M, symbolOrder, mode, noiseVar, out);
}

void demodulate(ZuvevuriruZedudored* instance, coder::array<creal32_T, 4>& symbols, double M,
                const coder::array<double, 1>& symbolOrder, const coder::array<char, 2>& mode, float noiseVar,
                coder::array<float, 4>& out)
{
    demodulateArray(instance, symbols, M, symbolOrder, mode, noiseVar, out);
}

}  // namespace ZD::comm::internal::qam
