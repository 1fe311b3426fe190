#include "baseband/tx/fields_he/he_field_checks.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ZD::wlan::internal {

namespace {

std::string number(double v)
{
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

[[noreturn]] void refusePair(std::string_view format, double guardInterval, double heltfType)
{
    throw std::invalid_argument(std::string(format) + ": guard interval " + number(guardInterval) +
                                " us with HE-LTF type " + number(heltfType) + " cannot be signalled");
}

}  // namespace

int checkedSubfield(double value, int width, std::string_view what)
{
    const double limit = std::ldexp(1.0, width) - 1.0;
    if (!(value >= 0.0) || !(value <= limit) || value != std::floor(value)) {
        throw std::invalid_argument(std::string(what) + " " + number(value) + " does not fit " +
                                    std::to_string(width) + " bits");
    }
    return static_cast<int>(value);
}

void putCheckedBits(std::span<signed char> bits, int first, double value, int width, std::string_view what)
{
    const int v = checkedSubfield(value, width, what);
    for (int i = 0; i < width; ++i) bits[static_cast<std::size_t>(first + i)] = static_cast<signed char>((v >> i) & 1);
}

int heSUGuardLTFCode(double guardInterval, double heltfType)
{
    if (heltfType == 1.0 && guardInterval == 0.8) return 0;
    if (heltfType == 2.0 && guardInterval == 0.8) return 1;
    if (heltfType == 2.0 && guardInterval == 1.6) return 2;
    if (heltfType == 4.0 && (guardInterval == 3.2 || guardInterval == 0.8)) return 3;
    refusePair("HE SU", guardInterval, heltfType);
}

int heMUGuardLTFCode(double guardInterval, double heltfType)
{
    if (heltfType == 4.0 && guardInterval == 0.8) return 0;
    if (heltfType == 2.0 && guardInterval == 0.8) return 1;
    if (heltfType == 2.0 && guardInterval == 1.6) return 2;
    if (heltfType == 4.0 && guardInterval == 3.2) return 3;
    refusePair("HE MU", guardInterval, heltfType);
}

int checkedStreamCount(double numSpaceTimeStreams, std::string_view what)
{
    if (!(numSpaceTimeStreams >= 1.0) || !(numSpaceTimeStreams <= 8.0) ||
        numSpaceTimeStreams != std::floor(numSpaceTimeStreams)) {
        throw std::invalid_argument(std::string(what) + ": " + number(numSpaceTimeStreams) +
                                    " space-time streams (1 to 8 are served)");
    }
    return static_cast<int>(numSpaceTimeStreams);
}

int heLTFSymbolCount(double numSpaceTimeStreams)
{
    static constexpr int kSymbols[8] = {1, 2, 4, 4, 6, 6, 8, 8};
    return kSymbols[checkedStreamCount(numSpaceTimeStreams, "HE-LTF") - 1];
}

}  // namespace ZD::wlan::internal
