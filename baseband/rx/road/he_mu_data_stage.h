// The data stage of an HE MU PPDU: every user whose HE-SIG-B user field
// passed is decoded on its own RU (the RU's HE-LTF estimate, tracked
// demodulation, equalisation of the user's streams, data bits into MPDUs
// with a failed MPDU flagged and the good ones kept), with the estimate
// reported as the user's CSI. Users whose field failed keep their place with
// empty entries. Signalling that does not fit the received field skips the
// PPDU.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runHEMUData(ReceiveStep& step);
