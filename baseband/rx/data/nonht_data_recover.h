// Recovery of the data field of a Non-HT OFDM PPDU (20 MHz, or duplicated over
// 40 to 160 MHz): pilot-tracked demodulation, the duplicated subchannels
// combined as further receive branches, equalisation, demapping, CSI
// weighting, deinterleaving, Viterbi decoding, descrambling with the seed
// found in SERVICE, and the FCS verdict.
#pragma once

#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/road/frame_check_sequence.h"

class ZuvevuriruZedudored;

// samples: the data field, one column per antenna; chanEst: the L-LTF
// estimate, 52 I x 1 x Nr. Outputs the PSDU bits (8 PSDULength), the
// equalised data symbols (48 x Nsym), per-symbol phase and slope, the noise
// variance and the scrambler seed (0 .. 127). Returns 0 when the FCS checks,
// -1 when it does not (every output still filled). Throws
// std::invalid_argument for an MCS outside 0 .. 7, a channel estimate that is
// not 52 rows per subchannel or has other antennas than the samples.
ZD::wlanMACDecodeStatus trackingNonHTDataRecover(ZuvevuriruZedudored* instance,
                                                  const coder::array<creal32_T, 2>& samples,
                                                  const coder::array<creal32_T, 3>& chanEst,
                                                  const ZD::wlanNonHTConfig& cfg,
                                                  const trackingRecoveryConfig& options,
                                                  coder::array<signed char, 1>& psdu,
                                                  coder::array<creal32_T, 2>& eqDataSym,
                                                  coder::array<float, 1>& phase, coder::array<float, 1>& slope,
                                                  float& noiseVar, signed char& scramblerSeed);

// Demapping to PSDU: data symbols 48 x Nsym, their CSI (48), the decision
// text; returns the seed.
signed char wlanNonHTDataBitRecover_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& eqDataSym,
                                        float noiseVar, const coder::array<float, 1>& csi,
                                        const ZD::wlanNonHTConfig& cfg, const char decision[4],
                                        coder::array<signed char, 1>& psdu);
