// Pilot-tracked demodulation of HE and EHT data fields: the resource unit's
// geometry and reference pilots (with the pilot-polarity offset of the
// symbols before the data field) from the recovery configuration, then the
// tracked demodulation with one reference page per stream. Outputs the
// corrected occupied subcarriers (Nocc x Nsym x Nr) and the per-symbol phase
// and slope; returns the pilot error power.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/config/parameters/pilots_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The arrays a tracked HE/EHT demodulation fills on every call, kept by the
// engine between PPDUs: the RU's tone geometry, the data symbols' indices, the
// reference pilots and the pilots found.
struct HeEhtTrackingWork {
    coder::array<double, 1> active, bins, data, pilots;
    coder::array<double, 2> symbols;
    coder::array<double, 3> reference;
    coder::array<creal32_T, 3> pilotTones;
    PilotPatternWork pilotPatterns;
};

}  // namespace ZD::wlan::internal

// One HE data segment (or the whole field) starting at data symbol
// `firstSymbol`: the pilot polarity continues that of the whole field.
float demodulateWithPhaseTracking(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                                  const coder::array<creal32_T, 3>& channel, double numSymbols, double firstSymbol,
                                  const ZD::wlanHERecoveryConfig* cfg, const trackingRecoveryConfig& options,
                                  coder::array<creal32_T, 3>& subcarriers, coder::array<float, 1>& phase,
                                  coder::array<float, 1>& slope);

// An EHT data field from its first symbol.
float ehtTrackingOFDMDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                                const coder::array<creal32_T, 3>& channel, double numSymbols,
                                const ZD::wlanEHTRecoveryConfig& cfg, const trackingRecoveryConfig& options,
                                coder::array<creal32_T, 3>& subcarriers, coder::array<float, 1>& phase,
                                coder::array<float, 1>& slope);
void ehtTrackingOFDMDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                               const coder::array<creal32_T, 3>& channel, double numSymbols,
                               const ZD::wlanEHTRecoveryConfig* cfg, const trackingRecoveryConfig& options,
                               coder::array<creal32_T, 3>& subcarriers, coder::array<float, 1>& phase,
                               coder::array<float, 1>& slope);
