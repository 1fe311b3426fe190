// The generated names of the HE and EHT data-recovery records, kept as
// aliases of the records that say what they hold. Code here uses the long
// names.
#pragma once

#include "baseband/rx/data_he_eht/coding_recovery_he_eht.h"
#include "baseband/rx/data_he_eht/segment_deparse_eht.h"

namespace ZD {
using kb_struct_T = wlan::internal::HeRecoveredCoding;
using lb_struct_T = wlan::internal::EhtRecoveredCoding;
using cell_wrap_273 = wlan::internal::EhtSubblockSoftBits;
}  // namespace ZD
