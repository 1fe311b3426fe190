#include "baseband/tx/fields_eht/eht_l_ltf.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/tx/fields/l_ltf.h"
#include "baseband/tx/fields/legacy_training_symbol.h"
#include "baseband/tx/fields_eht/pre_eht_field_map.h"

namespace ZD::wlan::internal {

void ehtLLTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, double osf,
             coder::array<creal_T, 2>& y)
{
    double subchannels = 1.0;
    const int n = static_cast<int>(cbw2nfft(cfg.ChannelBandwidth, subchannels));
    const double rate = osf > 1.0 ? osf : 1.0;
    const double points = n * rate;
    if (!std::isfinite(points) || points != std::trunc(points) || std::fmod(points, 2.0) != 0.0) {
        throw std::invalid_argument("EHT L-LTF: oversampling factor " + std::to_string(osf) + " gives " +
                                    std::to_string(points) + "-point symbols");
    }
    coder::array<creal_T, 1> symbol;
    repeatPerSubchannel(kLegacyLTFPattern, static_cast<int>(subchannels), symbol);
    coder::array<creal_T, 3> mapped;
    const double gain = ehtPreEHTFieldMap(symbol, 52.0 * subchannels, cfg, mapped);
    const int length = static_cast<int>(points);
    modulateCyclicField(plans, mapped, rate, gain * std::sqrt(52.0 / 56.0), length / 2, 2 * length + length / 2, y);
}

}  // namespace ZD::wlan::internal
