// The data stage of an EHT MU PPDU: every user whose EHT-SIG user field
// checked is decoded on its own RU or MRU (the EHT-LTF estimate of all the
// RU's streams, the data field demodulated with pilot tracking, the user's
// streams equalised out of it, the data bits with their 11-bit scrambler
// state, the MPDUs kept or flagged, EVM, MCS, streams and the RU's CSI). A
// user that fails is reported with an empty entry and never costs the others
// theirs; a PPDU in which no user decodes is passed over after its preamble.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runEHTMUData(ReceiveStep& step);
