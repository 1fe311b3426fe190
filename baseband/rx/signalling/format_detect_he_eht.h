// The HE and EHT branch of format detection: a second symbol that repeats the
// first (the L-SIG and its repetition), the L-SIG decoded over the 56 tones
// of the pre-EHT numerology, then the LENGTH modulo 3 and the HE-SIG-A or the
// U-SIG in the third and fourth symbols.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// True when the two largest peaks of the cross-correlation of the first
// symbol with the first two symbols (summed over the antennas) lie a whole
// symbol of `symbolLength` samples apart and the second symbol is close to a
// copy of the first (normalised inner product of magnitude 0.6 or more; where
// the peaks fall alone is passed by one legacy data symbol in a few). The
// samples hold at least two symbols.
bool lsigRepeated(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, int symbolLength);

// What the repeated-L-SIG branch writes; the legacy tests decide when it
// returns false.
struct RepeatedLSIGOutputs {
    coder::array<char, 2>& format;
    coder::array<signed char, 1>& lsigBits;
    coder::array<creal32_T, 3>& preHEEstimate;
    coder::array<signed char, 1>& sigBits;
    ZD::wlanEHTRecoveryConfig& ehtConfig;
    double& rateIndex;
    double& length;
    bool& sigFailed;
    float& sigEVM;
};

// Samples: at least four symbols after the L-LTF. Returns true when the
// format is decided (HE-SU, HE-TB, HE-EXT-SU, HE-MU, EHT-SU, EHT-MU); an
// HE-SIG-A (other than extended range) or a U-SIG that does not check leaves
// the decision to the legacy tests, its failure reported. `lsigFailed` is the
// flag of the L-SIG recovery that ran.
bool detectRepeatedLSIGFormat(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                              const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                              const coder::array<char, 2>& cbw, const trackingRecoveryConfig& options,
                              double numSubchannels, const coder::array<double, 1>& legacyBins,
                              const coder::array<double, 1>& legacyPilotPositions, RepeatedLSIGOutputs out,
                              bool& lsigFailed);

}  // namespace ZD::wlan::internal
