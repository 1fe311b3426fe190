// Completion of the enumerated texts shared by the format configurations.
#pragma once

#include "baseband/config/formats/config_text.h"

namespace ZD {

namespace config::words {
inline constexpr std::string_view spatialMapping[] = {"Direct", "Hadamard", "Fourier", "Custom"};
inline constexpr std::string_view channelCoding[] = {"BCC", "LDPC"};
inline constexpr std::string_view postFECPaddingSource[] = {"mt19937ar with seed", "Global stream", "User-defined"};
inline constexpr std::string_view shortLong[] = {"Short", "Long"};
inline constexpr std::string_view longShort[] = {"Long", "Short"};
}  // namespace config::words

class ConfigBase {
public:
    // Spatial mapping: "Direct", "Hadamard", "Fourier", "Custom".
    static void validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out);
    // Channel coding: "BCC", "LDPC".
    static void b_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out);
    // Post-FEC padding source.
    static void c_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out);
    // Guard interval: "Short", "Long".
    static void d_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out);
};

namespace wlan::internal {
// Receive-side bandwidth options: "CBW5" ... "CBW320" and "CBW20" ... "CBW320".
void validateParam(const coder::array<char, 2>& in, coder::array<char, 2>& out);
void b_validateParam(const coder::array<char, 2>& in, coder::array<char, 2>& out);
// "CBW20", "CBW40", "CBW80", "CBW160", as the VHT and HE SU configurations complete them.
void completeBandwidth(const coder::array<char, 2>& in, coder::array<char, 2>& out);
}  // namespace wlan::internal

}  // namespace ZD
