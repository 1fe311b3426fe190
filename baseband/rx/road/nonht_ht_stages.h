// The Non-HT and HT stages of the receive road: the signalling stage turns
// the L-SIG or HT-SIG content into a configuration and the PPDU's length; the
// data stage recovers the PSDU, checks its MPDUs and hands the PPDU to the
// result collection. A PPDU whose MPDUs fail their FCS is still reported, its
// MPDUs flagged.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runNonHTSignalling(ReceiveStep& step);
StageOutcome runNonHTData(ReceiveStep& step);
StageOutcome runHTSignalling(ReceiveStep& step);
StageOutcome runHTData(ReceiveStep& step);
