// What the data-field generators work with: the FFT plan caches and the LDPC
// codec cache they reach through the modulator and the encoder, and the
// transmit scratch whose buffers they reuse from one PPDU to the next (they
// grow to the largest PPDU seen). One context serves one thread at a time.
#pragma once

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/engine/road_state_slot.h"
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/fec/bcc/interleaver_he.h"
#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/bcc_symbol_points.h"
#include "baseband/tx/data/post_fec_padding.h"
#include "baseband/tx/data/scramble.h"
#include "baseband/tx/data/vht_data_layout.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// Per-user rate parameters of a multi-user field, one entry per user.
struct UserRateRows {
    coder::array<double, 2> rate, nbpscs, ncbps, ndbps, nes, nss, mSTBC;
};

// After a call the buffers hold the stages of the last PPDU (or of its last
// user): data bits before and after scrambling, encoder input and coded bits,
// stream-parsed and interleaved bits, constellation points and the grids.
struct DataFieldScratch {
    coder::array<signed char, 1> dataBits;
    coder::array<signed char, 1> scrambled;
    coder::array<signed char, 2> encoderInput;
    coder::array<signed char, 2> coded;
    coder::array<signed char, 1> ldpcCoded;
    coder::array<signed char, 2> parsed;
    coder::array<signed char, 3> segments;
    std::vector<std::uint64_t> packedCoded;  // coded bits packed, when mapped straight into points
    coder::array<signed char, 2> interleaved;
    coder::array<signed char, 3> interleavedSegments;
    InterleaverPositionCache interleaverPositions;
    HeInterleaverWork heInterleaver;
    BccSymbolPointTables bccSymbolPoints;
    coder::array<creal_T, 3> points;
    coder::array<creal_T, 3> joined;
    coder::array<creal_T, 3> spaceTimeStreams;
    coder::array<creal_T, 3> userStreams;
    coder::array<creal_T, 3> grid;
    coder::array<creal_T, 3> shifted;
    coder::array<creal_T, 3> mapped;
    coder::array<creal_T, 3> fftGrid;

    // Geometry, pilots, rotations and shifts of the last field.
    coder::array<double, 1> active, bins, binsCopy, dataPositions, pilotPositions;
    coder::array<double, 2> legacyPilots;
    coder::array<double, 3> pilots;
    // What the Non-HT field made `legacyPilots` from and the HT field made
    // `pilots` from, so that a field of the same symbol count, bandwidth and
    // streams keeps them (no symbols: none made).
    struct PilotsMade {
        double symbols = -1.0;
        std::string bandwidth;
        double streams = 0.0;
        bool operator==(const PilotsMade&) const = default;
        // Runs `make`, which makes the pilots, unless they were made from `want`.
        template <class Make>
        void makeUnlessFrom(PilotsMade want, Make make)
        {
            if (*this == want) return;
            *this = {};
            make();
            *this = std::move(want);
        }
    };
    PilotsMade legacyPilotsMade, htPilotsMade;
    coder::array<creal_T, 1> rotation;
    coder::array<bool, 2> inactive;
    coder::array<double, 1> shifts, subcarriers, toneMap;
    bool toneMapFound = false;                  // toneMap holds the LDPC tone map of
    coder::array<char, 2> toneMapBandwidth;     // this bandwidth
    coder::array<creal_T, 1> shiftPhases;  // one stream's cyclic-shift factor per row
    coder::array<int, 1> dataRows, pilotRows, fftRows;
    coder::array<int, 1> pointRows;  // the data row of each point left in mapping order
    coder::array<creal_T, 1> toneRotation;
    coder::array<double, 2> ldpcPayload, ldpcShortening, ldpcPunctured, ldpcRepeated;
    LdpcCodewordLayout heLdpcLayout;  // the HE and EHT users' LDPC codewords

    // Per-user values of the VHT field.
    std::vector<ScramblerState> scramblerStates;
    coder::array<double, 2> userPadBits, userPsduLength;
    UserRateRows userRates;
    coder::array<signed char, 1> sigB;
    VhtDataLayout vhtLayout;  // the VHT field's tones and pilots, kept with their configuration
};

struct DataFieldContext {
    ZD::coder::internal::fft::fftw::FftPlanState& plans;
    LdpcCodecCache& ldpc;
    DataFieldScratch& scratch;
};

// The engine's plan and codec caches with the given scratch.
DataFieldContext dataFieldContext(ZuvevuriruZedudored* inst, DataFieldScratch& scratch);

// What an engine keeps for its data fields: the scratch, the post-FEC
// padding generators of the HE and of the EHT data field, and the further
// buffers of the data fields built on this folder (their own type, created on
// first use).
struct DataFieldState {
    DataFieldScratch scratch;
    PostFecPaddingGenerator hePadding;
    PostFecPaddingGenerator ehtPadding;
    RoadStateSlot formatScratch;
};

// The engine's data-field state (built on first use).
DataFieldState& engineDataFieldState(ZuvevuriruZedudored* inst);

// Runs generate(context) on the engine's caches and its data-field scratch:
// the engine-taking forms of the generators.
template <typename Generate>
void withEngineContext(ZuvevuriruZedudored* inst, Generate&& generate)
{
    DataFieldContext ctx = dataFieldContext(inst, engineDataFieldState(inst).scratch);
    generate(ctx);
}

}  // namespace ZD::wlan::internal
