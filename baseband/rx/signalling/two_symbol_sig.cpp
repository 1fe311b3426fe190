#include "baseband/rx/signalling/two_symbol_sig.h"

#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/tones/ofdm_config_sig.h"
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/rx/demod/common_phase_error.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/equalise/equalize_core.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD::wlan::internal {

bool recoverTwoSymbolSig(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                         const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                         const char* decision, const bool quadrature[2], signed char bits[48])
{
    coder::array<double, 1> dataBins, pilotBins, dataPositions, pilotPositions;
    coder::array<creal_T, 1> rotation;
    double cp = 0.0, scaling = 0.0, tones = 0.0, subchannels = 0.0;
    const double n = wlanGetOFDMConfig(cbw, dataBins, pilotBins, rotation, dataPositions, pilotPositions, cp, scaling,
                                       tones, subchannels);
    coder::array<creal32_T, 3> dataEst, pilotEst, data, pilots, corrected, merged, mergedEst, eq;
    pickRows(chanEst, dataPositions, dataEst);
    pickRows(chanEst, pilotPositions, pilotEst);
    wlanOFDMDemodulate(instance, samples, n, cp, dataBins, pilotBins, rotation, scaling, data, pilots);
    coder::array<double, 2> reference;
    nonHTPilots(cbw, reference);
    coder::array<float, 2> phases, csi;
    c_commonPhaseErrorEstimate(pilots, pilotEst, reference, phases);
    commonPhaseErrorCorrect(data, phases, corrected);
    d_mergeSubchannels(corrected, dataEst, n / 64.0, merged, mergedEst);
    b_wlanEqualize(merged, mergedEst, noiseVar, eq, csi);

    const int tones48 = eq.size(0);
    for (int s = 0; s < 2; ++s) {
        if (!quadrature[s]) continue;
        for (int k = 0; k < tones48; ++k) {
            const creal32_T v = eq[k + tones48 * s];
            eq[k + tones48 * s] = {v.im, -v.re};
        }
    }
    coder::array<float, 3> demapped;
    b_wlanConstellationDemap(eq, noiseVar, decision, demapped);
    coder::array<float, 1> weighted, deinterleaved;
    weighted.set_size(demapped.numel());
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < tones48; ++k) weighted[k + tones48 * s] = demapped[k + tones48 * s] * csi[k];
    }
    b_wlanBCCDeinterleave(weighted, deinterleaved);
    if (decision[0] == 'h' || decision[0] == 'H') {
        for (float& v : deinterleaved) v = v > 0.0f ? 1.0f : 0.0f;
        wlanBCCDecode(deinterleaved, bits);
    } else {
        b_wlanBCCDecode(deinterleaved, bits);
    }
    signed char covered[34];
    return wlanCRCDetect(bits, covered);
}

}  // namespace ZD::wlan::internal
