// The pre-HT power correction of an HT waveform with "Custom" spatial
// mapping: the legacy fields and the HT-SIG (560 samples per 20 MHz) are
// scaled up by the stream count's factor (2, sqrt 2, 2 / sqrt 3 for 1, 2, 3
// streams) and the first HT-STF sample becomes the mean of its neighbours.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Does nothing unless cfg's SpatialMapping is "Custom". A waveform shorter
// than the pre-HT fields plus two samples throws std::invalid_argument.
void correctHTCustomMappingPreHTPower(const wlanHTConfig& cfg, coder::array<creal_T, 2>& waveform);

}  // namespace ZD::wlan::internal
