// What the HE and EHT data fields work with besides the plan and codec caches
// and the scratch of every data field: the engine (whose RU tone-plan records
// place EHT RUs and multiple RUs), the post-FEC padding generator of the
// format, the engine's global random stream for the unseeded sources, and
// the buffers these fields reuse from one PPDU to the next.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/dsp/random_numbers.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/data/post_fec_padding.h"
#include "baseband/tx/data_eht/scramble_eht.h"
#include "baseband/tx/data_eht/segment_parse_eht.h"
#include "baseband/tx/data_he_eht/post_fec_padding_kept_he_eht.h"
#include "baseband/tx/data_he_eht/user_coding_he_eht.h"
#include "baseband/tx/fields_eht/eht_training_rus.h"
#include "baseband/tx/fields_he/he_training_rus.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The HE SU data field's RU, the rows of its data and pilot tones and the
// channel grid's rows outside it, kept with the configuration they were
// built for (its training values decide).
struct HeSUDataPlan {
    bool built = false;
    wlanHESUConfig builtFor{};
    HeTrainingPlan plan;
    coder::array<int, 1> dataRows, pilotRows;
    coder::array<int, 1> idleRows;  // of the channel grid, outside the RU
};

struct HeEhtDataScratch {
    // The RUs of the field and the placement of one RU.
    HeSUDataPlan heSUPlan;
    HeTrainingPlan hePlan;
    EhtTrainingPlan ehtPlan;
    bool ehtPlanBuilt = false;
    EHTMUConfig ehtPlanFor{};  // the configuration ehtPlan was built for
    EhtRUInfo ehtRUs;        // the RUs that carry data, and their tone counts
    coder::array<double, 2> ruTones;
    HeRUPlacementScratch placement;
    coder::array<creal_T, 3> fftGrid;

    // One RU: its users' points and pilots on their streams, its grid, and
    // the rows of its data and pilot tones.
    coder::array<creal_T, 3> ruPoints;
    coder::array<double, 3> ruPilots;
    coder::array<creal_T, 3> ruGrid;
    coder::array<int, 1> dataRows, pilotRows;
    coder::array<double, 1> pilotSubcarriers;
    coder::array<creal_T, 1> unitRotation;
    // A lone RU of unit scale filled straight into the channel grid: its
    // rows there, and the shifts' factors of every grid row (1 outside it).
    coder::array<int, 1> gridDataRows, gridPilotRows;
    coder::array<creal_T, 1> gridShifts;

    // One user: its pad bits, scrambler columns, points and pilots.
    coder::array<signed char, 2> padBits;
    KeptSeededPadding seededPadding;
    EhtScramblerSequence scramblerSequence;
    coder::array<signed char, 1> padColumn;
    coder::array<unsigned char, 2> scramblerColumns;
    coder::array<creal_T, 3> userPoints;
    coder::array<double, 3> userPilots;
    PilotPatternWork pilotPatterns;  // what the HE and EHT pilots are worked out in
    coder::array<double, 2> symbolIndices;
    coder::array<double, 2> ruSizes;
    LdpcToneMap toneMap;

    // The coding records of the users.
    coder::array<HeCodingParameters, 1> heUsers;
    coder::array<EhtCodingParameters, 1> ehtUsers;

    // The EHT chain's subblocks: bits, parameter lists and points.
    coder::array<EhtSubblockBits, 2> subblocks;
    coder::array<double, 2> subblockRuSizes, blockSizes, extraFlags, fullPositions, otherPositions, subblockBits;
    coder::array<creal_T, 3> subblockPoints;
    coder::array<creal_T, 3> subblockMapped;
};

struct HeEhtDataContext {
    ZuvevuriruZedudored* engine;
    DataFieldContext data;
    PostFecPaddingGenerator& padding;
    ZD::RandomNumberState& globalStream;
    HeEhtDataScratch& scratch;
    // Where the data field is modulated in place, when not null (instead of
    // into the array the data field is given).
    const ChainRows* into = nullptr;
};

// The engine's caches and data-field buffers with its HE padding generator,
// the data field modulated into `into` when it is not null.
HeEhtDataContext heDataContext(ZuvevuriruZedudored* inst, const ChainRows* into = nullptr);
// The same with its EHT padding generator.
HeEhtDataContext ehtDataContext(ZuvevuriruZedudored* inst, const ChainRows* into = nullptr);

}  // namespace ZD::wlan::internal
