#include "baseband/tx/fields_he/pre_he_tones.h"

#include <stdexcept>
#include <string>

namespace ZD::wlan::internal {

const std::array<int, kPreHESigTones>& preHESigToneOffsets()
{
    static const std::array<int, kPreHESigTones> offsets = [] {
        std::array<int, kPreHESigTones> o{};
        int i = 0;
        for (int k = -28; k <= 28; ++k) {
            if (k == 0 || k == 7 || k == -7 || k == 21 || k == -21) continue;
            o[static_cast<std::size_t>(i++)] = k + 32;
        }
        return o;
    }();
    return offsets;
}

const std::array<int, kPreHESigPilots>& preHESigPilotOffsets()
{
    static const std::array<int, kPreHESigPilots> offsets = {32 - 21, 32 - 7, 32 + 7, 32 + 21};
    return offsets;
}

int preHESubchannels(double bandwidthMHz)
{
    if (bandwidthMHz == 20.0) return 1;
    if (bandwidthMHz == 40.0) return 2;
    if (bandwidthMHz == 80.0) return 4;
    if (bandwidthMHz == 160.0) return 8;
    throw std::invalid_argument("HE fields: a channel of " + std::to_string(bandwidthMHz) + " MHz");
}

}  // namespace ZD::wlan::internal
