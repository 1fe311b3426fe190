// The EHT preamble fields of the last configuration of each EHT generator,
// kept between PPDUs: L-STF, L-LTF, L-SIG, U-SIG, EHT-SIG, EHT-STF and
// EHT-LTF are built again only when a value of the configuration changes.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

struct EhtPreamble {
    coder::array<creal_T, 2> lstf, lltf, lsig, usig, sig, stf, ltf;

    bool built = false;
    EHTMUConfig builtFor;  // the configuration the fields were built for
};

// `kept` brought up to date for cfg: a field that throws leaves it marked
// unbuilt.
void updateEhtPreamble(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, EhtPreamble& kept);
void updateEhtPreamble(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, EhtPreamble& kept);

}  // namespace ZD::wlan::internal
