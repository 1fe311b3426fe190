// What every return of the receive road writes into the results.
#pragma once

#include "baseband/rx/road/receive_step.h"

// Format, remaining input, expected hardware index, packet start and end,
// milestone times, no PPDU given up; nothing else of the results changes.
void writeReceiveSummary(ReceiveStep& step);
// The preamble's measurements of the PPDU in progress: noise floor, format
// metric and CFO.
void writePreambleMeasurements(ReceiveStep& step);
