/*
 * Fills the decoder options in one pass: fixed texts for the equaliser, pilot tracking and
 * tracking option, then the completed LDPC method, from which the min-sum parameter is chosen,
 * while the remaining numbers are passed through unchanged.
 */
#include "baseband/rx/demod/data_recovery_options.h"

#include <cstring>
#include <string_view>

#include "baseband/config/formats/config_text.h"
#include "baseband/numeric/option_words.h"

namespace ZD::wlan::internal {

double parseOptionalInputs(const coder::array<char, 2>& ldpcMethod, double minSumScaling, double minSumOffset,
                           double maxIterations, bool earlyTermination, char equalizerMethod[4],
                           char pilotTracking[5], char trackingOption[4], coder::array<char, 2>& method,
                           coder::array<char, 2>& termination, double& scalingOut, double& offsetOut,
                           double& maxIterationsOut, double& minSumParameter, bool& flag)
{
    // The three texts fill their arrays exactly and carry no terminator, so readers must go by
    // length.
    std::memcpy(equalizerMethod, "MMSE", 4);
    std::memcpy(pilotTracking, "PreEQ", 5);
    std::memcpy(trackingOption, "None", 4);
    config::assign(termination, earlyTermination ? "early" : "max");

    // The completion is written straight into `method`; no match or several
    // matches replace it afterwards.
    const int matches = ldpcMethod.numel() == 0 ? 0 : f_get_match(ldpcMethod, method);
    if (matches == 0) {
        config::assign(method, "  ");
    } else if (matches > 1) {
        method = ldpcMethod;
    }
    // Read only once `method` holds its final text. The blank fallback equals none of the three
    // names and therefore selects minSumOffset.
    const std::string_view chosen = config::view(method);
    minSumParameter = chosen == "bp" || chosen == "layered-bp" ? 1.0
                      : chosen == "norm-min-sum"               ? minSumScaling
                                                               : minSumOffset;
    scalingOut = minSumScaling;
    offsetOut = minSumOffset;
    maxIterationsOut = maxIterations;
    flag = false;
    return 0.75;
}

}  // namespace ZD::wlan::internal
