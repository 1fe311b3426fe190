// A float's bit pattern and back, for tests that compare results to the bit
// (signed zeros and NaN payloads included).
#pragma once

#include <bit>
#include <cstdint>

namespace zdtest {

inline std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

inline float fromBits(std::uint32_t b) { return std::bit_cast<float>(b); }

}  // namespace zdtest
