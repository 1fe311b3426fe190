// The two cyclic redundancy checks of MAC framing, run bit-serially over bit
// vectors in transmission order (one bit an element, only each element's least
// significant bit counts): the 32-bit frame check sequence that closes an MPDU
// and the 8-bit CRC of an A-MPDU delimiter header. Neither object keeps a CRC
// register between calls; `isInitialized` only records that a step has run.
#pragma once

#include <cstdint>
#include <span>

#include "baseband/numeric/coder_array.h"

namespace ZD::commcodegen {

// The complemented CRC-32 register (x^32 + x^26 + ... + 1, preset all ones,
// direct form) of the bits; its bit 31 is the first FCS bit sent.
std::uint32_t frameCheckSequence(std::span<const double> bits);
// The same register fed with octets, each least significant bit first.
std::uint32_t frameCheckSequence(std::span<const std::uint8_t> octets);
// The same register fed with 0/1 bits (only each element's lowest bit counts),
// eight at a time.
std::uint32_t frameCheckSequence(std::span<const signed char> bits);
// The complemented CRC-8 register (x^8 + x^2 + x + 1, preset all ones); its
// bit 7 is the first CRC bit sent.
std::uint8_t delimiterCrc(std::span<const double> bits);

class CRCGenerator {
public:
    CRCGenerator* init();
    // Delimiter: exactly 16 header bits in, the 16 bits and their CRC-8 out.
    void step(const coder::array<double, 1>& in, coder::array<double, 1>& out);
    // FCS: n bits in, an (n+32) x 1 column out; an empty input gives 0 x 1.
    void step(const coder::array<double, 1>& in, coder::array<double, 2>& out);
    // CRC-8 over any length: an (n+8) x 1 column; an empty input gives 0 x 1.
    void SystemCore_step(const coder::array<double, 1>& in, coder::array<double, 2>& out);

    std::int32_t isInitialized = 0;
};

class CRCDetector {
public:
    CRCDetector* init();
    // Delimiter: 24 bits in; the first 16 out; 0 when the last 8 are their CRC-8, else 1.
    double step(const coder::array<double, 1>& in, coder::array<double, 1>& out);
    // FCS: n bits in; the first n-32 out; 0 when the last 32 are their FCS, else 1.
    // Fewer than 32 bits give an empty payload and 1.
    double step(const coder::array<double, 1>& in, coder::array<double, 2>& out);

    std::int32_t isInitialized = 0;
};

}  // namespace ZD::commcodegen
