// The HE signalling stage of the receive road: the HE-SIG-A of an HE SU,
// extended-range SU or HE MU PPDU (the extended-range form reads its last two
// symbols beyond the format window) into the PPDU's HE configuration and its
// field indices; an HE SU PPDU then knows its length. Then the HE-SIG-B of an
// HE MU PPDU into one configuration per user with its decodable flag.
#pragma once

#include "baseband/rx/road/receive_step.h"

StageOutcome runHESIGA(ReceiveStep& step);
StageOutcome runHESIGB(ReceiveStep& step);
