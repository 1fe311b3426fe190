// Checks shared by the EHT preamble fields: subfield values that must fit
// their bits, the transmit chains the pre-EHT shifts serve, stream counts, and the share of
// the channel left after puncturing. Every refusal is a std::invalid_argument
// that names the value.
#pragma once

#include <concepts>
#include <span>
#include <string_view>

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// `value` as an integer 0 .. 2^width - 1; anything else is refused.
int ehtCheckedSubfield(double value, int width, std::string_view what);
// Writes `value` (checked as above) least significant bit first from `first`.
void ehtPutCheckedBits(std::span<signed char> bits, int first, double value, int width, std::string_view what);

// Transmit chains of a pre-EHT field: 1 .. 9 (eight table shifts and the
// configured one); anything else is refused.
int ehtPreEHTChains(double numTransmitAntennas);

// A space-time stream count 1 .. 8; anything else is refused.
int ehtCheckedStreams(double numStreams, std::string_view what);
bool ehtServedStreams(double numStreams);
// The same, the description (a string) built only for a refusal.
template <typename Describe>
    requires std::invocable<Describe>
int ehtCheckedStreams(double numStreams, Describe describe)
{
    if (!ehtServedStreams(numStreams)) ehtCheckedStreams(numStreams, std::string_view(describe()));
    return static_cast<int>(numStreams);
}

// Na / Nm of a puncturing mask (true = punctured); an empty or all-punctured
// mask is refused.
double ehtActiveFraction(const coder::array<bool, 2>& punctured);

}  // namespace ZD::wlan::internal
