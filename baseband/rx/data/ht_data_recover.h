// Recovery of the data field of an HT-mixed PPDU (20 or 40 MHz, one to four
// spatial streams, BCC over one or two encoders or LDPC, space-time block
// coded or not) into PSDU bits.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

// samples: the data field, one column per antenna; chanEst: Nocc x Nsts x Nr
// (extension streams dropped). Outputs the PSDU bits (8 PSDULength), the
// equalised data symbols (Nsd x Nsym x Nss: with STBC the space-time streams
// are combined into their spatial streams), the scrambler seed (one entry),
// per-symbol phase and slope. A PSDU length of 0 gives empty bits and seed,
// no symbols and a single zero phase and slope. Throws std::invalid_argument
// for an MCS outside 0 .. 31, a channel estimate of other subcarriers, streams
// or antennas than the configuration and the samples, and stream counts that
// no STBC pairing gives.
void trackingHTDataRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                           const coder::array<creal32_T, 3>& chanEst, const ZD::b_wlanHTConfig& cfg,
                           const trackingRecoveryConfig& options, coder::array<signed char, 1>& psdu,
                           coder::array<creal32_T, 3>& eqDataSym, coder::array<signed char, 1>& scramblerSeed,
                           coder::array<float, 1>& phase, coder::array<float, 1>& slope);
