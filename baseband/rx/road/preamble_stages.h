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

// The CFO of a preamble from its L-STF and L-LTF at the nominal rate (the
// fixed CFO where the options ask for one); scratch takes the L-LTF after the
// coarse correction.
float legacyCFO(ReceiveStep& step, const coder::array<creal32_T, 2>& lstf, const coder::array<creal32_T, 2>& lltf,
                coder::array<creal32_T, 2>& scratch);

// Takes up the start found inside a failed PPDU's span (the holder's pending
// L-LTF) as fine timing would: the PPDU starts two symbols before its L-LTF,
// and format detection comes next.
void startAtLLTF(ReceiveStep& step);
StageOutcome runFormatDetection(ReceiveStep& step);

// A PPDU read as HE or EHT (a repeated L-SIG) whose later checks failed
// before its HE or EHT signalling was confirmed (HE-SIG-A of HE SU, HE-SIG-B,
// EHT-SIG), or whose HE format the road does not decode: once per PPDU it is read
// again with the legacy tests alone on its format window and, when its L-SIG
// is valid there and gives Non-HT, HT-MF or VHT, goes on as that format. A
// legacy data symbol can look like an RL-SIG, and random bits pass the 4-bit
// HE-SIG-A check one time in 16. True when it goes on.
bool fallBackToLegacyFormat(ReceiveStep& step);

// The margin of the fine-timing window on its late side: the standard packet
// detector may fire up to half an L-STF period early, which the symmetric
// margin does not cover.
std::int64_t lateTimingMargin(const ReceiveStep& step);

// Packet format code of a format text; 255 (and no extended-range flag) for a
// text the road does not decode.
std::uint8_t packetFormatOf(const coder::array<char, 2>& text, bool& extendedRange);
