// What the receive road of one engine keeps between calls besides the stream
// state: whether its one-time set-up has run, the decoding cache structures,
// and the work arrays of its stages, resized in place from call to call.
#pragma once

#include <cstdint>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/data_he_eht/data_equalise_he_eht.h"
#include "baseband/rx/equalise/ht_ltf_channel_estimate.h"
#include "baseband/rx/equalise/vht_ltf_channel_estimate.h"
#include "baseband/rx/road/decoded_ppdu.h"
#include "baseband/rx/road/eht_signalling_work.h"
#include "baseband/rx/road/fresh_preamble_work.h"
#include "baseband/rx/road/he_signalling_work.h"
#include "baseband/rx/road/result_acceleration_cache.h"

struct RxRoadWork {
    ZD::coder::array<creal32_T, 2> trimmed;     // the input rows not seen before
    ZD::coder::array<creal32_T, 2> dcRemoved;   // the tracked DC offset taken off
    ZD::coder::array<creal32_T, 2> corrected;   // after IQ correction
    ZD::coder::array<creal32_T, 2> shifted;     // after the input frequency shift
    ZD::coder::array<creal32_T, 2> resampled;   // after sampling-offset compensation
    ZD::coder::array<creal32_T, 2> window;      // the window a stage reads
    ZD::coder::array<creal32_T, 2> preamble;    // L-STF and L-LTF at the nominal rate
    ZD::coder::array<creal32_T, 2> lstf;
    ZD::coder::array<creal32_T, 2> lltf;
    ZD::coder::array<creal32_T, 2> lltfRotated;
    ZD::coder::array<creal32_T, 2> lltfCorrected;  // CFO removed; the results measure levels on it
    ZD::coder::array<creal32_T, 3> lltfDemodulated;
    ZD::coder::array<creal32_T, 4> lltfPerSymbol;  // tones x 2 x antennas x 1
    ZD::coder::array<creal32_T, 2> formatWindow;
    ZD::coder::array<double, 2> detection;
    ZD::coder::array<std::int64_t, 2> timing;
    ZD::coder::array<creal32_T, 2> shortTrainingEnd;  // the L-STF's last periods, up to a later timing peak
    ZD::coder::array<char, 2> bandwidthText;
    ZD::coder::array<char, 2> formatText;
    ZD::coder::array<creal32_T, 2> rawSignal;   // a PPDU's samples the history does not hold as one run
    // Where the current PPDU's detection window ended: giving the PPDU up never
    // moves the search back before it, whatever timing adjustment is asked for.
    std::int64_t detectionEnd = 0;
    // Where the current PPDU's format window ended; whether its format came
    // from the repeated-L-SIG reading (HE or EHT), and whether it is being
    // decoded as the legacy format its L-SIG describes after the HE or EHT
    // stages refused it.
    std::int64_t formatWindowEnd = 0;
    bool repeatedLSIG = false;
    bool legacyFallback = false;
    // Signalling and data stages.
    ZD::coder::array<creal32_T, 2> rotated;     // a window at the nominal rate, CFO removed
    ZD::coder::array<creal32_T, 2> dataField;   // rows of it a stage works on
    ZD::coder::array<creal32_T, 2> dataView;    // the same rows seen in place (never owns)
    ZD::coder::array<creal32_T, 2> ltfField;    // its training rows, when a stage keeps both
    ZD::coder::array<creal32_T, 2> joined;
    ZD::coder::array<creal32_T, 2> sigSymbols;
    ZD::coder::array<creal32_T, 3> ltf;
    ZD::coder::array<creal32_T, 3> ltfDemodulated;
    ZD::wlan::internal::HtLtfEstimateWork htLtfEstimate;  // the HT-LTF channel estimate's arrays
    ZD::VhtLtfEstimateWork vhtLtfEstimate;                 // the VHT-LTF channel estimate's arrays
    ZD::coder::array<creal32_T, 3> channel;
    ZD::coder::array<creal32_T, 3> channelData;
    ZD::coder::array<creal32_T, 3> pilotChannel;
    ZD::coder::array<signed char, 1> psdu;
    ZD::coder::array<signed char, 1> serviceCRC;
    ZD::coder::array<signed char, 1> seed;
    ZD::coder::array<creal32_T, 2> equalised2;
    ZD::coder::array<creal32_T, 3> equalised3;
    ZD::coder::array<float, 3> toneWeights3;          // the soft-value weight of every tone of equalised3
    ZD::coder::array<creal32_T, 3> demodulatedTones;  // a data field's active tones, before and
    ZD::coder::array<creal32_T, 3> equalisedTones;    // after equalisation
    ZD::coder::array<float, 1> segmentPhase;          // the tracking of one data segment
    ZD::coder::array<float, 1> segmentSlope;
    ZD::coder::array<float, 1> phase;
    ZD::coder::array<float, 1> slope;
    ZD::coder::array<float, 1> evmColumn;
    ZD::coder::array<double, 1> active, bins, binsCopy, dataPositions, pilotPositions;
    ZD::coder::array<double, 2> psduLengths;  // the users' PSDU lengths of a VHT configuration
    HeSignallingWork heSignalling;
    EhtSignallingWork ehtSignalling;
    ZD::HeEhtEqualiseWork heEhtEqualise;  // the HE/EHT data equaliser's arrays
    // What the data stages found in the current PPDU, and their scratch.
    DecodedPPDU decoded;
    std::vector<std::uint8_t> octets;
    std::vector<MPDUExtent> extents;
    FreshPreambleWork fresh;
};

struct RxRoadState {
    bool cacheStructsBuilt = false;
    bool holderInitialised = false;
    ResultAccelerationCache resultCache;
    RxRoadWork work;
};

inline RxRoadState& rxRoadState(ZuvevuriruZedudored* instance)
{
    return instance->getStackData()->pd->rxRoad.get<RxRoadState>();
}

// Clears the one-time set-up flags: the next step builds the cache structures
// and initialises the stream state again.
void PPDUSignal2Frame_init(ZuvevuriruZedudored* instance);
