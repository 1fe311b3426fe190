#include "baseband/config/parameters/carrier_rotations.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/ru/ru_allocation_he.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"

#include <string_view>

namespace ZD::wlan::internal {

namespace {

void fill(int subchannels, coder::array<creal_T, 1>& rotation)
{
    constexpr signed char k16[16] = {1, -1, -1, -1, 1, -1, -1, -1, -1, 1, 1, 1, -1, 1, 1, 1};
    rotation.set_size(64 * subchannels);
    for (int s = 0; s < subchannels; ++s) {
        creal_T f{static_cast<double>(k16[s]), 0.0};
        if (subchannels == 1) f = {1.0, 0.0};
        if (subchannels == 2) f = s == 0 ? creal_T{1.0, 0.0} : creal_T{0.0, 1.0};
        for (int i = 0; i < 64; ++i) rotation[64 * s + i] = f;
    }
}

void maskOf(int length, bool value, coder::array<bool, 2>& mask)
{
    mask.set_size(1, length);
    for (int i = 0; i < length; ++i) mask[i] = value;
}

// Silences the subchannels the mask marks, within the rotation's length.
void silence(const coder::array<bool, 2>& mask, coder::array<creal_T, 1>& rotation)
{
    for (int k = 0; k < mask.numel(); ++k) {
        if (!mask[k]) continue;
        for (int i = 64 * k; i < 64 * (k + 1) && i < rotation.numel(); ++i) rotation[i] = creal_T{0.0, 0.0};
    }
}

int subchannelsOf(const coder::array<char, 2>& cbw)
{
    double ratio;
    cbw2nfft(cbw, ratio);
    return static_cast<int>(ratio);
}

}  // namespace

double vhtCarrierRotations(const coder::array<char, 2>& cbw, coder::array<creal_T, 1>& rotation)
{
    const std::string_view t = config::view(cbw);
    int n = 16;
    if (t == "CBW5" || t == "CBW10" || t == "CBW20") n = 1;
    else if (t == "CBW40") n = 2;
    else if (t == "CBW80") n = 4;
    else if (t == "CBW160") n = 8;
    fill(n, rotation);
    return n;
}

void vhtCarrierRotations(double numSubchannels, coder::array<creal_T, 1>& rotation)
{
    int n = 16;
    if (numSubchannels == 1.0 || numSubchannels == 2.0 || numSubchannels == 4.0 || numSubchannels == 8.0) {
        n = static_cast<int>(numSubchannels);
    }
    fill(n, rotation);
}

void hePreHECarrierRotations(const wlanNonHTConfig& cfg, coder::array<creal_T, 1>& rotation,
                             coder::array<bool, 2>& punctured)
{
    vhtCarrierRotations(cfg.ChannelBandwidth, rotation);
    const int n = subchannelsOf(cfg.ChannelBandwidth);
    maskOf(n, n >= 4 && cfg.InactiveSubchannels, punctured);
    silence(punctured, rotation);
}

void b_hePreHECarrierRotations(const HTConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured)
{
    const std::string_view t = config::view(cfg.ChannelBandwidth);
    int n = 16;
    if (t == "CBW10" || t == "CBW20") n = 1;
    else if (t == "CBW40") n = 2;
    else if (t == "CBW80") n = 4;
    fill(n, rotation);
    double ratio;
    cbw2nfft(cfg.ChannelBandwidth.data(), ratio);
    maskOf(static_cast<int>(ratio), false, punctured);
}

void c_hePreHECarrierRotations(const VHTConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured)
{
    vhtCarrierRotations(cfg.ChannelBandwidth, rotation);
    maskOf(subchannelsOf(cfg.ChannelBandwidth), false, punctured);
}

void d_hePreHECarrierRotations(const wlanHESUConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured)
{
    vhtCarrierRotations(cfg.ChannelBandwidth, rotation);
    const int n = subchannelsOf(cfg.ChannelBandwidth);
    maskOf(n, cfg.APEPLength == 0.0 && (n == 4 || n == 8) && cfg.InactiveSubchannels, punctured);
    silence(punctured, rotation);
}

void e_hePreHECarrierRotations(const wlanHEMUConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured)
{
    vhtCarrierRotations(cfg.ChannelBandwidth, rotation);
    muPunctureMask(cfg.AllocationIndex, punctured);
    silence(punctured, rotation);
}

void f_hePreHECarrierRotations(const wlanHEMUConfig& cfg, coder::array<creal_T, 1>& rotation)
{
    coder::array<bool, 2> punctured;
    e_hePreHECarrierRotations(cfg, rotation, punctured);
}

}  // namespace ZD::wlan::internal
