/*
 * Turns equalised HE and EHT subcarriers into soft or hard bits, undoing dual-carrier modulation
 * where it is in use. The array entry points size the output and fetch the lookup cache and
 * scratch arrays from the instance's demodulation state, then call the span-based kernel, which
 * can also be called directly with storage of the caller's. Without DCM the kernel demaps the
 * whole block in one call and applies the channel weights afterwards. With DCM it goes column by
 * column, because the two copies of a bit lie in the two halves of the same column.
 */
#include "baseband/rx/data_he_eht/constellation_demap_he_eht.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <stdexcept>
#include <string>

#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/rx_demod_state.h"

namespace ZD::wlan::internal {

namespace {

// Grows but does not shrink, so the array may be longer than the present column; users must go by
// their own count and not by numel().
void grow(coder::array<creal32_T, 1>& a, int n)
{
    if (a.numel() < n) a.set_size(n);
}

void grow(coder::array<float, 1>& a, int n)
{
    if (a.numel() < n) a.set_size(n);
}

// Soft values to hard bits: negative favours 1.
void toHardBits(std::span<float> values)
{
    // Zero and NaN are not below zero and both become bit 0.
    for (float& v : values) v = v < 0.0f ? 1.0f : 0.0f;
}

// One column's two DCM halves into the bits of the first; `c` holds the
// column's per-tone weights (nullptr: every tone weighs 1). BPSK and QPSK
// copies are combined in proportion to their weights and the result demapped
// at the noise variance over the summed weight; 16-QAM halves are demapped
// apart and summed with their weights.
void demapDcmColumn(comm::internal::qam::ApproxLlrCache& cache, const creal32_T* x, const float* c, int half,
                    int bits, bool soft, float noiseVar, DcmDemapWorkspace& work, float* out)
{
    auto weight = [c](int k) { return c != nullptr ? c[k] : 1.0f; };
    if (bits <= 2) {
        grow(work.combined, half);
        creal32_T* y = work.combined.data();
        for (int k = 0; k < half; ++k) {
            const creal32_T a = x[k];
            creal32_T b = x[k + half];
            if (bits == 1) {
                // The sign depends on k + half: with half = 117 the copy of tone 0 is negated and
                // that of tone 1 is not, while with half = 12 it is the other way round.
                if ((k + half) % 2 != 0) b = {-b.re, -b.im};
            } else {
                b.im = -b.im;
            }
            // Weighted mean of the two copies: weights 3 and 1 give (3a + b) / 4. Two zero weights
            // give a zero symbol, which favours neither bit, instead of the NaN of 0 / 0.
            const float wa = weight(k), wb = weight(k + half), sum = wa + wb;
            y[k] = sum > 0.0f ? creal32_T{(wa * a.re + wb * b.re) / sum, (wa * a.im + wb * b.im) / sum}
                              : creal32_T{0.0f, 0.0f};
        }
        const std::span<float> values(out, static_cast<std::size_t>(half) * bits);
        // Averaging two copies of equal noise halves the noise variance, so no scaling is needed
        // afterwards.
        if (c == nullptr) {
            demapConstellation(cache, {y, static_cast<std::size_t>(half)}, bits, soft, noiseVar / 2.0f, values);
            return;
        }
        demapConstellation(cache, {y, static_cast<std::size_t>(half)}, bits, soft, noiseVar, values);
        // Hard values are already 0 or 1, and the scaling below would spoil them.
        if (!soft) return;
        // Demapped at the plain noise variance, the values still lack the gain of combining;
        // multiplying by the summed weight has the effect of dividing the noise by it.
        for (int k = 0; k < half; ++k) {
            for (int i = 0; i < bits; ++i) out[bits * k + i] *= weight(k) + weight(k + half);
        }
        return;
    }
    // 16-QAM: both halves demapped; the hard decision follows the sum.
    const int n = 4 * half;
    grow(work.first, n);
    grow(work.second, n);
    float* l1 = work.first.data();
    float* l2 = work.second.data();
    // Soft values are asked for even when hard decisions are wanted, since two copies that
    // disagree can be settled only by their magnitudes.
    demapConstellation(cache, {x, static_cast<std::size_t>(half)}, 4, true, noiseVar, {l1, static_cast<std::size_t>(n)});
    demapConstellation(cache, {x + half, static_cast<std::size_t>(half)}, 4, true, noiseVar,
                       {l2, static_cast<std::size_t>(n)});
    // Bit 0 of the first half pairs with bit 1 of the second and bit 2 with bit 3, so the sum for
    // bit 0 is wa * l1[0] + wb * l2[1].
    constexpr std::array<int, 4> kSwap = {1, 0, 3, 2};
    for (int k = 0; k < half; ++k) {
        const float wa = weight(k), wb = weight(k + half);
        for (int i = 0; i < 4; ++i) {
            out[4 * k + i] = wa * l1[4 * k + i] + wb * l2[4 * k + kSwap[static_cast<std::size_t>(i)]];
        }
    }
    if (!soft) toHardBits({out, static_cast<std::size_t>(n)});
}

template <int N>
void demapArray(ZuvevuriruZedudored* instance, const coder::array<creal32_T, N>& symbols, std::span<const float> csi,
                float noiseVar, double bitsPerSubcarrier, bool dcm, const char* decision, coder::array<float, N>& out)
{
    const int bits = checkedBitsPerSubcarrier(bitsPerSubcarrier);
    const int rows = symbols.size(0);
    // An array of no rows has no columns either; the test keeps the division from dividing by
    // zero.
    const int columns = rows == 0 ? 0 : symbols.numel() / rows;
    std::array<int, N> dims{};
    for (int d = 0; d < N; ++d) dims[static_cast<std::size_t>(d)] = symbols.size(d);
    // Bits replace subcarriers in the first dimension alone; symbols, streams and segments keep
    // their places.
    dims[0] = heDemapRowsOut(rows, bits, dcm);
    std::apply([&out](auto... e) { out.set_size(e...); }, dims);
    RxDemodState& state = rxDemodState(instance);
    // The DCM scratch belongs to the instance's state, so it is shared by successive demappings on
    // the same instance.
    demapHeEhtColumns(state.approxLlr, {symbols.data(), static_cast<std::size_t>(symbols.numel())}, csi, rows,
                      columns, bits, dcm, isSoftDecision(decision), noiseVar, state.heEhtBits.dcm,
                      {out.data(), static_cast<std::size_t>(out.numel())});
}

}  // namespace

int checkedBitsPerSubcarrier(double bits)
{
    // The comparison is exact, so 4.5 and NaN match no entry and are refused.
    for (int b : {1, 2, 4, 6, 8, 10, 12}) {
        if (bits == b) return b;
    }
    throw std::invalid_argument("HE/EHT demapper: bits per subcarrier " + std::to_string(bits) +
                                " of no constellation");
}

int heDemapRowsOut(int rows, int bitsPerSubcarrier, bool dcm)
{
    // For 234 rows, QPSK gives 468 values without DCM and 117 * 2 = 234 with it; 16-QAM with DCM
    // gives 117 * 4 = 468. An odd last row has no partner and yields nothing under DCM.
    if (!dcm) return rows * bitsPerSubcarrier;
    const int half = rows / 2;
    return half * (bitsPerSubcarrier <= 2 ? bitsPerSubcarrier : 4);
}

namespace {

// values[k b + i] *= csi[k], b = Bits, or `bits` for Bits 0. The weights of
// a stretch of subcarriers are first spread out a value each, so that the
// products run over plain vectors.
template <int Bits>
void weighRuns(float* __restrict values, const float* __restrict csi, std::size_t count, int bits)
{
    // A fixed Bits makes b a compile-time constant, which lets the inner loops be unrolled.
    const int b = Bits > 0 ? Bits : bits;
    constexpr int kMostBits = 12;
    constexpr std::size_t kStretch = 128;  // subcarriers
    // The stack buffer holds 128 * 12 values, so wider symbols have to be weighed directly.
    if (b > kMostBits) {
        for (std::size_t k = 0; k < count; ++k) {
            for (int i = 0; i < b; ++i) values[k * b + i] *= csi[k];
        }
        return;
    }
    float spread[kStretch * kMostBits];
    // Works through stretches of at most 128 subcarriers: 300 are taken as 128, 128 and 44.
    for (std::size_t first = 0; first < count; first += kStretch) {
        const std::size_t n = std::min(kStretch, count - first);
        for (std::size_t k = 0; k < n; ++k) {
            for (int i = 0; i < b; ++i) spread[k * b + i] = csi[first + k];
        }
        float* const v = values + first * b;
        for (std::size_t j = 0; j < n * b; ++j) v[j] *= spread[j];
    }
}

// Every subcarrier's `bits` soft values times its CSI.
void weighByCsi(float* values, const float* csi, std::size_t count, int bits)
{
    switch (bits) {
    case 1: return weighRuns<1>(values, csi, count, bits);
    case 2: return weighRuns<2>(values, csi, count, bits);
    case 4: return weighRuns<4>(values, csi, count, bits);
    case 6: return weighRuns<6>(values, csi, count, bits);
    case 8: return weighRuns<8>(values, csi, count, bits);
    case 10: return weighRuns<10>(values, csi, count, bits);
    case 12: return weighRuns<12>(values, csi, count, bits);
    default: return weighRuns<0>(values, csi, count, bits);
    }
}

}  // namespace

void demapHeEhtColumns(comm::internal::qam::ApproxLlrCache& cache, std::span<const creal32_T> symbols,
                       std::span<const float> csi, int rows, int columns, double bitsPerSubcarrier, bool dcm, bool soft,
                       float noiseVar, DcmDemapWorkspace& work, std::span<float> out)
{
    const int bits = checkedBitsPerSubcarrier(bitsPerSubcarrier);
    const std::size_t count = static_cast<std::size_t>(rows) * columns;
    // An empty span means unweighted. A longer one passes, and its first `count` entries are used.
    if (!csi.empty() && csi.size() < count) {
        throw std::invalid_argument("HE/EHT demapper: " + std::to_string(csi.size()) + " channel weights for " +
                                    std::to_string(count) + " subcarriers");
    }
    if (!dcm) {
        demapConstellation(cache, symbols.first(count), bits, soft, noiseVar, out);
        // Hard bits stay as they are, since a weight would turn a 1 into some other number.
        if (csi.empty() || !soft) return;
        weighByCsi(out.data(), csi.data(), count, bits);
        return;
    }
    const int half = rows / 2;
    const int perColumn = heDemapRowsOut(rows, bits, true);
    // Fewer than two rows hold no pair to combine, so nothing is written.
    if (half < 1) return;
    for (int c = 0; c < columns; ++c) {
        // Input and output advance by different strides, rows and perColumn, because DCM changes
        // the number of values in a column.
        const std::size_t at = static_cast<std::size_t>(c) * rows;
        demapDcmColumn(cache, symbols.data() + at, csi.empty() ? nullptr : csi.data() + at, half, bits, soft, noiseVar,
                       work, out.data() + static_cast<std::size_t>(c) * perColumn);
    }
}

void heConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 4>& symbols, float noiseVar,
                          double bitsPerSubcarrier, double dcm, const char* decision, coder::array<float, 4>& out)
{
    demapArray(instance, symbols, {}, noiseVar, bitsPerSubcarrier, dcm != 0.0, decision, out);
}

void b_heConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                            double bitsPerSubcarrier, bool dcm, const char* decision, coder::array<float, 3>& out)
{
    demapArray(instance, symbols, {}, noiseVar, bitsPerSubcarrier, dcm, decision, out);
}

void b_heConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                            const coder::array<float, 3>& csi, float noiseVar, double bitsPerSubcarrier, bool dcm,
                            const char* decision, coder::array<float, 3>& out)
{
    // The weights go on as a flat span, so just their number is checked further down; a caller
    // that needs equal shapes has to compare them itself.
    demapArray(instance, symbols, {csi.data(), static_cast<std::size_t>(csi.numel())}, noiseVar, bitsPerSubcarrier,
               dcm, decision, out);
}

}  // namespace ZD::wlan::internal
