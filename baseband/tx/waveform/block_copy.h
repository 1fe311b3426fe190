// A block copy by 16-byte vector moves. The library's copy of a block this
// size runs a string move instruction, which on some processors is several
// times slower when the two blocks lie at nearby places within their pages,
// as buffers of one size taken from the heap often do.
#pragma once

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD::wlan::internal {

inline void copyBlock(void* to, const void* from, std::size_t bytes)
{
    auto* o = static_cast<unsigned char*>(to);
    const auto* i = static_cast<const unsigned char*>(from);
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; at + 64 <= bytes; at += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + at + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + at + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + at + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at + 48), d);
    }
#endif
    if (at < bytes) std::memcpy(o + at, i + at, bytes - at);  // under 64 bytes: no string move
}

}  // namespace ZD::wlan::internal
