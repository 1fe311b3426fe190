#include "baseband/tx/fields/l_stf.h"

#include <array>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/tx/fields/legacy_field_map.h"
#include "baseband/tx/fields/legacy_training_symbol.h"

namespace ZD {

namespace {

constexpr double kHalfRoot = 0.7071067811865475;

}  // namespace

const std::array<creal_T, 64> wlan::internal::kLegacySTFPattern = [] {
    std::array<creal_T, 64> p{};
    for (int k : {-24, -16, -4, 12, 16, 20, 24}) p[static_cast<std::size_t>(k + 32)] = {kHalfRoot, kHalfRoot};
    for (int k : {-20, -12, -8, 4, 8}) p[static_cast<std::size_t>(k + 32)] = {-kHalfRoot, -kHalfRoot};
    return p;
}();

namespace {

double fftLengthOf(const coder::array<char, 2>& bandwidth, double& subchannels)
{
    return wlan::internal::cbw2nfft(bandwidth, subchannels);
}

double fftLengthOf(const std::array<char, 5>& bandwidth, double& subchannels)
{
    return wlan::internal::cbw2nfft(bandwidth.data(), subchannels);
}

template <class Config>
void legacyShortTraining(coder::internal::fft::fftw::FftPlanState& plans, const Config& cfg,
                         coder::array<creal_T, 2>& y)
{
    double subchannels = 1.0;
    const double n = fftLengthOf(cfg.ChannelBandwidth, subchannels);
    coder::array<creal_T, 1> symbol;
    wlan::internal::repeatPerSubchannel(wlan::internal::kLegacySTFPattern, static_cast<int>(subchannels), symbol);
    coder::array<creal_T, 3> mapped;
    const double gain = wlan::internal::legacyFieldMap(symbol, 12.0 * subchannels, cfg, mapped);
    const int length = static_cast<int>(n);
    wlan::internal::modulateCyclicField(plans, mapped, 1.0, gain, 0, 2 * length + length / 2, y);
}

}  // namespace

void wlanLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyShortTraining(plans, cfg, y);
}

void wlanLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyShortTraining(plans, cfg, y);
}

void wlanLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyShortTraining(plans, cfg, y);
}

}  // namespace ZD
