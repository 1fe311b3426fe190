/*
 * Generates the legacy long training field for both HE configuration classes with one template, so
 * they differ only in the boost they pass. The frequency pattern is repeated per subchannel,
 * mapped to the transmit chains, then modulated with its prefix and gain in one call.
 */
#include "baseband/tx/fields_eht/l_ltf_he.h"

#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/tx/fields/l_ltf.h"
#include "baseband/tx/fields/legacy_training_symbol.h"
#include "baseband/tx/fields_he/pre_he_field_map.h"

namespace ZD::wlan::internal {

namespace {

template <class Config>
void legacyLongTraining(coder::internal::fft::fftw::FftPlanState& plans, const Config& cfg, double boost,
                        coder::array<creal_T, 2>& y)
{
    double subchannels = 1.0;
    const int n = static_cast<int>(cbw2nfft(cfg.ChannelBandwidth, subchannels));
    coder::array<creal_T, 1> symbol;
    repeatPerSubchannel(kLegacyLTFPattern, static_cast<int>(subchannels), symbol);
    coder::array<creal_T, 3> mapped;
    const double gain = hePreHEFieldMap(symbol, 52.0 * subchannels, cfg, mapped);
    // The map was given 52 tones per subchannel, and sqrt(52/56) rebases its gain to 56. With n =
    // 64 the prefix is 32 samples and the field 160, which is 8 us at 20 MHz.
    modulateCyclicField(plans, mapped, 1.0, gain * std::sqrt(52.0 / 56.0) * boost, n / 2, 2 * n + n / 2, y);
}

}  // namespace

void heLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining(plans, cfg, 1.0, y);
}

void heLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining(plans, cfg, cfg.isExtendedRangeFormat() ? 1.4142135623730951 : 1.0, y);
}

}  // namespace ZD::wlan::internal
