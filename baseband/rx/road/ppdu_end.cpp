#include "baseband/rx/road/ppdu_end.h"

#include <algorithm>
#include <cmath>

#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/fresh_preamble.h"
#include "baseband/rx/road/preamble_stages.h"

namespace {

// Nominal-rate samples from the PPDU's first sample to where the search may
// resume inside it: the end of the L-SIG for Non-HT; for the others one
// symbol past their last short training field (HT-, VHT-, HE- or EHT-STF),
// since the next detection window reaches one symbol back. Past it lie only
// training and data fields, in which no preamble of the PPDU itself can be
// found again.
std::int64_t preambleBeforeResumption(const RxStateHolder& h)
{
    std::int64_t stf = 0;
    switch (h.packetFormat) {
    case 0:
        return fieldLast(h.nonHTFieldIndices.lsig);
    case 1:
        stf = fieldLast(h.htFieldIndices.htstf);
        break;
    case 2:
        stf = fieldLast(h.vhtFieldIndices.vhtstf);
        break;
    case 3:
        stf = fieldLast(h.heSUFieldIndices.ranges[1]);
        break;
    case 4:
        stf = fieldLast(h.heMUFieldIndices.ranges[1]);
        break;
    case 5:
    case 6:
        stf = fieldLast(h.ehtFieldIndices.ranges[1]);
        break;
    default:
        return 0;
    }
    return stf + h.symbolLength;
}

// Where the strongest L-LTF response lies for PPDUs starting after the
// failed one's own start (past its fine-timing margin) and before `resume`
// less a symbol, the earliest start the search from `resume` still finds;
// -1 where that range is empty or not held.
std::int64_t laterLLTF(ReceiveStep& step, std::int64_t resume)
{
    RxStateHolder& h = step.holder;
    const std::int64_t first = earliestLaterLLTF(h, step.symbol);
    const std::int64_t lastStart = resume + step.symbol;
    const std::int64_t last = std::min(lastStart + 2 * step.symbol, h.numSamplesAppended);
    if (lastStart <= first || last - first < 2 * step.symbol || first < oldestHeldIndex(h)) return -1;
    return fineTimedLLTF(step, first, last, lastStart, step.work.window, step.work.timing);
}

// The search goes on from `resume` after a failed PPDU. A PPDU starting
// between the failed one's start and `resume` (a whole copy behind a PPDU cut
// in its preamble) has its L-STF fused with the failed one's training, where
// packet detection cannot tell it apart: the strongest L-LTF there is tried
// first, once. Should that start fail too, the search resumes where the first
// failure put it.
void resumeFrom(ReceiveStep& step, std::int64_t resume)
{
    RxStateHolder& h = step.holder;
    if (h.resumeAfterRetry >= 0) {
        h.consumedIndex = std::max(h.resumeAfterRetry, oldestHeldIndex(h));
        h.resumeAfterRetry = -1;
        return;
    }
    h.consumedIndex = resume;
    h.pendingLLTF = laterLLTF(step, resume);
    if (h.pendingLLTF >= 0) h.resumeAfterRetry = resume;
}

}  // namespace

void skipPPDU(ReceiveStep& step)
{
    if (fallBackToLegacyFormat(step)) return;
    RxStateHolder& h = step.holder;
    // Past its L-STF, so that the next detection window cannot find it again,
    // but early enough to find a PPDU that began over its L-LTF or signalling.
    resumeFrom(step, std::max({h.packetStart + 3 * step.symbol, step.work.detectionEnd, oldestHeldIndex(h)}));
    h.prepareForNewFrame();
}

void resumeSearchInsideFailedPPDU(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    const std::int64_t claimedEnd = h.packetLength > 0 ? h.packetStart + inputSamples(step, h.packetLength) : 0;
    h.failedPPDUEnd = std::max(h.consumedIndex, claimedEnd);
    const std::int64_t resume = std::max({h.packetStart + inputSamples(step, preambleBeforeResumption(h)),
                                          h.packetStart + 5 * step.symbol, step.work.detectionEnd, oldestHeldIndex(h)});
    resumeFrom(step, std::min(h.consumedIndex, resume));
}

void dropPPDU(ReceiveStep& step)
{
    resumeSearchInsideFailedPPDU(step);
    step.holder.prepareForNewFrame();
}

std::int64_t legacyPPDUSymbols(double rateIndex, double length)
{
    // Data bits per symbol of the eight legacy rates.
    static constexpr double kBitsPerSymbol[8] = {24, 36, 48, 72, 96, 144, 192, 216};
    if (!(rateIndex >= 0 && rateIndex <= 7) || rateIndex != std::trunc(rateIndex) || !(length >= 0)) {
        return 0;
    }
    // SERVICE (16), PSDU, tail (6); L-STF, L-LTF (two symbols each) and L-SIG.
    const double data = std::ceil((16 + 8 * length + 6) / kBitsPerSymbol[static_cast<int>(rateIndex)]);
    return 5 + static_cast<std::int64_t>(data);
}

StageOutcome endPPDUAfterSignalling(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    const std::int64_t symbols = legacyPPDUSymbols(h.lsigRate, h.lsigLength);
    if (symbols == 0) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    if (h.packetLength == -1) {
        h.packetLength = symbols * h.symbolLength;
        h.hwPacketEnd = h.hwPacketStart + symbols * step.symbol - 1;
        return StageOutcome::Return;
    }
    h.consumedIndex = std::max({h.consumedIndex, h.packetStart + symbols * step.symbol, step.work.detectionEnd});
    h.prepareForNewFrame();
    return StageOutcome::Continue;
}
