// Format of a received PPDU from the symbols after the L-LTF: a repeated
// L-SIG with its HE-SIG-A or U-SIG for HE and EHT, otherwise the L-SIG and
// the QBPSK tests on the first three symbols.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

// Returns the L-SIG failure flag. Outputs: format text, L-SIG bits, pre-HE
// channel estimate, SIG bits, EHT recovery configuration, rate index, LENGTH,
// SIG failure, SIG EVM (dB).
bool wlanFormatDetect_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                          const coder::array<creal32_T, 3>& chanEst, float noiseVar, coder::array<char, 2>& cbw,
                          const trackingRecoveryConfig& options, coder::array<char, 2>& format,
                          coder::array<signed char, 1>& lsigBits, coder::array<creal32_T, 3>& preHEEstimate,
                          coder::array<signed char, 1>& sigBits, ZD::wlanEHTRecoveryConfig& ehtConfig,
                          double& rateIndex, double& length, bool& sigFailed, float& sigEVM);

// The legacy tests alone (the L-SIG and QBPSK in the first three symbols),
// for a PPDU whose HE or EHT reading the later stages refused: "Non-HT",
// "HT-MF", "VHT" or "HT-GF" ("Unknown" for a bandwidth without them or
// fewer than three symbols). Returns the L-SIG failure flag; writes the L-SIG
// bits, rate index, LENGTH and SIG EVM as the full detection does.
bool legacyFormatDetect(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                        const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                        const trackingRecoveryConfig& options, coder::array<char, 2>& format,
                        coder::array<signed char, 1>& lsigBits, double& rateIndex, double& length, float& sigEVM);

namespace ZD::wlan::internal {
// At least half of the symbols lean to the imaginary axis.
bool detectQBPSK(const creal32_T* symbols, int count);
}  // namespace ZD::wlan::internal
