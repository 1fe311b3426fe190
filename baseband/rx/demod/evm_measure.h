// Error vector magnitude of equalised symbols in dB, relative to the unit
// average power of the 802.11 constellations: 20 log10 of the RMS distance to
// the nearest point of the constellation of the bits per subcarrier (1 BPSK,
// where the imaginary part is all error; 2 .. 10 QPSK to 1024-QAM; any other
// value 4096-QAM). An empty vector gives NaN.
//
// The data-field form measures symbol by symbol (all streams of a symbol
// together) and returns the mean of the per-symbol dB values. The
// per-subcarrier output holds, per subcarrier (and stream), the EVM over all
// symbols; with no symbol nothing is measured and it is returned empty, never
// as zeros that would read as a measurement.
#pragma once

#include <span>

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/demod/evm_references.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The one measurement. Allocates nothing once the references are built.
float symbolEvm(EvmReferences& references, std::span<const creal32_T> symbols, double bitsPerSubcarrier);

}  // namespace ZD::wlan::internal

float calculateEVM(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 1>& symbols, double bitsPerSubcarrier);

// Per-symbol EVM 1 x Nsym; per-subcarrier EVM Nsc (x streams), empty without
// symbols.
float calculateDataSymEVM(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                          const ZD::wlanNonHTConfig& cfg, coder::array<float, 2>& perSymbol,
                          coder::array<float, 1>& perSubcarrier);
float calculateDataSymEVM(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                          const ZD::b_wlanHTConfig& cfg, coder::array<float, 2>& perSymbol,
                          coder::array<float, 2>& perSubcarrier);
float calculateDataSymEVM(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                          const ZD::b_wlanVHTConfig& cfg, coder::array<float, 2>& perSymbol,
                          coder::array<float, 2>& perSubcarrier);
float calculateDataSymEVM(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                          const ZD::b_wlanVHTConfig& cfg, double user, coder::array<float, 2>& perSymbol,
                          coder::array<float, 2>& perSubcarrier);
float calculateDataSymEVM(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                          const ZD::wlanEHTRecoveryConfig* cfg, coder::array<float, 2>& perSymbol,
                          coder::array<float, 2>& perSubcarrier);
float calculateDataSymEVM(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                          const ZD::wlanHERecoveryConfig* cfg, coder::array<float, 2>& perSymbol,
                          coder::array<float, 2>& perSubcarrier);
