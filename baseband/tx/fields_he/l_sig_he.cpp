#include "baseband/tx/fields_he/l_sig_he.h"

#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/txtime_he.h"
#include "baseband/tx/fields/sig_field_coding.h"
#include "baseband/tx/fields_he/he_field_checks.h"
#include "baseband/tx/fields_he/pre_he_sig_symbols.h"
#include "baseband/tx/fields_he/pre_he_tones.h"

namespace ZD::wlan::internal {

namespace {

template <class Config>
void lsig(coder::internal::fft::fftw::FftPlanState& plans, const Config& cfg, double length, double extra,
          coder::array<creal_T, 2>& y)
{
    const std::array<signed char, 24> bits = heLSIGBits(length);
    std::array<signed char, 48> coded{};
    encodeSigBits(bits, coded);

    // The 52 tones: two extra tones, the 48 data tones, two extra tones.
    creal_T values[kPreHESigTones];
    values[0] = {-extra, 0.0};
    values[1] = {-extra, 0.0};
    for (int i = 0; i < 48; ++i) values[2 + i] = {coded[static_cast<std::size_t>(i)] ? 1.0 : -1.0, 0.0};
    values[50] = {-extra, 0.0};
    values[51] = {extra, 0.0};
    const int subchannels = preHESubchannels(cbwStr2Num(cfg.ChannelBandwidth));
    coder::array<creal_T, 2> grid;
    grid.set_size(64 * subchannels, 1);
    for (auto& v : grid) v = creal_T{0.0, 0.0};
    const coder::array<double, 2> plainPilots;
    for (int j = 0; j < subchannels; ++j) placePreHESigSymbol(grid, 0, j, values, plainPilots);
    modulatePreHESigGrid(plans, grid, cfg, y);
}

}  // namespace

double heLSIGLength(double txTimeNs, int m)
{
    return std::ceil((txTimeNs - 20000.0) / 4000.0) * 3.0 - 3.0 - m;
}

double heLSIGLength(const wlanHESUConfig& cfg, double& txTimeNs)
{
    heSUGuardLTFCode(cfg.GuardInterval, cfg.HELTFType);
    double nsym = 0.0;
    double a = 0.0;
    bool extra = false;
    hePLMETxTimePrimative(cfg, txTimeNs, nsym, a, extra);
    return heLSIGLength(txTimeNs, cfg.isExtendedRangeFormat() ? 1 : 2);
}

double heLSIGLength(const wlanHEMUConfig& cfg, double& txTimeNs)
{
    heMUGuardLTFCode(cfg.GuardInterval, cfg.HELTFType);
    coder::array<double, 2> psdu;
    double nsym = 0.0;
    double a = 0.0;
    bool extra = false;
    txTimeNs = b_hePLMETxTimePrimative(&cfg, psdu, nsym, a, extra);
    return heLSIGLength(txTimeNs, 1);
}

std::array<signed char, 24> heLSIGBits(double length)
{
    std::array<signed char, 24> bits{};
    bits[0] = 1;
    bits[1] = 1;
    bits[3] = 1;
    putCheckedBits(bits, 5, length, 12, "L-SIG LENGTH");
    int ones = 0;
    for (int i = 0; i < 17; ++i) ones += bits[static_cast<std::size_t>(i)];
    bits[17] = static_cast<signed char>(ones & 1);
    return bits;
}

void heLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    double txTime = 0.0;
    lsig(plans, cfg, heLSIGLength(cfg, txTime), 1.0, y);
}

void heLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    double txTime = 0.0;
    const double length = heLSIGLength(cfg, txTime);
    lsig(plans, cfg, length, cfg.isExtendedRangeFormat() ? 1.4142135623730951 : 1.0, y);
}

}  // namespace ZD::wlan::internal
