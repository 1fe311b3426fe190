#pragma once
// Small helpers for golden-byte tests of the frame records.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_bytes {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
inline void put32(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); }
inline void put64(Bytes& b, uint64_t v) { for (int i = 0; i < 8; ++i) b.push_back((v >> (8 * i)) & 0xFF); }
inline void putF32(Bytes& b, float f) { uint32_t v; std::memcpy(&v, &f, 4); put32(b, v); }
inline void putF64(Bytes& b, double f) { uint64_t v; std::memcpy(&v, &f, 8); put64(b, v); }
inline void putText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A segment in its wire form, built by hand.
inline Bytes segmentBytes(const std::string& name, uint16_t version, const Bytes& payload) {
    Bytes b;
    put32(b, static_cast<uint32_t>(name.size() + 4 + payload.size()));
    b.push_back(static_cast<uint8_t>(name.size() + 1));
    putText(b, name);
    b.push_back(0);
    put16(b, version);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

}  // namespace test_bytes
