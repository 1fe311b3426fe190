// How a PPDU whose data the road does not decode (a format code without
// stages, an EHT PPDU of an unknown type) leaves it: once its preamble and
// signalling are known it is reported with the length the L-SIG gives it (a
// summary return with the length and hardware end), and on the next pass the
// search resumes after its last sample.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome endPPDUAfterSignalling(ReceiveStep& step);

// Symbols of 4 us from the L-STF to the end of the data, as the L-SIG rate
// index (0..7, 6 to 54 Mbit/s) and LENGTH give them; 0 for a rate index
// outside 0..7 or a negative length.
std::int64_t legacyPPDUSymbols(double rateIndex, double length);
