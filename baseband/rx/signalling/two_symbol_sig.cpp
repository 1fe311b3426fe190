#include "baseband/rx/signalling/two_symbol_sig.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/tones/ofdm_config_sig.h"
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/rx/demod/common_phase_error.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/equalise/equalize_core.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling/two_symbol_sig_work.h"

namespace ZD::wlan::internal {

bool recoverTwoSymbolSig(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                         const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                         const char* decision, const bool quadrature[2], signed char bits[48])
{
    TwoSymbolSigWork& w = rxDemodState(instance).twoSymbolSig;
    if (!w.planned || config::view(w.bandwidth) != config::view(cbw)) {
        double tones = 0.0, subchannels = 0.0;
        w.nfft = wlanGetOFDMConfig(cbw, w.dataBins, w.pilotBins, w.rotation, w.dataPositions, w.pilotPositions, w.cp,
                                   w.scaling, tones, subchannels);
        nonHTPilots(cbw, w.reference);
        w.bandwidth = cbw;
        w.planned = true;
    }
    pickRows(chanEst, w.dataPositions, w.dataEst);
    pickRows(chanEst, w.pilotPositions, w.pilotEst);
    wlanOFDMDemodulate(instance, samples, w.nfft, w.cp, w.dataBins, w.pilotBins, w.rotation, w.scaling, w.data,
                       w.pilots);
    c_commonPhaseErrorEstimate(w.pilots, w.pilotEst, w.reference, w.phases, w.expected);
    commonPhaseErrorCorrect(w.data, w.phases, w.corrected);
    d_mergeSubchannels(w.corrected, w.dataEst, w.nfft / 64.0, w.merged, w.mergedEst);
    b_wlanEqualize(w.merged, w.mergedEst, noiseVar, w.eq, w.csi);
    coder::array<creal32_T, 3>& eq = w.eq;
    const coder::array<float, 2>& csi = w.csi;

    const int tones48 = eq.size(0);
    for (int s = 0; s < 2; ++s) {
        if (!quadrature[s]) continue;
        for (int k = 0; k < tones48; ++k) {
            const creal32_T v = eq[k + tones48 * s];
            eq[k + tones48 * s] = {v.im, -v.re};
        }
    }
    coder::array<float, 3>& demapped = w.demapped;
    b_wlanConstellationDemap(eq, noiseVar, decision, demapped);
    coder::array<float, 1>& weighted = w.weighted;
    coder::array<float, 1>& deinterleaved = w.deinterleaved;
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
