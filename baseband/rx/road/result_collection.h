// The end of every decoded PPDU: the caller's results receive what the data
// stages found (users, MPDUs with their check outcomes, CSI, EVM), the levels
// measured on the CFO-corrected L-LTF, the offsets, the L-LTF CSI, the
// summary, optionally the raw samples and the milestone times; then the
// stream state is made ready for the next PPDU.
#pragma once

#include <cstdint>

#include "baseband/rx/road/receive_step.h"

// 400, 800, 1600 or 3200 as they are; any other value gives 800.
std::int16_t normalizeGuardIntervalNs(std::int16_t value);

// Fills the results from the engine's decoded PPDU of the holder's packet
// format, marks the decoding finished and runs prepareForNewFrame.
void collectDecodedPPDU(ReceiveStep& step);
