#include "baseband/rx/data_he_eht/constellation_demap_he_eht.h"

#include <array>
#include <tuple>
#include <stdexcept>
#include <string>

#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/rx_demod_state.h"

namespace ZD::wlan::internal {

namespace {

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
    for (float& v : values) v = v < 0.0f ? 1.0f : 0.0f;
}

void demapDcmColumn(comm::internal::qam::ApproxLlrCache& cache, const creal32_T* x, int half, int bits, bool soft,
                    float noiseVar, DcmDemapWorkspace& work, float* out)
{
    if (bits <= 2) {
        grow(work.combined, half);
        creal32_T* y = work.combined.data();
        for (int k = 0; k < half; ++k) {
            const creal32_T a = x[k];
            creal32_T b = x[k + half];
            if (bits == 1) {
                if ((k + half) % 2 != 0) b = {-b.re, -b.im};
            } else {
                b.im = -b.im;
            }
            y[k] = {(a.re + b.re) / 2.0f, (a.im + b.im) / 2.0f};
        }
        demapConstellation(cache, {y, static_cast<std::size_t>(half)}, bits, soft, noiseVar / 2.0f,
                           {out, static_cast<std::size_t>(half) * bits});
        return;
    }
    // 16-QAM: both halves demapped; the hard decision follows the sum.
    const int n = 4 * half;
    grow(work.first, n);
    grow(work.second, n);
    float* l1 = work.first.data();
    float* l2 = work.second.data();
    demapConstellation(cache, {x, static_cast<std::size_t>(half)}, 4, true, noiseVar, {l1, static_cast<std::size_t>(n)});
    demapConstellation(cache, {x + half, static_cast<std::size_t>(half)}, 4, true, noiseVar,
                       {l2, static_cast<std::size_t>(n)});
    constexpr std::array<int, 4> kSwap = {1, 0, 3, 2};
    for (int k = 0; k < half; ++k) {
        for (int i = 0; i < 4; ++i) out[4 * k + i] = l1[4 * k + i] + l2[4 * k + kSwap[static_cast<std::size_t>(i)]];
    }
    if (!soft) toHardBits({out, static_cast<std::size_t>(n)});
}

template <int N>
void demapArray(ZuvevuriruZedudored* instance, const coder::array<creal32_T, N>& symbols, float noiseVar,
                double bitsPerSubcarrier, bool dcm, const char* decision, coder::array<float, N>& out)
{
    const int bits = checkedBitsPerSubcarrier(bitsPerSubcarrier);
    const int rows = symbols.size(0);
    const int columns = rows == 0 ? 0 : symbols.numel() / rows;
    std::array<int, N> dims{};
    for (int d = 0; d < N; ++d) dims[static_cast<std::size_t>(d)] = symbols.size(d);
    dims[0] = heDemapRowsOut(rows, bits, dcm);
    std::apply([&out](auto... e) { out.set_size(e...); }, dims);
    RxDemodState& state = rxDemodState(instance);
    demapHeEhtColumns(state.approxLlr, {symbols.data(), static_cast<std::size_t>(symbols.numel())}, rows, columns,
                      bits, dcm, isSoftDecision(decision), noiseVar, state.heEhtBits.dcm,
                      {out.data(), static_cast<std::size_t>(out.numel())});
}

}  // namespace

int checkedBitsPerSubcarrier(double bits)
{
    for (int b : {1, 2, 4, 6, 8, 10, 12}) {
        if (bits == b) return b;
    }
    throw std::invalid_argument("HE/EHT demapper: bits per subcarrier " + std::to_string(bits) +
                                " of no constellation");
}

int heDemapRowsOut(int rows, int bitsPerSubcarrier, bool dcm)
{
    if (!dcm) return rows * bitsPerSubcarrier;
    const int half = rows / 2;
    return half * (bitsPerSubcarrier <= 2 ? bitsPerSubcarrier : 4);
}

void demapHeEhtColumns(comm::internal::qam::ApproxLlrCache& cache, std::span<const creal32_T> symbols, int rows,
                       int columns, double bitsPerSubcarrier, bool dcm, bool soft, float noiseVar,
                       DcmDemapWorkspace& work, std::span<float> out)
{
    const int bits = checkedBitsPerSubcarrier(bitsPerSubcarrier);
    if (!dcm) {
        demapConstellation(cache, symbols.first(static_cast<std::size_t>(rows) * columns), bits, soft, noiseVar, out);
        return;
    }
    const int half = rows / 2;
    const int perColumn = heDemapRowsOut(rows, bits, true);
    if (half < 1) return;
    for (int c = 0; c < columns; ++c) {
        demapDcmColumn(cache, symbols.data() + static_cast<std::size_t>(c) * rows, half, bits, soft, noiseVar, work,
                       out.data() + static_cast<std::size_t>(c) * perColumn);
    }
}

void heConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 4>& symbols, float noiseVar,
                          double bitsPerSubcarrier, double dcm, const char* decision, coder::array<float, 4>& out)
{
    demapArray(instance, symbols, noiseVar, bitsPerSubcarrier, dcm != 0.0, decision, out);
}

void b_heConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                            double bitsPerSubcarrier, bool dcm, const char* decision, coder::array<float, 3>& out)
{
    demapArray(instance, symbols, noiseVar, bitsPerSubcarrier, dcm, decision, out);
}

}  // namespace ZD::wlan::internal
