#include "baseband/rx/road/ppdu_end.h"

#include <algorithm>
#include <cmath>

#include "baseband/rx/road/data_stage_tools.h"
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

std::int64_t oldestHeld(const RxStateHolder& h)
{
    return std::max<std::int64_t>(h.numSamplesAppended - h.historyLength + 1, 1);
}

}  // namespace

void skipPPDU(ReceiveStep& step)
{
    if (fallBackToLegacyFormat(step)) return;
    RxStateHolder& h = step.holder;
    // Past its L-STF, so that the next detection window cannot find it again,
    // but early enough to find a PPDU that began over its L-LTF or signalling.
    h.consumedIndex = std::max({h.packetStart + 3 * step.symbol, step.work.detectionEnd, oldestHeld(h)});
    h.prepareForNewFrame();
}

void resumeSearchInsideFailedPPDU(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    const std::int64_t claimedEnd = h.packetLength > 0 ? h.packetStart + inputSamples(step, h.packetLength) : 0;
    h.failedPPDUEnd = std::max(h.consumedIndex, claimedEnd);
    const std::int64_t resume = std::max({h.packetStart + inputSamples(step, preambleBeforeResumption(h)),
                                          h.packetStart + 5 * step.symbol, step.work.detectionEnd, oldestHeld(h)});
    h.consumedIndex = std::min(h.consumedIndex, resume);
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
