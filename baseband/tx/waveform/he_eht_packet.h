// The packet of an HE or EHT PPDU laid into the zeroed output: the preamble
// fields one after another, the data field with the HE-LTF midambles inserted
// after every period of data symbols, and the packet extension as the cyclic
// continuation of the last OFDM symbol without its guard interval (the last
// data symbol, or the last LTF symbol of a packet without data). Every antenna
// column is built from its own samples. A part that does not fit the packet,
// or parts that do not fill it exactly, are refused with std::invalid_argument.
#pragma once

#include <span>

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/waveform/window_waveform.h"

namespace ZD::wlan::internal {

// Sample counts of one packet.
struct HeEhtPacketShape {
    int packetRows = 0;        // the whole packet, packet extension included
    int dataSymbolRows = 0;    // one data symbol with its guard interval
    int dataGuardRows = 0;     // the guard interval of a data or LTF symbol
    int ltfSymbolRows = 0;     // one LTF symbol with its guard interval
    int extensionRows = 0;     // the packet extension
    int midambles = 0;         // midambles in the data field
    int midamblePeriod = 0;    // data symbols before each midamble
};

// The per-symbol lists of the packet, as the windowing takes them, and what
// the windowing works in.
struct HeEhtSymbolLists {
    coder::array<double, 2> lengths;
    coder::array<double, 2> prefixes;
    coder::array<double, 2> appended;
    WindowWorkspace window;
};

// Sample counts of k x duration (ns), refused unless whole (to within 1e-6)
// and not negative.
int wholeSamples(const char* format, const char* what, double samplesPerNanosecond, double durationNs);
// The truncated antenna count, refused unless 1 .. 64.
int transmitChains(const char* format, double numTransmitAntennas);

// The users' PSDUs of a multi-user packet, each cut or repeated to its
// length (8 x octets): one given PSDU serves every user, several are taken one
// for one; any other count is refused. Each PSDU is a view on the given bits,
// or on a copy in `copies` when they are too few (see userPSDUBitsInPlace).
// `scrambler` gets one entry per user.
void userPSDUs(const char* format, const coder::array<cell_wrap_10, 1>& bits, int numUsers,
               const coder::array<double, 2>& psduOctets, double scramblerInit, coder::array<cell_wrap_10, 2>& psdus,
               coder::array<cell_wrap_10, 2>& copies, coder::array<double, 2>& scrambler);

// preamble: the fields in transmission order (the L-SIG given twice for the
// RL-SIG); ltf: the LTF field, repeated as every midamble; data: null without
// a data field; dataInPlace: the data field's rows of `out` were written in
// place (see heEhtDataRowsInPlace) and `data` is not read. `out` becomes the
// packet followed by round(idleTime x rate) idle samples, `chains` columns,
// windowed at the symbol edges.
void buildHeEhtWaveform(const char* format, std::span<const coder::array<creal_T, 2>* const> preamble,
                        const coder::array<creal_T, 2>& ltf, const coder::array<creal_T, 2>* data, bool dataInPlace,
                        const HeEhtPacketShape& shape, HeEhtSymbolLists& lists, double sampleRate, double idleTime,
                        int chains, coder::array<creal_T, 2>& out);
// For a packet without midambles, the rows of `out` its data field takes
// (between the preamble and the packet extension), `out` sized for the
// packet as buildHeEhtWaveform sizes it; for one with midambles, none (a null
// `first`) and `out` as it was.
ChainRows heEhtDataRowsInPlace(const char* format, std::span<const coder::array<creal_T, 2>* const> preamble,
                               const HeEhtPacketShape& shape, double sampleRate, double idleTime, int chains,
                               coder::array<creal_T, 2>& out);

}  // namespace ZD::wlan::internal
