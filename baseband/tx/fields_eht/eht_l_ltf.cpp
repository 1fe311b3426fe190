#include "baseband/tx/fields_eht/eht_l_ltf.h"

#include <cmath>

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
    coder::array<creal_T, 1> symbol;
    repeatPerSubchannel(kLegacyLTFPattern, static_cast<int>(subchannels), symbol);
    coder::array<creal_T, 3> mapped;
    const double gain = ehtPreEHTFieldMap(symbol, 52.0 * subchannels, cfg, mapped) * std::sqrt(52.0 / 56.0);
    const double points = n * osf;
    if (osf >= 1.0 && points == std::trunc(points) && std::fmod(points, 2.0) == 0.0) {
        const int length = static_cast<int>(points);
        modulateCyclicField(plans, mapped, osf, gain, length / 2, 2 * length + length / 2, y);
        return;
    }
    // Any other rate: 2.5 symbols' worth of samples, rounded, from the middle
    // of the symbol (the prefix is its second half).
    sampleCyclicField(mapped, osf, gain, n / 2.0, static_cast<int>(std::round(2.5 * points)), y);
}

}  // namespace ZD::wlan::internal
