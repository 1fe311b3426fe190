// Helpers of the data-field tests: bit columns, random bits, a plain DFT
// receiver of the OFDM symbols of one chain, and the scrambled bits a field
// left in its scratch.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/bcc_symbol_points_kernels.h"
#include "baseband/tx/data/data_field_context.h"
#include "tests/baseband/fec/fec_test_support.h"

namespace data_field_test {

using fec_test::column;
using fec_test::randomBits;

// The spectrum of every symbol of one chain (a plain DFT after the CP), in
// subcarrier order -N/2 .. N/2 - 1, divided by the field's scale.
inline std::vector<std::vector<std::complex<double>>> demodulate(const ZD::coder::array<creal_T, 2>& y, int n,
                                                                 int cp, double scale, int chain = 0)
{
    using cd = std::complex<double>;
    std::vector<std::vector<cd>> symbols;
    for (int start = 0; start + n + cp <= y.size(0); start += n + cp) {
        std::vector<cd> bins(n);
        for (int k = -n / 2; k < n / 2; ++k) {
            cd sum = 0;
            for (int t = 0; t < n; ++t) {
                const creal_T v = y.at(start + cp + t, chain);
                sum += cd(v.re, v.im) * std::exp(cd(0, -2 * M_PI * k * t / n));
            }
            bins[k + n / 2] = sum / scale;
        }
        symbols.push_back(bins);
    }
    return symbols;
}

// The scrambled bits of the last field, one element each, where it left them:
// packed in the symbol tables' message when its points came through the
// tables (the element array then empty), element by element otherwise.
inline std::vector<signed char> scrambledBits(const ZD::wlan::internal::DataFieldScratch& s)
{
    if (s.scrambled.size(0) > 0) return std::vector<signed char>(s.scrambled.begin(), s.scrambled.end());
    const ZD::wlan::internal::BccSymbolPointTables& t = s.bccSymbolPoints;
    const std::uint8_t* packed = t.packed.data() + ZD::wlan::internal::bcc_symbol_points::kLeadBytes;
    std::vector<signed char> bits(t.messageBits);
    for (std::size_t j = 0; j < bits.size(); ++j) bits[j] = static_cast<signed char>((packed[j / 8] >> (j % 8)) & 1U);
    return bits;
}

}  // namespace data_field_test
