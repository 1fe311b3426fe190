// What the PPDU generators of one engine keep between PPDUs: the PSDU bits
// they select, the samples of the data field and of the SIG fields, the
// legacy training fields of the last configuration of each format, the HT
// training fields of the last HT configuration, and the HE and EHT
// generators' own. Kept
// at the size of the last PPDU, so a warm generator of the same lengths
// neither allocates nor zeroes them.
#pragma once

#include <string>
#include <vector>

#include "baseband/engine/road_state_slot.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/generated_names.h"
#include "baseband/tx/fields/sig_field_scratch.h"
#include "baseband/tx/fields/stream_field_scratch.h"
#include "baseband/tx/waveform/window_waveform.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The L-STF and L-LTF depend only on the bandwidth, the transmit chains, the
// legacy cyclic shift and (Non-HT) the inactive subchannels: built again only
// when one of them changes (the shift compared by its bits).
struct LegacyTrainingFields {
    bool built = false;
    std::string bandwidth;
    double antennas = 0.0;
    double cyclicShift = 0.0;
    bool inactiveSubchannels = false;
    coder::array<creal_T, 2> lstf, lltf;
};

// The HT-STF and HT-LTF depend only on the bandwidth, the space-time,
// extension and transmit streams, the spatial mapping and (custom mappings
// and extension streams) its matrix: built again only when one of them
// changes (numbers compared by their bits).
struct HTTrainingFields {
    bool built = false;
    std::string bandwidth;
    double spaceTimeStreams = 0.0;
    double extensionStreams = 0.0;
    double antennas = 0.0;
    std::string mapping;
    bool readsMatrix = false;
    coder::array<creal_T, 3> matrix;  // when read
    coder::array<creal_T, 2> htstf, htltf;
};

// The per-symbol lengths and prefixes (samples) of the last packet and the
// lists the window takes.
struct SymbolLists {
    std::vector<double> lengths, prefixes;
    coder::array<double, 2> lengthList, prefixList, appendedList;
    WindowWorkspace window;
};

// What the VHT generator works in besides the shared buffers: the users'
// validated figures, scrambler seeds and PSDU bits (views on the given bits
// or on the copies beside them) and what its VHT-STF, VHT-LTF and VHT-SIG-B
// builders work in. Every array is written whole before it is read.
struct VHTGeneratorScratch {
    coder::array<double, 2> padBits, psduLength, scrambler;
    coder::array<cell_wrap_10, 2> psdus, psduCopies;
    StreamFieldScratch fields;  // what the VHT-STF, VHT-LTF and VHT-SIG-B builders work in
};

struct GeneratorBuffers {
    coder::array<signed char, 1> psdu;  // Non-HT and HT
    coder::array<creal_T, 2> data;      // every data field writes all of its samples
    coder::array<creal_T, 2> lsig, sig;  // the L-SIG and the HT-SIG or VHT-SIG-A, written whole
    SigFieldScratch sigScratch;          // what the Non-HT and HT SIG builders work in
    LegacyTrainingFields nonHT, ht, vht;
    HTTrainingFields htTraining;
    VHTGeneratorScratch vhtScratch;
    SymbolLists layout;
    RoadStateSlot heEht;  // the HE and EHT generators' preamble fields
};

// The engine's generator buffers (built on first use).
GeneratorBuffers& generatorBuffers(ZuvevuriruZedudored* inst);

}  // namespace ZD::wlan::internal
