#pragma once
// Little-endian reading and writing of the fixed-width fields of the frame records.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace frame_bytes {

static_assert(std::endian::native == std::endian::little,
              "the frame records are little-endian and copied as memory images");

// Reads a value of type T stored at p (no alignment required).
template <typename T>
T readLE(const uint8_t* p) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// Writes value at p (no alignment required).
template <typename T>
void writeLE(uint8_t* p, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(p, &value, sizeof(T));
}

// Appends the memory image of value to out.
template <typename T>
void appendLE(std::vector<uint8_t>& out, const T& value) {
    const auto pos = out.size();
    out.resize(pos + sizeof(T));
    writeLE(out.data() + pos, value);
}

}  // namespace frame_bytes
