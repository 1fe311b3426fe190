// Pilot subcarriers of the EHT tone plan (256 subcarriers per 20 MHz) by
// bandwidth and RU size group: 26 and 52 tones; 106, 242, 484 (and at 80 MHz the
// 968-tone RU); every other size.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// The pilots of all RUs of the size group of ruSizes(1) across the bandwidth;
// bandwidths other than 20, 40, 80 and 160 follow the 320 MHz rule. An empty
// size row gives an empty list.
void ehtPilotSubcarrierIndices(double bandwidth, const coder::array<double, 2>& ruSizes, coder::array<double, 1>& out);

// The positive half of the 160 MHz pilot list of a size group, ascending.
void cbw160Indices(double ruSize, coder::array<double, 1>& out);

}  // namespace ZD::wlan::internal
