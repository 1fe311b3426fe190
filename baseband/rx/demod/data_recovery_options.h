// The LDPC and decision options of the HE and EHT data-bit recoveries in the
// form the LDPC decoder takes: the method completed by case-insensitive
// prefix against "bp", "layered-bp", "norm-min-sum", "offset-min-sum" (two
// blanks when none or an empty text matches), the termination text "early" or
// "max", and the min-sum parameter of the method (1 for the belief-propagation
// methods, the scaling factor for the normalised one, the offset otherwise).
// Returns 0.75.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

double parseOptionalInputs(const coder::array<char, 2>& ldpcMethod, double minSumScaling, double minSumOffset,
                           double maxIterations, bool earlyTermination, char equalizerMethod[4],
                           char pilotTracking[5], char trackingOption[4], coder::array<char, 2>& method,
                           coder::array<char, 2>& termination, double& scalingOut, double& offsetOut,
                           double& maxIterationsOut, double& minSumParameter, bool& flag);

}  // namespace ZD::wlan::internal
