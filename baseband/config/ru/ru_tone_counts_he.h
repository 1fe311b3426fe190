// Data, pilot and total tone counts of an HE or EHT RU by its size.
#pragma once

namespace ZD::wlan::internal {

// Returns the data tones; writes the pilot tones and the tone count. A size
// outside the list counts as the 4x996-tone RU.
double heRUToneAllocationConstants(double ruSize, double& numPilots, double& numTones);

}  // namespace ZD::wlan::internal
