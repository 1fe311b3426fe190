#include "baseband/tx/fields_he/l_stf_he.h"

#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields/l_stf.h"
#include "baseband/tx/fields/legacy_training_symbol.h"
#include "baseband/tx/fields_he/pre_he_field_map.h"
#include "baseband/tx/fields_he/pre_he_tones.h"

namespace ZD::wlan::internal {

namespace {

template <class Config>
void lstf(coder::internal::fft::fftw::FftPlanState& plans, const Config& cfg, double boost,
          coder::array<creal_T, 2>& y)
{
    const int subchannels = preHESubchannels(cbwStr2Num(cfg.ChannelBandwidth));
    coder::array<creal_T, 1> symbol;
    repeatPerSubchannel<creal_T>(kLegacySTFPattern, subchannels, symbol);
    coder::array<creal_T, 3> grid;
    const double factor = hePreHEFieldMap(symbol, 12.0 * subchannels, cfg, grid);
    const double gain = factor * std::sqrt(52.0 / 56.0) * boost;
    const int n = 64 * subchannels;
    modulateCyclicField(plans, grid, 1.0, gain, 0, 5 * n / 2, y);
}

}  // namespace

void heLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    lstf(plans, cfg, 1.0, y);
}

void heLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    lstf(plans, cfg, cfg.isExtendedRangeFormat() ? 1.4142135623730951 : 1.0, y);
}

}  // namespace ZD::wlan::internal
