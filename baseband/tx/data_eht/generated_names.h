// The generated names of the EHT data records, kept as aliases of the records
// that say what they hold. Code here uses the long names.
#pragma once

#include "baseband/tx/data_eht/segment_parse_eht.h"

namespace ZD {
using cell_wrap_175 = wlan::internal::EhtSubblockBits;
}  // namespace ZD
