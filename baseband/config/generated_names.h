// The short record names of the generated configuration code, kept as aliases
// of the records that say what they hold. Code here uses the long names.
#pragma once

#include "baseband/config/formats/config_text.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/parameters/timing_eht.h"
#include "baseband/config/parameters/timing_he.h"
#include "baseband/config/ru/allocation_info_eht.h"
#include "baseband/config/ru/ru_allocation_eht.h"

namespace ZD {
using cell_wrap_6 = TextCell;
using cell_wrap_97 = CodingTextEntry;
using struct0_T = EhtAllocationSummary;
using struct1_T = EhtAllocationSummary;
}  // namespace ZD

namespace ZD::wlan::internal {
using x_struct_T = EhtAllocationLayout;
using bb_struct_T = HeCodingParameters;
using db_struct_T = EhtSigCodingInfo;
using hb_struct_T = EhtCodingParameters;
using ib_struct_T = HeTimingParameters;
using jb_struct_T = EhtTimingParameters;
}  // namespace ZD::wlan::internal
