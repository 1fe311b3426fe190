// One step of the receive road as its stages see it: the options, the
// quantities derived from them for this step, and the states the stages work
// on. Stages report what the stage loop does next.
#pragma once

#include <cstdint>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_state_holder.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/road/rx_decoding_parameters.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "baseband/rx/road/rx_road_state.h"

struct ReceiveStep {
    ZuvevuriruZedudored* instance;
    const RxDecodingParameters& options;
    RxDecodingResults& results;
    RxStateHolder& holder;
    RxRoadWork& work;
    bool merge;               // two captures combined into one stream
    double rateDivisor;       // v: 1 when merging, else the resampling ratio
    std::int64_t symbol;      // aJ: one 4-us symbol in input samples
    AppendedRows appended{};  // the block this step took in, where it is still in the caches
};

enum class StageOutcome {
    Continue,   // the loop goes on with its next pass
    NeedInput,  // the demanded window is not buffered yet: return
    Return,     // return with the summary (a stop the options ask for)
    Decoded,    // a PPDU was decoded and its result collected: return with it
    GivenUp,    // a PPDU was given up for a fresh preamble and its summary written: return with it
};

// The window protocol: demands [first, last] unless a window is demanded
// already; true when the history holds the demanded window, else everything
// appended counts as consumed and the caller returns for more input. Once the
// input has ended the window is ready without its last `spare` rows (those a
// window reaching past a PPDU's end can do without, rowsSpareAtInputEnd),
// which read as zeros.
bool demandedWindowReady(RxStateHolder& holder, std::int64_t first, std::int64_t last, std::int64_t spare = 0);

// Gives the PPDU up unreported: the search resumes 3 symbols after its start
// (never before the end of the detection window that found it). A PPDU read
// as HE or EHT is first tried as the legacy format its L-SIG describes.
void skipPPDU(ReceiveStep& step);

// After a PPDU whose data failed (reported with a failed FCS, or not decodable
// at all): the search goes back to just after the PPDU's last short training
// field, so that a PPDU starting inside the failed one's claimed span (behind
// a cut or damaged burst) is still found. Never back before the detection
// that found the failed PPDU, nor before the oldest sample the history holds,
// nor ahead of where the search stands.
void resumeSearchInsideFailedPPDU(ReceiveStep& step);
// Gives the PPDU up after a failed data stage: the search resumes as above.
void dropPPDU(ReceiveStep& step);
