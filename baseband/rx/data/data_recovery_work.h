// The arrays the Non-HT, HT and VHT data-field recoveries work in. An engine
// keeps one set between PPDUs (in its demodulation state), so a warm recovery
// of a PPDU no longer than the last ones takes its arrays from here instead of
// allocating them.
#pragma once

#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/fec/bcc/interleaver_permutation.h"
#include "baseband/fec/bcc/viterbi_workspace.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// BCC decoding over several encoders: the deinterleaver's position lists and
// the CSI weights it applies, the Viterbi survivor memory, the hard decoder's
// 0/1 input and one encoder's decoded bits.
struct BccDecodeWork {
    interleave::InterleaverWorkspace deinterleaver;
    std::vector<float> weights;
    ViterbiWorkspace viterbi;
    std::vector<float> hard;
    std::vector<signed char> column;
};

// From equalised symbols to decoded bits (one user).
struct UserBitWork {
    coder::array<char, 2> bandwidth;                   // completed
    coder::array<creal32_T, 4> symbols, mappedSymbols;  // Nsd/seg x Nsym x Nss x Nseg
    coder::array<float, 3> csiColumns;                 // Nsd x 1 x Nss
    coder::array<float, 4> csiSegments, mappedCsi;     // Nsd/seg x 1 x Nss x Nseg
    coder::array<double, 1> toneMap;
    coder::array<float, 4> values;                     // demapped and weighted
    coder::array<float, 3> deinterleaved, joined;
    coder::array<float, 2> encoders;
    BccDecodeWork bcc;
};

// The per-codeword layout of one user's LDPC-coded field.
struct LdpcFieldLayout {
    coder::array<double, 2> payload, shortening, punctured, repeated;
    double rate = 0.0;
    double numCodewords = 0.0;
    double codewordLength = 0.0;
};

struct DataRecoveryWork {
    // Per-user rate parameters (rate, bits per subcarrier, coded and data
    // bits per symbol, encoders, streams, STBC), codings and PSDU lengths.
    coder::array<double, 2> rates[7];
    coder::array<TextCell, 2> codings;
    coder::array<double, 2> psduLengths;
    // The field's OFDM geometry.
    coder::array<double, 1> active, bins, binsCopy, dataPositions, pilotPositions;
    coder::array<creal_T, 1> rotation;
    // Reference pilots in the forms the formats give them.
    coder::array<double, 1> pilotIndices;
    coder::array<double, 2> pilots2;
    coder::array<double, 3> pilots3;
    coder::array<float, 2> pilotsSingle;
    // Channel at the pilots (VHT) and of the user's streams.
    coder::array<creal32_T, 3> pilotChannel, userChannel;
    // Tracked demodulation and equalisation.
    coder::array<creal32_T, 3> demodulated, demodulatedPilots, merged, mergedEstimate;
    coder::array<creal32_T, 3> dataSymbols, dataChannel;  // at the data subcarriers
    coder::array<creal32_T, 2> equalised;
    coder::array<float, 1> csi, dataCsi;
    coder::array<float, 2> csiStreams;
    // Non-HT demapping, deinterleaving and decoding.
    coder::array<float, 2> values;
    coder::array<float, 1> deinterleaved;
    BccDecodeWork bcc;
    UserBitWork user;
    LdpcFieldLayout ldpcLayout;
    coder::array<char, 2> bandwidth;
    // Decoded data-field bits.
    coder::array<signed char, 1> decoded;
};

}  // namespace ZD::wlan::internal
