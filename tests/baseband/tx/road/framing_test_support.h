// Octet and bit helpers of the MAC framing tests: bits in transmission order,
// each octet least significant bit first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"

namespace framing_test {

inline ZD::coder::array<double, 1> bitsOf(const std::vector<std::uint8_t>& octets)
{
    ZD::coder::array<double, 1> bits;
    bits.set_size(static_cast<int>(octets.size()) * 8);
    for (std::size_t i = 0; i < octets.size(); ++i) {
        for (int j = 0; j < 8; ++j) bits[static_cast<int>(i) * 8 + j] = (octets[i] >> j) & 1;
    }
    return bits;
}

template <typename Array>
std::vector<std::uint8_t> octetsOf(const Array& bits, int first, int count)
{
    std::vector<std::uint8_t> octets(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int v = 0;
        for (int j = 0; j < 8; ++j) v |= (bits[first + 8 * i + j] != 0 ? 1 : 0) << j;
        octets[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    return octets;
}

inline std::vector<std::uint8_t> textOctets(const std::string& s) { return {s.begin(), s.end()}; }

// One user with the given MPDUs (octets as doubles, one column each).
inline ZD::coder::array<ZD::cell_wrap_9, 1> oneUser(const std::vector<std::vector<std::uint8_t>>& mpdus)
{
    ZD::coder::array<ZD::cell_wrap_9, 1> users;
    users.set_size(1);
    users[0].f1.set_size(1, static_cast<int>(mpdus.size()));
    for (std::size_t k = 0; k < mpdus.size(); ++k) {
        auto& col = users[0].f1[static_cast<int>(k)].f1;
        col.set_size(static_cast<int>(mpdus[k].size()), 1);
        for (std::size_t i = 0; i < mpdus[k].size(); ++i) col[static_cast<int>(i)] = mpdus[k][i];
    }
    return users;
}

inline std::vector<std::uint8_t> octetsOf(const ZD::coder::array<unsigned char, 1>& a)
{
    return {a.data(), a.data() + a.size(0)};
}

}  // namespace framing_test
