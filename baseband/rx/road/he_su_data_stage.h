// The data stage of an HE SU or extended-range SU PPDU: one channel estimate
// per HE-LTF block, every data segment demodulated with pilot tracking and
// equalised with the estimate of the block before it, the data bits
// recovered and split into MPDUs (a failed MPDU flagged, the good ones kept),
// and the estimates reported as the PPDU's CSI.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runHESUData(ReceiveStep& step);
