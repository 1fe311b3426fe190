// Receive-side inverse of the HE and EHT BCC interleavers, including the removal
// of the pad bits that DCM with BPSK inserts.
#pragma once

#include "baseband/fec/bcc/interleaver_permutation.h"
#include "baseband/numeric/coder_array.h"

#include <array>

namespace ZD {

// Received soft bit m of a 52-bit BPSK U-SIG block is coded bit 13 (m mod 4) + floor(m / 4).
inline constexpr std::array<signed char, 52> usigInterleaveMap = [] {
    std::array<signed char, 52> m{};
    for (int i = 0; i < 52; ++i) m[static_cast<std::size_t>(i)] = static_cast<signed char>(13 * (i % 4) + i / 4);
    return m;
}();

namespace wlan::internal {

// U-SIG: every whole block of 52 values.
void heBCCDeinterleave(const coder::array<float, 1>& soft, coder::array<float, 1>& out);
// One content channel of HE-SIG-B / EHT-SIG (13 columns, one stream).
void heBCCDeinterleave(const coder::array<float, 1>& soft, double bitsPerSubcarrier, double n, double dcm,
                       coder::array<float, 1>& out);
// The same with the position list in the caller's workspace.
void heBCCDeinterleave(interleave::InterleaverWorkspace& ws, const coder::array<float, 1>& soft,
                       double bitsPerSubcarrier, double n, double dcm, coder::array<float, 1>& out);
// HE data of one user: (N x S) x streams x segments; pad bits removed under DCM with BPSK.
void heBCCDeinterleave(const coder::array<float, 3>& soft, double ruSize, double bitsPerSubcarrier, double n,
                       double dcm, double lastSymbolCodedBits, coder::array<float, 3>& out);
// EHT data of one user: the geometry row is chosen by a row of RU sizes that all
// equal its key; every other row of sizes takes the widest row.
void b_heBCCDeinterleave(const coder::array<float, 3>& soft, const coder::array<double, 2>& ruSizes,
                         double bitsPerSubcarrier, double n, bool dcm, double lastSymbolCodedBits,
                         coder::array<float, 3>& out);
// The two data forms with the position lists in the caller's workspace, kept
// between users and PPDUs.
void heBCCDeinterleave(interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft, double ruSize,
                       double bitsPerSubcarrier, double n, double dcm, double lastSymbolCodedBits,
                       coder::array<float, 3>& out);
void b_heBCCDeinterleave(interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft,
                         const coder::array<double, 2>& ruSizes, double bitsPerSubcarrier, double n, bool dcm,
                         double lastSymbolCodedBits, coder::array<float, 3>& out);

}  // namespace wlan::internal

// flags(k) = values(e) == sizes(k) for k = 1..3, e = 1 when the values have one
// column and e = k otherwise; a value past the end of the row matches nothing.
void binary_expand_op_176(coder::array<bool, 2>& flags, const coder::array<double, 2>& values,
                          const unsigned char* sizes);

}  // namespace ZD
