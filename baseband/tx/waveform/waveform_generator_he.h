// The PPDU waveform of an HE packet: single user ("HE-SU", or "HE-EXT-SU" at
// 20 MHz with extended range) or multi-user. L-STF, L-LTF, L-SIG and its
// repetition, HE-SIG-A, HE-SIG-B (multi-user), HE-STF, HE-LTF, the data field
// with an HE-LTF midamble after every period of data symbols when high Doppler
// asks for them, the packet extension as the cyclic continuation of the last
// symbol, idle samples, then symbol-edge windowing; one column per transmit
// antenna. A packet whose users carry no data is a no-data packet: the
// preamble and its extension. A request the format cannot carry throws
// std::invalid_argument naming the value, before any sample is written, and
// leaves the waveform empty.
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

// The first PSDU is sent; an empty list is refused when the packet has data.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 1>& bits,
                           const wlanHESUConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);
// One PSDU for every user, or one per user; any other count is refused.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 1>& bits,
                           const wlanHEMUConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);

}  // namespace ZD
