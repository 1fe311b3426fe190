// The receive tests' own FCS, written from the frame format, so that a test
// checks the decoder's MPDUs against octets the decoder's code did not make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rx_api_test {

// The 802.11 FCS (CRC-32, reflected polynomial 0xEDB88320, ones' complement)
// of n octets, computed bit by bit.
inline std::uint32_t fcs32(const std::uint8_t* octets, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= octets[i];
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ ((crc & 1U) != 0 ? 0xEDB88320U : 0U);
    }
    return ~crc;
}

// The MPDU closed with its FCS, low octet first.
inline std::vector<std::uint8_t> withFCS(std::vector<std::uint8_t> mpdu)
{
    const std::uint32_t crc = fcs32(mpdu.data(), mpdu.size());
    for (int k = 0; k < 4; ++k) mpdu.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    return mpdu;
}

}  // namespace rx_api_test
