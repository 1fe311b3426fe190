// Splitting a received PSDU into its MPDUs: a walk over the octets in 4-octet
// steps that finds MPDU delimiters by their signature, checks each delimiter's
// CRC, cuts out the MPDUs and salvages those behind a damaged delimiter when
// the next delimiter can be found. Three delimiter variants: HT (12-bit
// length), VHT (14-bit length, a single EOF MPDU ends the walk) and HE/EHT
// (14-bit length, the walk goes on to the EOF padding).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/tx/road/frame_check_sequence.h"
#include "baseband/tx/road/mac_framing_state.h"

namespace ZD {
struct HexTextCell {
    coder::array<char, 2> f1;  // octets x 2 upper-case hexadecimal digits
};
using cell_wrap_211 = HexTextCell;
}  // namespace ZD

enum class DelimiterVariant { HT, VHT, HEEHT };

// Deaggregation outcomes besides success (0).
inline constexpr ZD::wlanMACDecodeStatus kPSDUTooShort = -5;
inline constexpr ZD::wlanMACDecodeStatus kNoMPDUFound = -14;
inline constexpr ZD::wlanMACDecodeStatus kEveryDelimiterFailed = -15;
inline constexpr ZD::wlanMACDecodeStatus kLastMPDUTruncated = -16;

// One MPDU found: its octets [offset, offset + length) of the PSDU, and
// whether it was salvaged behind a delimiter whose CRC failed.
struct MPDUExtent {
    std::size_t offset;
    std::size_t length;
    bool delimiterFailed;
};

// The walk on the PSDU's octets; `found` is overwritten (its storage reused).
ZD::wlanMACDecodeStatus deaggregateAMPDU(MacFramingState& framing, std::span<const std::uint8_t> octets,
                                         DelimiterVariant variant, std::vector<MPDUExtent>& found);

// PSDU bits (one per element, each octet least significant bit first) to
// octets; trailing bits that do not fill an octet are dropped.
void psduBitsToOctets(const ZD::coder::array<signed char, 1>& bits, std::vector<std::uint8_t>& octets);

// The named forms: PSDU bits in, the MPDUs as hexadecimal text (1 x K) and the
// failed-delimiter mask (1 x K) out.
ZD::wlanMACDecodeStatus wlanAMPDUDeaggregate_mod(ZuvevuriruZedudored* inst,
                                                 const ZD::coder::array<signed char, 1>& bits,
                                                 ZD::coder::array<ZD::cell_wrap_211, 2>& mpdus,
                                                 ZD::coder::array<bool, 2>& delimiterFailures);
ZD::wlanMACDecodeStatus b_wlanAMPDUDeaggregate_mod(ZuvevuriruZedudored* inst,
                                                   const ZD::coder::array<signed char, 1>& bits,
                                                   ZD::coder::array<ZD::cell_wrap_211, 2>& mpdus,
                                                   ZD::coder::array<bool, 2>& delimiterFailures);
ZD::wlanMACDecodeStatus c_wlanAMPDUDeaggregate_mod(ZuvevuriruZedudored* inst,
                                                   const ZD::coder::array<signed char, 1>& bits,
                                                   ZD::coder::array<ZD::cell_wrap_211, 2>& mpdus,
                                                   ZD::coder::array<bool, 2>& delimiterFailures);

// Octet values (rounded) to rows of two upper-case hexadecimal digits, high
// nibble first.
void fastDec2Hex(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 2>& octets, ZD::coder::array<char, 2>& text);
