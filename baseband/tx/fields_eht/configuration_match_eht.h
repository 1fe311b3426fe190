// Whether two EHT configurations are alike in every value (to the bit, see
// same_bits.h): RUs, users, the common values and the allocation summary.
#pragma once

#include "baseband/config/formats/config_eht.h"

namespace ZD::wlan::internal {

bool sameEhtConfiguration(const EHTMUConfig& a, const EHTMUConfig& b);

}  // namespace ZD::wlan::internal
