// Preambles of the transmit road (first transmit chain) and the receive
// front end's L-LTF estimate, for the signalling tests.
#pragma once

#include <vector>

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/lltf_channel_estimate.h"
#include "baseband/tx/fields/ht_sig.h"
#include "baseband/tx/fields/l_ltf.h"
#include "baseband/tx/fields/l_sig.h"
#include "baseband/tx/fields/l_stf.h"
#include "baseband/tx/fields/vht_sig_a.h"
#include "tests/baseband/config/config_test_util.h"

namespace sig_test {

using Samples = std::vector<creal32_T>;

inline void append(Samples& out, const coder::array<creal_T, 2>& y)
{
    for (int i = 0; i < y.size(0); ++i) out.push_back({static_cast<float>(y[i].re), static_cast<float>(y[i].im)});
}

template <typename Config>
Samples legacyPart(ZuvevuriruZedudored& engine, const Config& cfg)
{
    Samples out;
    coder::array<creal_T, 2> y;
    ZD::wlanLSTF(&engine, cfg, y);
    append(out, y);
    ZD::wlanLLTF(&engine, cfg, y);
    append(out, y);
    ZD::wlanLSIG(&engine, cfg, y);
    append(out, y);
    return out;
}

inline trackingRecoveryConfig options(const char* decision = "soft")
{
    trackingRecoveryConfig o{};
    for (int i = 0; i < 4; ++i) o.DemapperDecision[static_cast<std::size_t>(i)] = decision[i];
    return o;
}

// Rows first .. first + count - 1 as one antenna column.
inline coder::array<creal32_T, 2> window(const Samples& x, std::size_t first, std::size_t count)
{
    coder::array<creal32_T, 2> a;
    a.set_size(static_cast<int>(count), 1);
    for (std::size_t i = 0; i < count; ++i) a[static_cast<int>(i)] = first + i < x.size() ? x[first + i] : creal32_T{};
    return a;
}

struct LegacyEstimate {
    coder::array<creal32_T, 3> channel;
    float noiseVar = 0.0f;
};

// From the L-LTF at 160 n samples after the start.
inline LegacyEstimate estimateLLTF(ZuvevuriruZedudored& engine, const Samples& x, int subchannels,
                                   const coder::array<char, 2>& cbw)
{
    LegacyEstimate e;
    coder::array<creal32_T, 3> demod;
    coder::array<creal32_T, 4> perSymbol;
    ZD::wlanLLTFDemodulate(&engine, window(x, 160u * subchannels, 160u * subchannels), cbw, demod);
    wlanLLTFChannelEstimate_mod(demod, cbw, e.channel, perSymbol);
    e.noiseVar = helperNoiseEstimate(demod);
    return e;
}

}  // namespace sig_test
