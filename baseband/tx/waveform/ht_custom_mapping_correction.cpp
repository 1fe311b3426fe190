#include "baseband/tx/waveform/ht_custom_mapping_correction.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ZD::wlan::internal {

void correctHTCustomMappingPreHTPower(const wlanHTConfig& cfg, coder::array<creal_T, 2>& waveform)
{
    if (!config::equals(cfg.SpatialMapping, "Custom")) return;
    // L-STF, L-LTF, L-SIG and HT-SIG: 20 us, 560 samples per 20 MHz.
    const double bandwidth = cbwStr2Num(cfg.ChannelBandwidth.data());
    const int preHT = static_cast<int>(560.0 * bandwidth / 20.0);
    if (waveform.size(0) < preHT + 2) {
        throw std::invalid_argument("HT Custom mapping: waveform of " + std::to_string(waveform.size(0)) +
                                    " samples is shorter than its " + std::to_string(preHT) + " pre-HT samples");
    }
    const double nsts = cfg.NumSpaceTimeStreams;
    const double factor = nsts == 1.0 ? 2.0 : nsts == 2.0 ? std::sqrt(2.0) : nsts == 3.0 ? 2.0 / std::sqrt(3.0) : 1.0;
    for (int c = 0; c < waveform.size(1); ++c) {
        for (int r = 0; r < preHT; ++r) {
            creal_T& v = waveform.at(r, c);
            v = {v.re * factor, v.im * factor};
        }
        const creal_T before = waveform.at(preHT - 1, c);
        const creal_T after = waveform.at(preHT + 1, c);
        waveform.at(preHT, c) = {(before.re + after.re) / 2.0, (before.im + after.im) / 2.0};
    }
}

}  // namespace ZD::wlan::internal
