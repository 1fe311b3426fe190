#include "baseband/tx/fields/l_ltf.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/tx/fields/legacy_field_map.h"
#include "baseband/tx/fields/legacy_training_symbol.h"
#include "baseband/tx/fields/l_ltf_timing_references.h"

namespace ZD {

namespace wlan::internal {

const std::array<signed char, 64> kLegacyLTFPattern = {
    0, 0,  0,  0,  0, 0,                                                                            // -32 .. -27
    1, 1,  -1, -1, 1, 1,  -1, 1,  -1, 1,  1,  1,  1,  1,  1, -1, -1, 1,  1, -1, 1, -1, 1, 1, 1, 1,  // -26 .. -1
    0,                                                                                              // DC
    1, -1, -1, 1,  1, -1, 1,  -1, 1,  -1, -1, -1, -1, -1, 1, 1,  -1, -1, 1, -1, 1, -1, 1, 1, 1, 1,  // 1 .. 26
    0, 0,  0,  0,  0,                                                                               // 27 .. 31
};

namespace {

double bandwidthOf(const coder::array<char, 2>& cbw, double& subchannels)
{
    return cbw2nfft(cbw, subchannels);
}

double bandwidthOf(const std::array<char, 5>& cbw, double& subchannels)
{
    return cbw2nfft(cbw.data(), subchannels);
}

// The L-LTF of a configuration at `osf` times the channel rate: the double
// guard interval (the second half of the symbol) and two symbols.
template <class Config, typename Value>
void legacyLongTraining(coder::internal::fft::fftw::FftPlanState& plans, const Config& cfg, double osf,
                        coder::array<creal_T, 2>& y)
{
    double subchannels = 1.0;
    const double n = bandwidthOf(cfg.ChannelBandwidth, subchannels);
    coder::array<Value, 1> sequence;
    repeatPerSubchannel(kLegacyLTFPattern, static_cast<int>(subchannels), sequence);
    coder::array<creal_T, 3> mapped;
    const double gain = legacyFieldMap(sequence, 52.0 * subchannels, cfg, mapped);
    const int m = static_cast<int>(n * osf);
    modulateCyclicField(plans, mapped, osf, gain, m / 2, 2 * m + m / 2, y);
}

}  // namespace

void lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining<c_wlanVHTConfig, double>(plans, cfg, 1.0, y);
}

void b_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining<c_wlanVHTConfig, double>(plans, cfg, 1.25, y);
}

void c_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining<c_wlanVHTConfig, double>(plans, cfg, 1.5, y);
}

void d_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining<c_wlanVHTConfig, double>(plans, cfg, 2.0, y);
}

void e_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining<c_wlanVHTConfig, double>(plans, cfg, 2.5, y);
}

void f_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining<c_wlanVHTConfig, double>(plans, cfg, 4.0, y);
}

void g_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining<c_wlanVHTConfig, double>(plans, cfg, 5.0, y);
}

void h_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    legacyLongTraining<c_wlanVHTConfig, double>(plans, cfg, 10.0, y);
}

}  // namespace wlan::internal

void wlanLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::legacyLongTraining<HTConfig, creal_T>(plans, cfg, 1.0, y);
}

void wlanLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::legacyLongTraining<wlanNonHTConfig, creal_T>(plans, cfg, 1.0, y);
}

void wlanLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::legacyLongTraining<wlanVHTConfig, creal_T>(plans, cfg, 1.0, y);
}

}  // namespace ZD
