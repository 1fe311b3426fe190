// The VHT stages of the receive road: VHT-SIG-A into a configuration and the
// PPDU's length; the VHT-LTF channel estimate; the data field of a
// single-user PPDU into its MPDUs, checked and handed to the result
// collection. A PPDU whose MPDUs fail their FCS is still reported, its MPDUs
// flagged. Multi-user PPDUs are reported with their length, undecoded.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runVHTSIGA(ReceiveStep& step);
StageOutcome runVHTLTF(ReceiveStep& step);
StageOutcome runVHTData(ReceiveStep& step);
