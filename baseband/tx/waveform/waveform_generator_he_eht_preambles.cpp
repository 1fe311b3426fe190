/*
 * Hands out the preamble store held in an engine's generator buffers, fetched by type.
 */
#include "baseband/tx/waveform/waveform_generator_he_eht_preambles.h"

#include "baseband/tx/waveform/generator_buffers.h"

namespace ZD::wlan::internal {

HeEhtPreambles& keptPreambles(ZuvevuriruZedudored* inst)
{
    return generatorBuffers(inst).heEht.get<HeEhtPreambles>();
}

}  // namespace ZD::wlan::internal
