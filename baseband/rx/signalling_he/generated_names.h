// The generated names of the HE signalling records, kept as aliases of the
// records that say what they hold. Code here uses the long names.
#pragma once

#include "baseband/rx/signalling_he/pre_he_information.h"

namespace ZD {
using w_struct_T = PreHEInformationTable::Row;
}  // namespace ZD
