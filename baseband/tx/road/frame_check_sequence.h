// The frame check sequence of an MPDU and the CRC check of an A-MPDU delimiter,
// on the engine's framing CRC objects. Bits in transmission order, each octet
// least significant bit first.
#pragma once

#include <cstdint>
#include <span>

#include "baseband/tx/road/mac_framing_state.h"

namespace ZD {
// 16-bit status of MAC decoding: 0 success, -1 FCS mismatch (further values
// belong to deaggregation).
using wlanMACDecodeStatus = short;
}  // namespace ZD

// The MPDU bits followed by their 32 FCS bits, as one column; empty stays empty.
void append80211FCS(MacFramingState& state, const ZD::coder::array<double, 1>& mpduBits,
                    ZD::coder::array<double, 2>& out);
void append80211FCS(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 1>& mpduBits,
                    ZD::coder::array<double, 2>& out);

// The four FCS octets of an MPDU given as octets, low octet first (the same
// FCS as append80211FCS of the MPDU's bits).
void appendFCSOctets(MacFramingState& state, std::span<const std::uint8_t> mpdu, std::span<std::uint8_t, 4> fcs);

// 0 when the MPDU's last 32 bits are the FCS of the bits before them, else -1
// (also for fewer than 32 bits).
ZD::wlanMACDecodeStatus checkFCS(MacFramingState& state, const ZD::coder::array<double, 1>& bits);
ZD::wlanMACDecodeStatus checkFCS(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 1>& bits);
ZD::wlanMACDecodeStatus checkFCS(ZuvevuriruZedudored* inst, const ZD::coder::array<signed char, 1>& bits);

// The 24 bits of a delimiter (header and CRC-8): the header into `header`
// (16 bits); 0 when the CRC is right, 1 when it is wrong.
double checkDelimiterCRC(MacFramingState& state, const ZD::coder::array<double, 1>& bits,
                         ZD::coder::array<double, 1>& header);
double checkDelimiterCRC(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 1>& bits,
                         ZD::coder::array<double, 1>& header);

// Clear the set-up flag of one framing CRC object.
void append80211FCS_init(ZuvevuriruZedudored* inst);
void generateMPDUDelimiter_init(ZuvevuriruZedudored* inst);
void checkFCS_init(ZuvevuriruZedudored* inst);
void checkDelimiterCRC_init(ZuvevuriruZedudored* inst);
