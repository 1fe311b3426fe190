// The stages that find a PPDU in the stream and identify it: the power
// trigger with its adaptive noise floor, packet detection, fine symbol timing
// with CFO and the L-LTF estimate, the optional timing refinement from the
// L-LTF phase slope, and format detection.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runPowerTrigger(ReceiveStep& step);
StageOutcome runPacketDetection(ReceiveStep& step);
StageOutcome runSymbolTiming(ReceiveStep& step);
StageOutcome runTimingRefinement(ReceiveStep& step);
StageOutcome runFormatDetection(ReceiveStep& step);

// The margin of the fine-timing window on its late side: the standard packet
// detector may fire up to half an L-STF period early, which the symmetric
// margin does not cover.
std::int64_t lateTimingMargin(const ReceiveStep& step);

// Packet format code of a format text; 255 (and no extended-range flag) for a
// text the road does not decode.
std::uint8_t packetFormatOf(const coder::array<char, 2>& text, bool& extendedRange);
