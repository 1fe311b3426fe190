// The EHT signalling stage of the receive road: the EHT-SIG of an EHT SU, MU
// or sounding PPDU after the U-SIG that format detection read, into the
// per-user configurations, the users' decodable flags and the PPDU's field
// indices and length.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runEHTSIG(ReceiveStep& step);
