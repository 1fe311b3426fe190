// Transmit-side BCC interleaving of the HE and EHT formats: the geometry by RU
// size and dual carrier modulation (DCM), and the zero bit inserted per OFDM
// symbol where DCM with BPSK leaves an odd block (106-, 132- and 242-tone RUs).
#pragma once

#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// Columns (returned), rows and rotation step for an RU size (truncated to a whole
// number; 56 is the 20 MHz SIG symbol, 78 and 132 the 52+26 and 106+26 multiple
// RUs) and B coded bits per subcarrier. A NaN rotation is never applied.
double heBCCInterleaveParameters(double ruSize, double bitsPerSubcarrier, bool dcm, double& rows, double& rotation);
// The same with DCM as a number: on when not 0 (NaN counts as on).
double b_heBCCInterleaveParameters(double ruSize, double bitsPerSubcarrier, double dcm, double& rows,
                                   double& rotation);

// What the data interleaving works in, kept by a caller that interleaves PPDU
// after PPDU: the source positions and the bits with their pad bits.
struct HeInterleaverWork {
    InterleaverPositionCache positions;
    coder::array<signed char, 1> padded;
};

// HE data of one user: (N x S) x streams x segments.
void heBCCInterleave(const coder::array<signed char, 3>& bits, double ruSize, double bitsPerSubcarrier, double n,
                     bool dcm, double lastSymbolCodedBits, coder::array<signed char, 3>& out);
void heBCCInterleave(HeInterleaverWork& work, const coder::array<signed char, 3>& bits, double ruSize,
                     double bitsPerSubcarrier, double n, bool dcm, double lastSymbolCodedBits,
                     coder::array<signed char, 3>& out);
// EHT data of one user: (N x S) x streams.
void c_heBCCInterleave(const coder::array<signed char, 2>& bits, double ruSize, double bitsPerSubcarrier, double n,
                       bool dcm, double lastSymbolCodedBits, coder::array<signed char, 2>& out);
void c_heBCCInterleave(HeInterleaverWork& work, const coder::array<signed char, 2>& bits, double ruSize,
                       double bitsPerSubcarrier, double n, bool dcm, double lastSymbolCodedBits,
                       coder::array<signed char, 2>& out);
// One content channel of the SIG symbols (one stream, 13 columns).
void b_heBCCInterleave(const coder::array<signed char, 1>& bits, double bitsPerSubcarrier, double n, bool dcm,
                       coder::array<signed char, 1>& out);

namespace he_interleave {

// True when DCM with BPSK on a 106-, 132- or 242-tone RU pads each symbol.
bool padsSymbols(bool dcm, double bitsPerSubcarrier, double ruSize);

// Number of symbols that carry a pad bit: L / (N - 1) when the last symbol is a
// full one, else one fewer than the whole symbols (never negative).
int paddedSymbols(int length, int n, double lastSymbolCodedBits);

}  // namespace he_interleave

}  // namespace ZD::wlan::internal
