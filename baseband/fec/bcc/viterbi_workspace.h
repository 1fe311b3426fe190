// Memory a Viterbi decoder keeps between calls: the survivor memory of the
// traceback form, grown to the largest depth seen and reused, so a warm
// workspace decodes without allocating.
#pragma once

#include <vector>

namespace ZD::wlan::internal {

struct ViterbiWorkspace {
    std::vector<signed char> predecessors;  // (depth + 1) columns x 64 states
    std::vector<signed char> decisions;
};

}  // namespace ZD::wlan::internal
