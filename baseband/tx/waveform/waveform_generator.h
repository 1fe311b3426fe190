// The PPDU waveform of one packet: the format's fields in order, the data
// field, idle samples, then symbol-edge windowing. One column per transmit
// chain. A request the format cannot carry throws std::invalid_argument
// naming the value, before any field is generated, and leaves the waveform
// empty.
#pragma once

#include <cstdint>
#include <span>

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

// Non-HT OFDM or DSSS; the bits (any shape, column-major) are rounded to 0/1.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<double, 2>& bits,
                           const wlanNonHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);
// HT-mixed.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<double, 2>& bits, const wlanHTConfig& cfg,
                           double idleTime, double scramblerInit, coder::array<creal_T, 2>& waveform);
// The same two from bits that are 0 or 1 already (one element per bit), as
// the forms above call them once the bits are rounded.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& bits,
                           const wlanNonHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& bits,
                           const wlanHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);
// The same two from the PSDU's octets, each least significant bit first: the
// first PSDULength of them, which must be there.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, std::span<const std::uint8_t> psduOctets,
                           const wlanNonHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, std::span<const std::uint8_t> psduOctets,
                           const wlanHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);
// VHT; one bit vector per user, or a single one for every user.
void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 1>& bits,
                           const wlanVHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform);

}  // namespace ZD
