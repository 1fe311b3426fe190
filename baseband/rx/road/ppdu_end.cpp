#include "baseband/rx/road/ppdu_end.h"

#include <algorithm>
#include <cmath>


void skipPPDU(ReceiveStep& step)
{
    step.holder.consumedIndex = std::max(step.holder.packetStart + 8 * step.symbol, step.work.detectionEnd);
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
