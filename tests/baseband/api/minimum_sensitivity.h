// The minimum input sensitivity of IEEE 802.11 per format and MCS, and the SNR
// it implies: the level (dBm) at which a receiver must decode its PSDUs at
// 10 % PER (1000 octets for Non-HT, 4096 for the others), against the noise of
// a receiver with a 10 dB noise figure, -174 + 73 + 10 = -91 dBm over 20 MHz.
// Every doubling of the bandwidth raises both the level and the noise by
// 3 dB, so the implied SNR is the 20 MHz level + 91 dB at any bandwidth.
// 20 MHz levels, MCS by MCS:
// - Non-HT 6, 9, 12, 18, 24, 36, 48, 54 Mb/s: -82 -81 -79 -77 -74 -70 -66 -65;
// - HT MCS 0-7 (of each stream count): -82 -79 -77 -74 -70 -66 -65 -64;
// - VHT MCS 0-9: the HT ones, then -59 -57; HE MCS 0-11: the VHT ones, then
//   -54 -52 (extended-range SU the same); EHT MCS 0-13: the HE ones, then
//   -49 -46.
// The bandwidth's own levels add 3, 6, 9 and 12 dB at 40, 80, 160 and 320 MHz.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rx_sensitivity {

inline constexpr std::array<double, 8> kNonHTDbm = {-82, -81, -79, -77, -74, -70, -66, -65};
inline constexpr std::array<double, 14> kEHTDbm = {-82, -79, -77, -74, -70, -66, -65,
                                                   -64, -59, -57, -54, -52, -49, -46};
inline constexpr double kNoise20MHzDbm = -91.0;

// The highest MCS of a format (0 Non-HT ... 6 EHT MU, as the transmit
// parameters number them): the rows of the table above.
inline int highestTabledMCS(int format)
{
    switch (format) {
    case 0:
    case 1:
        return 7;
    case 2:
        return 9;
    case 3:
    case 4:
        return 11;
    case 5:
    case 6:
        return 13;
    default:
        throw std::invalid_argument("no sensitivity level for format " + std::to_string(format));
    }
}

// 20 MHz level in dBm; HT takes the MCS of one stream (MCS mod 8).
inline double minimumSensitivity20MHzDbm(int format, int mcs)
{
    if (format == 1) mcs %= 8;
    if (mcs < 0 || mcs > highestTabledMCS(format)) {
        throw std::invalid_argument("no sensitivity level for MCS " + std::to_string(mcs) + " of format " +
                                    std::to_string(format));
    }
    return format == 0 ? kNonHTDbm[static_cast<std::size_t>(mcs)] : kEHTDbm[static_cast<std::size_t>(mcs)];
}

// The bandwidth's own level in dBm.
inline double minimumSensitivityDbm(int format, int mcs, int cbw)
{
    return minimumSensitivity20MHzDbm(format, mcs) + 3.0 * std::log2(cbw / 20.0);
}

// The SNR the level implies, in dB.
inline double impliedSNRDb(int format, int mcs, int cbw)
{
    return minimumSensitivityDbm(format, mcs, cbw) - (kNoise20MHzDbm + 3.0 * std::log2(cbw / 20.0));
}

}  // namespace rx_sensitivity
