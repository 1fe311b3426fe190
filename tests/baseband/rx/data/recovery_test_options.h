// The data-recovery options the recovery tests run with: a window half-way
// into the prefix, MMSE, 12 LDPC iterations with early termination, the given
// demapper decision and LDPC method.
#pragma once

#include <cstddef>

#include "baseband/config/formats/recovery_config_tracking.h"
#include "tests/baseband/config/config_test_util.h"

namespace zdtest {

inline trackingRecoveryConfig recoveryOptions(const char* decision, const char* ldpcMethod = "layered-bp")
{
    trackingRecoveryConfig o{};
    o.CPSamplingOffset = 0.5;
    o.EqualizerMethod = text("MMSE");
    o.LDPCDecodingMethod = text(ldpcMethod);
    o.LDPCScalingFactor = 0.75;
    o.LDPCOffset = 0.5;
    o.LDPCMaxIterations = 12;
    const char early[5] = {'e', 'a', 'r', 'l', 'y'};
    for (int i = 0; i < 5; ++i) o.LDPCTermination[static_cast<std::size_t>(i)] = early[i];
    for (int i = 0; i < 4; ++i) o.DemapperDecision[static_cast<std::size_t>(i)] = decision[i];
    return o;
}

}  // namespace zdtest
