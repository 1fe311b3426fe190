// The 802.11 constellation demappers: equalised symbols (unit average power)
// into one value per coded bit, the most significant bit of the point's Gray
// label first, soft (max-log LLR over max(noise variance, 1e-10), positive
// for bit 0) or hard (0.0 / 1.0). BPSK: soft -4 Re(y) / sigma^2, hard 1 for
// Re(y) > 0. A decision text whose first four letters are "soft" in any case
// selects soft values, anything else hard bits. Bits per subcarrier 1, 2, 4,
// 6, 8, 10 or 12; other values are refused (std::invalid_argument).
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/demod/approx_llr_tables.h"

class ZuvevuriruZedudored;

namespace ZD {

namespace wlan::internal {

// True when the first four letters are "soft" in any letter case.
bool isSoftDecision(const char* text);
// BPSK values of `count` symbols: soft -4 Re / max(v, 1e-10), else hard
// 1 for Re > 0.
void demapBPSK(const creal32_T* symbols, int count, float noiseVar, bool soft, float* out);
// The one demapper under the general forms: `symbols` into
// symbols.size() x bitsPerSubcarrier values. Allocates nothing once warm.
void demapConstellation(comm::internal::qam::ApproxLlrCache& cache, std::span<const creal32_T> symbols,
                        double bitsPerSubcarrier, bool soft, float noiseVar, std::span<float> out);
// The 802.11 Gray symbol order of a bit count (2 .. 12, even).
std::span<const double> symbolOrderOf(int bitsPerSubcarrier);

}  // namespace wlan::internal

// Fixed BPSK forms of the SIG fields.
// L-SIG: [n] -> [n].
void wlanConstellationDemap(const coder::array<creal32_T, 1>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 1>& out);
// U-SIG: [52, n] -> [52, n].
void wlanConstellationDemap(const coder::array<creal32_T, 2>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 2>& out);
// HT-SIG (QBPSK): rotated by -90 degrees in place first; [d1, 2, d3].
void wlanConstellationDemap(coder::array<creal32_T, 3>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 3>& out);
// VHT-SIG-A: [d1, 2, d3], no rotation.
void b_wlanConstellationDemap(const coder::array<creal32_T, 3>& symbols, float noiseVar, const char* decision,
                              coder::array<float, 3>& out);

// General forms: [d1, ...] -> [d1 nBits, ...].
void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 1>& symbols,
                            float noiseVar, double bitsPerSubcarrier, const char* decision,
                            coder::array<float, 1>& out);
// [26, n] -> [26 nBits, n], always soft.
void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                            float noiseVar, double bitsPerSubcarrier, coder::array<float, 2>& out);
// Non-HT data: [48, n] -> [48 nBits, n].
void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                            float noiseVar, double bitsPerSubcarrier, const char* decision,
                            coder::array<float, 2>& out);
void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                            float noiseVar, double bitsPerSubcarrier, const char* decision,
                            coder::array<float, 3>& out);
void wlanConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 4>& symbols,
                            float noiseVar, double bitsPerSubcarrier, const char* decision,
                            coder::array<float, 4>& out);

}  // namespace ZD

// Soft BPSK of phase-rotated symbols: out [d1, 4, d3], out(m, j, t) =
// -4 Re(r_j y) / noiseVar with y = symbols(m, d2 == 4 ? j : 0, t).
void binary_expand_op_153(coder::array<float, 3>& out, const coder::array<creal32_T, 3>& symbols,
                          const coder::array<creal_T, 1>& phasors, float noiseVar);
