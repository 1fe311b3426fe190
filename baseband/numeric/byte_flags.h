// Eight bit elements (one byte each, any non-zero value a 1) gathered into the
// eight bits of one value without a loop: each byte folded onto its lowest
// bit, then the eight lowest bits collected by one multiplication.
#pragma once

#include <cstdint>
#include <cstring>

namespace ZD::numeric {

// The eight bytes of v (byte k the k-th element) as 0x01 (non-zero) or 0x00
// in their own lanes.
inline std::uint64_t nonZeroByteFlags(std::uint64_t v)
{
    v |= (v >> 4) & 0x0F0F0F0F0F0F0F0FULL;
    v |= (v >> 2) & 0x0303030303030303ULL;
    v |= (v >> 1) & 0x0101010101010101ULL;
    return v & 0x0101010101010101ULL;
}

// The eight bytes at `bytes` as 0x01 (non-zero) or 0x00 in their own lanes.
inline std::uint64_t nonZeroByteFlags(const signed char* bytes)
{
    std::uint64_t v;
    std::memcpy(&v, bytes, 8);
    return nonZeroByteFlags(v);
}

// The eight elements as bits, the first element in bit 0.
inline unsigned eightBitsFirstLow(const signed char* bytes)
{
    return static_cast<unsigned>((nonZeroByteFlags(bytes) * 0x0102040810204080ULL) >> 56);
}

// The eight elements of v (byte k the k-th) as bits, the first element in bit 7.
inline unsigned eightBitsFirstHigh(std::uint64_t v)
{
    return static_cast<unsigned>((nonZeroByteFlags(v) * 0x8040201008040201ULL) >> 56);
}

// The eight elements as bits, the first element in bit 7.
inline unsigned eightBitsFirstHigh(const signed char* bytes)
{
    std::uint64_t v;
    std::memcpy(&v, bytes, 8);
    return eightBitsFirstHigh(v);
}

}  // namespace ZD::numeric
