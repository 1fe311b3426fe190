// Sampling frequency offset and residual carrier frequency offset of a decoded
// data field, from the per-symbol phase and phase slope of the tracked
// demodulation: the slope of a least-squares line through the unwrapped
// phases over the symbol index is the residual CFO, that of the slopes (scaled
// by N for the unwrap) the SFO. Returns the residual CFO in Hz and writes the
// SFO in ppm. Empty vectors give 0 and 0.
//
// Time base: N and L = N + CP of the data symbols; fs the sample rate of the
// configured bandwidth. A Non-HT duplicate PPDU (40 MHz and wider) is received
// at its whole bandwidth, so its time base is that of the received rate,
// N = 64 I and L = 80 I for I 20 MHz subchannels.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/decompositions.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// What the estimator works in: the abscissae, the unwrapped slopes and
// phases, the fit (factored again only when the abscissae change) and the
// tone lists its time base is read from. An engine keeps one between PPDUs.
struct SfoFitWork {
    coder::array<double, 1> x, active, bins, binsCopy, data, pilots;
    coder::array<float, 1> y, z;
    LineFit fit;
};

// The one estimator: abscissae 1 .. S, or restarting after every
// `midamblePeriod` symbols when that is positive.
float sfoAndResidualCfo(SfoFitWork& work, const coder::array<float, 1>& phase, const coder::array<float, 1>& slope,
                        double fftLength, double symbolLength, double sampleRate, double midamblePeriod, float& sfo);
float sfoAndResidualCfo(const coder::array<float, 1>& phase, const coder::array<float, 1>& slope, double fftLength,
                        double symbolLength, double sampleRate, double midamblePeriod, float& sfo);

}  // namespace ZD::wlan::internal

// The forms taking the engine work in its demodulation state; the others in
// arrays of their own.
float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const coder::array<float, 1>& phase,
                                const coder::array<float, 1>& slope, const ZD::b_wlanHTConfig& cfg, float& sfo);
float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const coder::array<float, 1>& phase,
                                const coder::array<float, 1>& slope, const ZD::b_wlanVHTConfig& cfg, float& sfo);
float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const coder::array<float, 1>& phase,
                                const coder::array<float, 1>& slope, const ZD::wlanNonHTConfig& cfg, float& sfo);

float estimateSFOAndResidualCFO(const coder::array<float, 1>& phase, const coder::array<float, 1>& slope,
                                const ZD::b_wlanHTConfig& cfg, float& sfo);
float estimateSFOAndResidualCFO(const coder::array<float, 1>& phase, const coder::array<float, 1>& slope,
                                const ZD::b_wlanVHTConfig& cfg, float& sfo);
float estimateSFOAndResidualCFO(const coder::array<float, 1>& phase, const coder::array<float, 1>& slope,
                                const ZD::wlanNonHTConfig& cfg, float& sfo);
float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const coder::array<float, 1>& phase,
                                const coder::array<float, 1>& slope, const ZD::wlanEHTRecoveryConfig* cfg, float& sfo);
float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const coder::array<float, 1>& phase,
                                const coder::array<float, 1>& slope, const ZD::wlanHERecoveryConfig* cfg, float& sfo);
