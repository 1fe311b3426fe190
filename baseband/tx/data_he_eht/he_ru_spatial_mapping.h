// The spatial-mapping matrix that applies to the RU of an HE single-user
// configuration. HE SU keeps the configured matrix. Extended-range SU keeps
// the scalar 1 for any mapping but "Custom"; a Custom matrix of more rows than
// the RU has tones is taken as one row per occupied subcarrier of the 20 MHz
// channel (-122..-2, 2..122 in order) and only the RU's rows are kept.
#pragma once

#include "baseband/config/formats/config_hesu.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Q is a copy. A per-subcarrier matrix too short to hold the rows of the
// RU's subcarriers is refused with std::invalid_argument naming its rows.
void heExtractRUFromSpatialMappingMatrix(const wlanHESUConfig& cfg, coder::array<creal_T, 3>& Q);

}  // namespace ZD::wlan::internal
