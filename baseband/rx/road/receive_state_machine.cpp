// The receive state machine: one step takes the next block into the stream
// and runs the stages, each where the last step left it, until one needs
// input that has not arrived, or the options or a found PPDU ask to return.
#include <cmath>

#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/road/eht_mu_data_stage.h"
#include "baseband/rx/road/eht_stages.h"
#include "baseband/rx/road/eht_su_data_stage.h"
#include "baseband/rx/road/fresh_preamble.h"
#include "baseband/rx/road/he_mu_data_stage.h"
#include "baseband/rx/road/he_stages.h"
#include "baseband/rx/road/he_su_data_stage.h"
#include "baseband/rx/road/nonht_ht_stages.h"
#include "baseband/rx/road/ppdu_end.h"
#include "baseband/rx/road/preamble_stages.h"
#include "baseband/rx/road/receive_summary.h"
#include "baseband/rx/road/stream_input.h"
#include "baseband/rx/road/vht_stages.h"

namespace {

// The signalling and data stages of the detected format; a format code
// without stages, or an EHT PPDU of a type neither single-user, sounding nor
// multi-user, is reported with its length.
StageOutcome runFormatStages(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    switch (h.packetFormat) {
    case 0:
        return h.isNonHTSIGDecoded ? runNonHTData(step) : runNonHTSignalling(step);
    case 1:
        return h.isHTSIGDecoded ? runHTData(step) : runHTSignalling(step);
    case 2:
        if (!h.isVHTSIGADecoded) return runVHTSIGA(step);
        return h.isVHTSIGBDecoded ? runVHTData(step) : runVHTLTF(step);
    case 3:
        return h.isHESIGADecoded ? runHESUData(step) : runHESIGA(step);
    case 4:
        if (!h.isHESIGADecoded) return runHESIGA(step);
        return h.isHESIGBDecoded ? runHEMUData(step) : runHESIGB(step);
    case 5:
    case 6:
        if (!h.isEHTSIGDecoded) return runEHTSIG(step);
        if (h.packetFormat == 6) return runEHTMUData(step);
        switch (h.ehtConfig.get_PPDUType()) {
        case ZD::wlan::type::EHTPPDUType::SU:
        case ZD::wlan::type::EHTPPDUType::NDP: return runEHTSUData(step);
        default: return endPPDUAfterSignalling(step);
        }
    default:
        return endPPDUAfterSignalling(step);
    }
}

StageOutcome runStages(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    const bool refine = step.options.fineTimingRefinement != 0;
    for (;;) {
        // Once the input has ended, the stages run on every step: a window
        // may be ready without its look-ahead, and the stages between windows
        // need no samples.
        if (h.consumedIndex >= h.numSamplesAppended && !h.inputEnded) {
            return StageOutcome::NeedInput;
        }
        StageOutcome outcome = StageOutcome::Continue;
        if (!h.isPowerTriggered) {
            outcome = runPowerTrigger(step);
        } else if (!h.isPacketDetected) {
            outcome = runPacketDetection(step);
        } else if (!h.isFineTimingDone) {
            outcome = runSymbolTiming(step);
        } else if (refine && !h.isTimingRefined) {
            // Restarts are measured from the L-LTF the PPDU was started at,
            // wherever the refinement moves its start.
            h.lltfBeforeRefinement = h.packetStart + 2 * step.symbol;
            outcome = runTimingRefinement(step);
        } else if (h.packetFormat == 255) {
            outcome = runFormatDetection(step);
        } else {
            outcome = runFormatStages(step);
            // A PPDU waiting for the rest of its span gives way to a fresh
            // preamble found inside it, and is reported given up.
            if (outcome == StageOutcome::NeedInput && restartOnFreshPreamble(step)) outcome = StageOutcome::GivenUp;
        }
        if (outcome != StageOutcome::Continue) {
            return outcome;
        }
    }
}

}  // namespace

void PPDUSignal2Frame_init(ZuvevuriruZedudored* instance)
{
    RxRoadState& road = rxRoadState(instance);
    road.cacheStructsBuilt = false;
    road.holderInitialised = false;
}

void ZuvevuriruZedudored::PPDUSignal2Frame(const ZD::coder::array<creal32_T, 2>& samples,
                                           const RxDecodingParameters* parameters, RxDecodingResults* results,
                                           const std::int16_t* parts, const std::uint32_t* runSums)
{
    const RxDecodingParameters& p = *parameters;
    RxRoadState& road = rxRoadState(this);
    RxStateHolder& holder = rxStreamState(this).holder;
    if (!receiveOptionsSupported(p) || !prepareStream(this, samples, p, road, holder)) {
        // Nothing is taken in: the caller sees no remaining input.
        results->decodingFinished = 0;
        results->hasSignalsRemain = 0;
        results->cutByFreshPreamble = 0;
        return;
    }
    const int columns = samples.size(1);
    const bool merge = p.mergeChannels != 0 && columns > 1 && columns % 2 == 0;
    const double divisor = merge ? 1.0 : p.resampleRatio;
    ReceiveStep step{this,
                     p,
                     *results,
                     holder,
                     road.work,
                     merge,
                     divisor,
                     static_cast<std::int64_t>(std::round(static_cast<double>(holder.symbolLength) / divisor))};
    takeBlockIn(step, samples, parts, runSums);
    const StageOutcome outcome = runStages(step);
    if (outcome != StageOutcome::Decoded && outcome != StageOutcome::GivenUp) {
        writeReceiveSummary(step);
    }
}
