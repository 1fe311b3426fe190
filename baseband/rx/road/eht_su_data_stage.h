// The data stage of an EHT SU PPDU: the EHT-LTF channel estimate (finite on
// every tone of every receive antenna), the data field demodulated with pilot
// tracking and equalised with it, the data bits recovered and split into
// MPDUs (a failed MPDU flagged, the good ones kept), and the estimate
// reported as the PPDU's CSI.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runEHTSUData(ReceiveStep& step);
