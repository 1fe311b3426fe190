/*
 * Fills the tone plan from the HE pre-HE OFDM configuration, whose return value is the FFT length.
 */
#include "baseband/tx/fields_eht/pre_eht_sig_tones.h"

#include "baseband/config/tones/ofdm_config_prehe.h"

namespace ZD::wlan::internal {

void preEHTSigTones(const coder::array<char, 2>& bandwidth, PreEHTSigTones& tones)
{
    double subchannels = 0.0;
    // Required as outputs of the call but not passed on, since callers take their gain from the
    // field map.
    double scaling = 0.0;
    double numTones = 0.0;
    tones.fftLength = static_cast<int>(hePreHEOFDMConfig(bandwidth, tones.dataBins, tones.pilotBins, subchannels,
                                                         tones.cpLength, scaling, numTones));
    tones.subchannels = static_cast<int>(subchannels);
}

}  // namespace ZD::wlan::internal
