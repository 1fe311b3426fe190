// What the HE and EHT generators of one engine keep of their preambles, and
// the lists they fill for every packet (kept at the size of the last), in the
// slot the generators' buffers hold for them.
#pragma once

#include "baseband/numeric/generated_names.h"
#include "baseband/tx/waveform/he_eht_packet.h"
#include "baseband/tx/waveform/waveform_generator_eht_preamble.h"
#include "baseband/tx/waveform/waveform_generator_he_preamble.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// A packet's symbol lists, its users' PSDU bits (views on the given bits or
// on the copies beside them), scrambler values and PSDU lengths, and (EHT
// SU) the one PSDU given as a list (a view on it).
struct HeEhtPacketLists {
    HeEhtSymbolLists symbols;
    coder::array<cell_wrap_10, 2> psdus, psduCopies;
    coder::array<double, 2> scrambler;
    coder::array<cell_wrap_10, 1> given;
    coder::array<double, 2> psduLengths;
};

struct HeEhtPreambles {
    HeSUPreamble heSU;
    EhtPreamble ehtSU;
    EhtPreamble ehtMU;
    HeEhtPacketLists packet;
};

HeEhtPreambles& keptPreambles(ZuvevuriruZedudored* inst);

}  // namespace ZD::wlan::internal
