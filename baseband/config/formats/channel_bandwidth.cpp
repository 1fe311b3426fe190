#include "baseband/config/formats/channel_bandwidth.h"

#include "baseband/config/formats/config_text.h"

#include <string_view>

namespace ZD::wlan::internal {

namespace {

struct WidthEntry {
    std::string_view text;
    double mhz;
};

constexpr WidthEntry kWidths[] = {
    {"CBW1", 1},   {"CBW2", 2},   {"CBW4", 4},   {"CBW5", 5},   {"CBW8", 8},   {"CBW10", 10},
    {"CBW16", 16}, {"CBW20", 20}, {"CBW40", 40}, {"CBW80", 80}, {"CBW160", 160},
};

double widthOf(std::string_view text)
{
    for (const WidthEntry& e : kWidths) {
        if (e.text == text) return e.mhz;
    }
    return 320.0;
}

double subchannelsOf(std::string_view text, bool knows160And320)
{
    if (text == "CBW40") return 2.0;
    if (text == "CBW80") return 4.0;
    if (knows160And320 && text == "CBW160") return 8.0;
    if (knows160And320 && text == "CBW320") return 16.0;
    return 1.0;
}

}  // namespace

double cbwStr2Num(const coder::array<char, 2>& cbw)
{
    return widthOf(config::view(cbw));
}

double cbwStr2Num(const char cbw[5])
{
    const std::string_view text(cbw, 5);
    for (std::string_view w : {"CBW16", "CBW10", "CBW20", "CBW40", "CBW80"}) {
        if (text == w) return widthOf(w);
    }
    return 320.0;
}

double cbw2nfft(const coder::array<char, 2>& cbw, double& ratio)
{
    ratio = subchannelsOf(config::view(cbw), true);
    return 64.0 * ratio;
}

double cbw2nfft(const char cbw[5], double& ratio)
{
    ratio = subchannelsOf(std::string_view(cbw, 5), false);
    return 64.0 * ratio;
}

void validateOFDMOSF(double, double, const coder::array<double, 2>&) {}

void validateOFDMOSF(double, double, double) {}

}  // namespace ZD::wlan::internal
