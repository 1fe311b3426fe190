// The widest RU that BCC codes in HE and EHT PPDUs: 242 tones. A wider RU
// (or multiple RU) is LDPC-coded only.
#pragma once

#include <string_view>

namespace ZD::wlan::internal {

inline constexpr double kWidestBCCRU = 242.0;

// Refuses BCC on an RU of `ruTones` tones wider than 242 with
// std::invalid_argument naming the format and the RU.
void requireBCCRUSize(std::string_view format, double ruTones);

}  // namespace ZD::wlan::internal
