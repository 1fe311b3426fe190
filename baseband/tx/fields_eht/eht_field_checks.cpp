#include "baseband/tx/fields_eht/eht_field_checks.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/cyclic_shifts.h"

namespace ZD::wlan::internal {

int ehtCheckedSubfield(double value, int width, std::string_view what)
{
    const double limit = std::ldexp(1.0, width);
    if (!(value >= 0.0 && value < limit) || value != std::trunc(value)) {
        throw std::invalid_argument(std::string(what) + " " + std::to_string(value) + " does not fit " +
                                    std::to_string(width) + " bits");
    }
    return static_cast<int>(value);
}

void ehtPutCheckedBits(std::span<signed char> bits, int first, double value, int width, std::string_view what)
{
    const int v = ehtCheckedSubfield(value, width, what);
    for (int i = 0; i < width; ++i) {
        bits[static_cast<std::size_t>(first + i)] = static_cast<signed char>((v >> i) & 1);
    }
}

int ehtPreEHTChains(double numTransmitAntennas)
{
    if (!(numTransmitAntennas >= 1.0 && numTransmitAntennas <= kMaxShiftedChains) ||
        numTransmitAntennas != std::trunc(numTransmitAntennas)) {
        throw std::invalid_argument("EHT pre-EHT fields: " + std::to_string(numTransmitAntennas) +
                                    " transmit antennas (1 to " + std::to_string(kMaxShiftedChains) + " served)");
    }
    return static_cast<int>(numTransmitAntennas);
}

bool ehtServedStreams(double numStreams)
{
    return numStreams >= 1.0 && numStreams <= 8.0 && numStreams == std::trunc(numStreams);
}

int ehtCheckedStreams(double numStreams, std::string_view what)
{
    if (!ehtServedStreams(numStreams)) {
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(numStreams) +
                                    " space-time streams (1 to 8 served)");
    }
    return static_cast<int>(numStreams);
}

double ehtActiveFraction(const coder::array<bool, 2>& punctured)
{
    const int total = punctured.numel();
    int active = 0;
    for (int i = 0; i < total; ++i) active += punctured[i] ? 0 : 1;
    if (active == 0) {
        throw std::invalid_argument("EHT fields: every one of the " + std::to_string(total) +
                                    " subchannels is punctured");
    }
    return static_cast<double>(active) / total;
}

}  // namespace ZD::wlan::internal
