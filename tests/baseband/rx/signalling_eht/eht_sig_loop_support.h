// The pre-EHT preamble of the transmit road (first chain: L-LTF, L-SIG,
// RL-SIG, U-SIG, EHT-SIG) and the receiver's steps up to the equalised U-SIG
// and EHT-SIG tones, for the EHT signalling tests.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/tones/ofdm_config_prehe.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/equalise/equalize_core.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/lltf_channel_estimate.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling_eht/eht_demodulate.h"
#include "baseband/rx/signalling_eht/u_sig_recover.h"
#include "baseband/rx/signalling_he/he_sig_b_symbols.h"
#include "baseband/rx/signalling_he/pre_he_estimate.h"
#include "baseband/tx/fields_eht/eht_l_ltf.h"
#include "baseband/tx/fields_eht/eht_l_sig.h"
#include "baseband/tx/fields_eht/eht_sig.h"
#include "baseband/tx/fields_eht/u_sig.h"
#include "tests/baseband/rx/signalling_he/sig_loop_support.h"

namespace eht_loop {

using ZD::coder::array;

struct Air {
    std::vector<creal32_T> lltf, lsig, usig, ehtsig;  // first transmit chain
};

using sig_loop::concat;
using sig_loop::received;
using sig_loop::take;

template <typename Config>
Air transmit(ZuvevuriruZedudored& engine, const Config& cfg)
{
    Air a;
    array<creal_T, 2> y;
    ZD::wlan::internal::ehtLLTF(&engine, cfg, y);
    take(y, a.lltf);
    ZD::wlan::internal::ehtLSIG(&engine, cfg, y);
    take(y, a.lsig);
    ZD::wlan::internal::ehtUSIG(&engine, cfg, y);
    take(y, a.usig);
    ZD::wlan::internal::ehtSIG(&engine, cfg, y);
    take(y, a.ehtsig);
    return a;
}

// The EHT-SIG grouping of the equaliser: OFDMA keeps each 80 MHz subblock's
// two content channels apart, non-OFDMA MU-MIMO folds all 40 MHz copies of
// the two, a single content channel folds every 20 MHz copy.
inline void groupEHTSIG(const array<creal32_T, 3>& x, const array<creal32_T, 3>& h, double compressionMode,
                        int subchannels, array<creal32_T, 3>& gx, array<creal32_T, 3>& gh)
{
    const int s = x.size(0), n = x.size(1);
    const int blocks = compressionMode == 0.0 ? (subchannels + 3) / 4 : 1;
    const int f = (compressionMode == 0.0 || compressionMode == 2.0) ? std::min(s, 104) : 52;
    const int perBlock = s / blocks;
    const int groups = perBlock / f;
    gx.set_size(blocks * f, n, groups);
    gh.set_size(blocks * f, 1, groups);
    for (int b = 0; b < blocks; ++b) {
        for (int g = 0; g < groups; ++g) {
            for (int i = 0; i < f; ++i) {
                const int row = b * perBlock + g * f + i;
                for (int k = 0; k < n; ++k) gx[b * f + i + blocks * f * (k + n * g)] = x[row + s * k];
                gh[b * f + i + blocks * f * g] = h[row];
            }
        }
    }
}

struct Receiver {
    array<creal32_T, 3> preHEEstimate;  // 56 N x 1 x 1
    array<creal32_T, 3> dataEstimate;   // its data rows
    array<creal32_T, 3> usig;           // equalised, 52 B x 2 x 1
    array<double, 1> dataPositions, pilotPositions;
    double subchannels = 1.0;
    float noiseVar = 0.0f;
};

// L-LTF, L-SIG, RL-SIG and U-SIG: the pre-EHT estimate and the equalised U-SIG.
inline Receiver receivePreamble(ZuvevuriruZedudored& engine, const Air& air, const ZD::wlanEHTRecoveryConfig& cfg,
                                float noiseVar, std::mt19937& rng)
{
    using namespace ZD::wlan::internal;
    Receiver r;
    const array<char, 2>& cbw = cfg.ChannelBandwidth;
    array<creal32_T, 3> lltf;
    array<creal32_T, 4> perSymbol;
    ZD::wlanLLTFDemodulate(&engine, received(air.lltf, noiseVar, rng), cbw, lltf);
    array<creal32_T, 3> lltfEstimate;
    wlanLLTFChannelEstimate_mod(lltf, cbw, lltfEstimate, perSymbol);
    r.noiseVar = noiseVar > 0.0f ? helperNoiseEstimate(lltf) : 0.0f;

    // The noise is drawn from the last symbol back, in a written order.
    const array<creal32_T, 2> usig = received(air.usig, noiseVar, rng);
    const array<creal32_T, 2> repeatedLsig = received(air.lsig, noiseVar, rng);
    const array<creal32_T, 2> four = concat(concat(received(air.lsig, noiseVar, rng), repeatedLsig), usig);
    array<creal32_T, 3> demodulated, tracked;
    ZD::wlanEHTDemodulate(&engine, four, cfg, demodulated);
    array<double, 1> dataBins, pilotBins;
    double cp = 0.0, scaling = 0.0, tones = 0.0;
    hePreHEOFDMConfig(cbw, dataBins, pilotBins, r.dataPositions, r.pilotPositions, r.subchannels, cp, scaling, tones);
    preHEChannelEstimate(demodulated, lltfEstimate, r.subchannels, r.preHEEstimate);
    // U-SIG, the third and fourth symbol, carries the pilot polarities 2 and 3.
    array<creal32_T, 3> usigSymbols;
    const int rows = demodulated.size(0);
    usigSymbols.set_size(rows, 2, 1);
    for (int k = 0; k < 2 * rows; ++k) usigSymbols[k] = demodulated[2 * rows + k];
    ZD::preHECommonPhaseErrorTracking(&engine, usigSymbols, r.preHEEstimate, cbw, tracked);

    array<creal32_T, 3> usigData, merged, mergedEstimate;
    pickRows(tracked, r.dataPositions, usigData);
    pickRows(r.preHEEstimate, r.dataPositions, r.dataEstimate);
    ehtMergeUSIGSubchannels(usigData, r.dataEstimate, cbw, merged, mergedEstimate);
    array<float, 2> csi;
    ZD::wlan::internal::wlanEqualize(merged, mergedEstimate, r.noiseVar, r.usig, csi);
    return r;
}

// EHT-SIG data tones after phase correction and the grouping of `cfg`'s compression mode, equalised.
inline array<creal32_T, 3> equaliseEHTSIG(ZuvevuriruZedudored& engine, const Air& air, const Receiver& r,
                                          const ZD::wlanEHTRecoveryConfig& cfg, float noiseVar, std::mt19937& rng)
{
    using namespace ZD::wlan::internal;
    array<creal32_T, 3> symbols, data, pilots, pilotEstimate, gx, gh, out;
    ZD::wlanEHTDemodulate(&engine, received(air.ehtsig, noiseVar, rng), cfg, symbols);
    pickRows(symbols, r.dataPositions, data);
    pickRows(symbols, r.pilotPositions, pilots);
    pickRows(r.preHEEstimate, r.pilotPositions, pilotEstimate);
    heCPECorrection(data, pilots, pilotEstimate, cfg.ChannelBandwidth);
    groupEHTSIG(data, r.dataEstimate, cfg.CompressionMode, static_cast<int>(r.subchannels), gx, gh);
    array<float, 2> csi;
    ZD::wlan::internal::wlanEqualize(gx, gh, r.noiseVar, out, csi);
    return out;
}

}  // namespace eht_loop
