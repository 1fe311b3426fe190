// The general demapper of square QAM, the 8-point and cross constellations
// and BPSK: equalised symbols (unit average power) into labels, hard bits,
// exact LLRs or max-log LLRs. The nBits values of symbol k (column-major) are
// output elements k nBits .. k nBits + nBits - 1, most significant label bit
// first; soft values are positive when bit 0 is the more likely.
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/demod/approx_llr_tables.h"

class ZuvevuriruZedudored;

namespace ZD::comm::internal::qam {

enum class DemapMode { Labels, HardBits, ExactLlr, ApproxLlr };

// The mode a text selects by its first letter: "i" labels, "b" hard bits,
// "l" exact LLR, anything else (also an empty text) approximate LLR.
DemapMode demapMode(const coder::array<char, 2>& text);

// The one algorithm under every form: symbols at unit power (not changed),
// M points labelled by the symbol order, noise variance used as given. `out`
// holds one value per symbol for labels, nBits otherwise. Throws
// std::invalid_argument for an M that is not a power of two from 2 to 4096 or
// an order that is no permutation. Allocates nothing once the tables of the
// order are cached.
void demapSymbols(ApproxLlrCache& cache, std::span<const creal32_T> symbols, double M,
                  std::span<const double> symbolOrder, DemapMode mode, float noiseVar, std::span<float> out);

// The named forms: the hard modes leave the symbols scaled to the
// odd-integer grid (times sqrt of the constellation's mean power).
void demodulate(ZuvevuriruZedudored* instance, coder::array<creal32_T, 1>& symbols, double M,
                const coder::array<double, 1>& symbolOrder, const coder::array<char, 2>& mode, float noiseVar,
                coder::array<float, 1>& out);
void demodulate(ZuvevuriruZedudored* instance, coder::array<creal32_T, 3>& symbols, double M,
                const coder::array<double, 1>& symbolOrder, const coder::array<char, 2>& mode, float noiseVar,
                coder::array<float, 3>& out);
void demodulate(ZuvevuriruZedudored* instance, coder::array<creal32_T, 4>& symbols, double M,
                const coder::array<double, 1>& symbolOrder, const coder::array<char, 2>& mode, float noiseVar,
                coder::array<float, 4>& out);

}  // namespace ZD::comm::internal::qam
