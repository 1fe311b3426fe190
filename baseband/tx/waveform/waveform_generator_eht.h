// The PPDU waveform of an EHT packet, multi-user (built from an RU
// allocation) or single user: L-STF, L-LTF, L-SIG and its repetition, U-SIG,
// EHT-SIG, EHT-STF, EHT-LTF, the data field, the packet extension as the
// cyclic continuation of the last symbol, idle samples, then symbol-edge
// windowing; one column per transmit antenna. A packet whose users carry no
// data is a no-data packet: the preamble and its extension. A request the
// format cannot carry throws std::invalid_argument naming the value, before
// any sample is written, and leaves the waveform empty.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

// One PSDU for every user, or one per user; any other count is refused.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 1>& bits,
                           const c_wlanEHTMUConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);
// The bits of the single user.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& bits,
                           const d_wlanEHTMUConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);

}  // namespace ZD
