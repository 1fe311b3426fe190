// Checks shared by the HE preamble fields: subfield values that must fit
// their bits, the guard-interval/LTF pairs each signalling can announce, the
// stream counts the training fields serve, and the HE-LTF symbol count.
// Every refusal is a std::invalid_argument that names the value.
#pragma once

#include <span>
#include <string_view>

namespace ZD::wlan::internal {

// `value` as an integer 0 .. 2^width - 1; anything else is refused.
int checkedSubfield(double value, int width, std::string_view what);
// Writes `value` (checked as above) least significant bit first from `first`.
void putCheckedBits(std::span<signed char> bits, int first, double value, int width, std::string_view what);

// GI+LTF size code of HE SU and extended-range SU: 1x/0.8 -> 0, 2x/0.8 -> 1,
// 2x/1.6 -> 2, 4x/3.2 and 4x/0.8 -> 3 (the latter announced through the DCM
// and STBC bits); other pairs are refused.
int heSUGuardLTFCode(double guardInterval, double heltfType);
// GI+LTF size code of HE MU: 4x/0.8 -> 0, 2x/0.8 -> 1, 2x/1.6 -> 2,
// 4x/3.2 -> 3; other pairs are refused.
int heMUGuardLTFCode(double guardInterval, double heltfType);

// A space-time stream count 1 .. 8; anything else is refused.
int checkedStreamCount(double numSpaceTimeStreams, std::string_view what);
// HE-LTF symbols for 1 .. 8 streams (1, 2, 4, 4, 6, 6, 8, 8); others refused.
int heLTFSymbolCount(double numSpaceTimeStreams);

}  // namespace ZD::wlan::internal
