// The VHT stages of the receive road: VHT-SIG-A into a configuration and the
// PPDU's length; the VHT-LTF channel estimate and, for several users, every
// user's VHT-SIG-B; the data field of every decodable user into its MPDUs,
// checked and handed to the result collection. A PPDU whose MPDUs fail their
// FCS is still reported, its MPDUs flagged.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runVHTSIGA(ReceiveStep& step);
StageOutcome runVHTLTF(ReceiveStep& step);
StageOutcome runVHTData(ReceiveStep& step);
