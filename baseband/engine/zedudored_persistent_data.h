// The persistent state of one baseband engine: every variable that the
// baseband routines keep from one call to the next, as the state types of the
// folders that own them. The dsp states are its bases (their members are the
// engine's own); further members are declared in the order the engine
// constructs them and join in their places.
#pragma once

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/config/parameters/eht_config_work.h"
#include "baseband/config/ru/allocation_memo_eht.h"
#include "baseband/config/ru/ru_subcarrier_cache.h"
#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/dsp/random_numbers.h"
#include "baseband/dsp/resample_filter_cache.h"
#include "baseband/engine/road_state_slot.h"

// Bases: the random-number states; the FFTW plan caches, whose plans the
// engine's destructor destroys; the anti-alias filters of the common
// resampling ratios.
struct ZedudoredPersistentData : ZD::RandomNumberState,
                                 ZD::coder::internal::fft::fftw::FftPlanState,
                                 ResampleFilterState {
    // The RU last placed by the HE and by the EHT OFDM information.
    RuSubcarrierCache heRuCache;
    RuSubcarrierCache ehtRuCache;
    // The EHT allocation read last.
    EhtAllocationMemo ehtAllocation;
    // What the transmitter works an EHT configuration's per-PPDU quantities out in.
    ZD::wlan::internal::EhtConfigWork ehtConfigWork;

    // LDPC encoder and decoder configurations and their work storage.
    ZD::wlan::internal::LdpcCodecCache ldpcCodec;

    // The transmit road's state (configuration templates, split filter,
    // scratch) and the CRC objects of MAC framing, shared by both roads.
    RoadStateSlot txRoad;
    RoadStateSlot macFraming;
    // The buffers the data-field generators reuse from one PPDU to the next.
    RoadStateSlot txDataField;
    // The PPDU generators' PSDU bits and data-field samples.
    RoadStateSlot txGenerators;

    // The receive front end's stream state, format templates and fine-timing
    // references.
    RoadStateSlot rxStream;
    // The receive road's stage work arrays and decoding cache structures.
    RoadStateSlot rxRoad;
    // The demappers' approximate-LLR tables, the EVM reference constellations
    // and the tracked demodulator's work arrays.
    RoadStateSlot rxDemod;
    // The HE and EHT signalling stages' tables (the pre-HE SIG geometry).
    RoadStateSlot rxSignalling;
};

struct ZedudoredStackData {
    ZedudoredPersistentData* pd = nullptr;
};
