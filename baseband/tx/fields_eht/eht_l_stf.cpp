#include "baseband/tx/fields_eht/eht_l_stf.h"

#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/tx/fields/l_stf.h"
#include "baseband/tx/fields/legacy_training_symbol.h"
#include "baseband/tx/fields_eht/pre_eht_field_map.h"

namespace ZD::wlan::internal {

void ehtLSTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    double subchannels = 1.0;
    const int n = static_cast<int>(cbw2nfft(cfg.ChannelBandwidth, subchannels));
    coder::array<creal_T, 1> symbol;
    repeatPerSubchannel(kLegacySTFPattern, static_cast<int>(subchannels), symbol);
    coder::array<creal_T, 3> mapped;
    const double gain = ehtPreEHTFieldMap(symbol, 12.0 * subchannels, cfg, mapped);
    modulateCyclicField(plans, mapped, 1.0, gain * std::sqrt(52.0 / 56.0), 0, 2 * n + n / 2, y);
}

}  // namespace ZD::wlan::internal
