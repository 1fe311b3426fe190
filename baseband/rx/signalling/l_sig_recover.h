// L-SIG: one equalised BPSK symbol to its 24 bits, the Non-HT rate index and
// the LENGTH, with the parity and R4 checks.
#pragma once

#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

// 48 data subcarriers, or 52 of which the outer two on each side are dropped.
// Returns the rate index (0 = 6 Mbit/s ... 7 = 54 Mbit/s); failed[0] true on a
// parity or R4 error. Empty input: empty bits and flag, rate 0.
double wlanLSIGBitRecover_mod(const coder::array<creal32_T, 1>& symbols, float noiseVar,
                              const trackingRecoveryConfig& options, coder::array<signed char, 1>& bits,
                              coder::array<bool, 1>& failed, double& length);

namespace ZD::wlan::internal {
double interpretLSIG(const coder::array<signed char, 1>& bits, double& length);
}  // namespace ZD::wlan::internal
