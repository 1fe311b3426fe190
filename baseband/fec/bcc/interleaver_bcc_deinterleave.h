// Receive-side inverse of the BCC interleavers of the non-HE fields: soft bits
// are moved back into encoder order; sign and scale pass through.
#pragma once

#include "baseband/fec/bcc/interleaver_permutation.h"
#include "baseband/numeric/coder_array.h"

#include <array>
#include <span>

namespace ZD {

// Received bit n of a 48-bit BPSK symbol is coded bit map(n) = 16 (n mod 3) + floor(n / 3).
inline constexpr std::array<signed char, 48> sigInterleaveMap = [] {
    std::array<signed char, 48> m{};
    for (int n = 0; n < 48; ++n) m[static_cast<std::size_t>(n)] = static_cast<signed char>(16 * (n % 3) + n / 3);
    return m;
}();

// L-SIG: every whole block of 48 values.
void wlanBCCDeinterleave(const coder::array<float, 1>& soft, coder::array<float, 1>& out);
// HT-SIG / VHT-SIG-A: two blocks of 48, always 96 values out (missing input reads as 0).
void b_wlanBCCDeinterleave(const coder::array<float, 1>& soft, coder::array<float, 1>& out);
// Non-HT data: blocks of N = coded bits per symbol, 16 columns, no rotation.
void wlanBCCDeinterleave(const coder::array<float, 1>& soft, double n, coder::array<float, 1>& out);
// The same keeping the position lists in `ws` for the next call of the same geometry.
void wlanBCCDeinterleave(wlan::internal::interleave::InterleaverWorkspace& ws, const coder::array<float, 1>& soft,
                         double n, coder::array<float, 1>& out);
// The same with every value of a whole block first multiplied by factors[k]
// for its position k in the block (an empty span: by none). Throws
// std::invalid_argument when a non-empty span is not N values long.
void wlanBCCDeinterleave(wlan::internal::interleave::InterleaverWorkspace& ws, const coder::array<float, 1>& soft,
                         double n, std::span<const float> factors, coder::array<float, 1>& out);
// HT data: one column per spatial stream, five-character bandwidth text.
void wlanBCCDeinterleave(const coder::array<float, 2>& soft, double n, const char* bandwidth,
                         coder::array<float, 2>& out);
// VHT data: (N x S) x streams x segments.
void wlanBCCDeinterleave(const coder::array<float, 3>& soft, double n, const coder::array<char, 2>& bandwidth,
                         coder::array<float, 3>& out);
void wlanBCCDeinterleave(wlan::internal::interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft,
                         double n, const coder::array<char, 2>& bandwidth, coder::array<float, 3>& out);
// The same with factors as above, N for each stream and segment in the
// array's column order (an empty span: none).
void wlanBCCDeinterleave(wlan::internal::interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft,
                         double n, const coder::array<char, 2>& bandwidth, std::span<const float> factors,
                         coder::array<float, 3>& out);

namespace wlan::internal {

// Deinterleaves with the ready-made geometry (B, N, C, R, Q).
void bccDeinterleaveCore(const coder::array<float, 3>& soft, double bitsPerSubcarrier, double n, double columns,
                         double rows, double rotation, coder::array<float, 3>& out);
void bccDeinterleaveCore(interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft,
                         double bitsPerSubcarrier, double n, double columns, double rows, double rotation,
                         coder::array<float, 3>& out, std::span<const float> factors = {});

}  // namespace wlan::internal

}  // namespace ZD
