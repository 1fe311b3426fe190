// A-MPDU aggregation: every MPDU (FCS included) behind a 4-octet delimiter and
// padded to a 4-octet boundary, and the padding of an A-MPDU up to its PSDU
// length with EOF padding delimiters (01 00 79 4E) and zero octets.
#pragma once

#include <cstdint>
#include <span>

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/tx/road/format_enum.h"
#include "baseband/tx/road/mac_framing_state.h"

// Longest MPDU a delimiter can announce: 12 length bits for HT, 14 otherwise.
int maxDelimitedMPDULength(FormatEnum format);

// One delimiter: header (HT: 4 reserved bits, 12 length bits; others: EOF,
// reserved, length bits 12 and 13, length bits 0 to 11), CRC-8, 0x4E. A length
// the header cannot hold throws std::invalid_argument naming it.
void generateMPDUDelimiter(MacFramingState& state, FormatEnum format, double mpduLength, double eof,
                           std::span<std::uint8_t, 4> delimiter);
void generateMPDUDelimiter(ZuvevuriruZedudored* inst, FormatEnum format, double mpduLength, double eof,
                           ZD::coder::array<unsigned char, 1>& delimiter);

// One A-MPDU per user taken (only the first for HT, HE-SU, EHT-SU), with its
// length in octets. The last subframe of an HT A-MPDU stays unpadded; the last
// delimiter of a single-MPDU non-HT A-MPDU has EOF set. No user gives an empty
// list and the lengths [0].
void generateAMPDUs(MacFramingState& state, const ZD::coder::array<ZD::cell_wrap_9, 1>& users, FormatEnum format,
                    ZD::coder::array<ZD::cell_wrap_1, 2>& ampdus, ZD::coder::array<double, 1>& lengths);
void generateAMPDUs(ZuvevuriruZedudored* inst, const ZD::coder::array<ZD::cell_wrap_9, 1>& users,
                    FormatEnum format, ZD::coder::array<ZD::cell_wrap_1, 2>& ampdus,
                    ZD::coder::array<double, 1>& lengths);

// Pads A-MPDU i to PSDU length i (or every A-MPDU to the one length). A PSDU
// length shorter than its A-MPDU, or not a whole number of octets, throws
// std::invalid_argument; the A-MPDUs are then left as they were.
void paddingAMPDUs2PSDULength(ZD::coder::array<ZD::cell_wrap_1, 2>& ampdus,
                              const ZD::coder::array<double, 2>& psduLengths);
void paddingAMPDUs2PSDULength(ZD::coder::array<ZD::cell_wrap_1, 2>& ampdus, double psduLength);
