// Recovery of one user's PSDU from the data field of a VHT PPDU (20 to
// 160 MHz, single- or multi-user, BCC or LDPC per user, space-time block coded
// or not): each user decoded with its own MCS, streams, coding and length.
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

// samples: the data field, one column per antenna; chanEst: Nocc x Nsts,total
// x Nr; pilotEstimate: the single-stream estimates at the pilots, Np x (VHT-LTF
// symbols) x Nr. Outputs the user's PSDU bits, SERVICE bits 8 .. 15 after
// descrambling (the field of the SIG-B CRC), the scrambler seed (one entry),
// the user's equalised data symbols (Nsd x Nsym x Nss), per-symbol phase and
// slope. APEPLength 0 gives empty bits, no symbols and a single zero phase and
// slope. Throws std::invalid_argument for a user number outside the users, a
// user without a rate, stream or coding entry, space-time streams that no
// STBC pairing gives for its spatial streams, and estimates of other sizes
// than the configuration and the samples.
void trackingVHTDataRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                            const coder::array<creal32_T, 3>& chanEst,
                            const coder::array<creal32_T, 3>& pilotEstimate, const ZD::b_wlanVHTConfig& cfg,
                            const trackingRecoveryConfig& options, coder::array<signed char, 1>& psdu,
                            coder::array<signed char, 1>& serviceBits, coder::array<signed char, 1>& scramblerSeed,
                            coder::array<creal32_T, 3>& eqDataSym, coder::array<float, 1>& phase,
                            coder::array<float, 1>& slope);
// The same for user `user` (1-based) of a multi-user PPDU.
void trackingVHTDataRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                            const coder::array<creal32_T, 3>& chanEst,
                            const coder::array<creal32_T, 3>& pilotEstimate, const ZD::b_wlanVHTConfig& cfg,
                            double user, const trackingRecoveryConfig& options, coder::array<signed char, 1>& psdu,
                            coder::array<signed char, 1>& serviceBits, coder::array<signed char, 1>& scramblerSeed,
                            coder::array<creal32_T, 3>& eqDataSym, coder::array<float, 1>& phase,
                            coder::array<float, 1>& slope);
