// What the HE and EHT generators of one engine keep of their preambles, in
// the slot the generators' buffers hold for them.
#pragma once

#include "baseband/tx/waveform/waveform_generator_eht_preamble.h"
#include "baseband/tx/waveform/waveform_generator_he_preamble.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

struct HeEhtPreambles {
    HeSUPreamble heSU;
    EhtPreamble ehtSU;
    EhtPreamble ehtMU;
};

HeEhtPreambles& keptPreambles(ZuvevuriruZedudored* inst);

}  // namespace ZD::wlan::internal
