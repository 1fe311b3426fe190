// The RUs that the EHT training fields (EHT-STF, EHT-LTF) build one by one:
// every RU of the configuration that carries a user, with its occupied
// subcarriers (multiple RUs: the components one after the other), the
// positions of its data and pilot tones, stream count, power boost and
// spatial mapping, in the plan that the HE training fields place with.
// Refused with std::invalid_argument: no RU that carries a user, an RU
// without subcarriers, stream counts outside 1..8, and "Direct" mapping of a
// stream count other than the transmit chains.
#pragma once

#include <vector>

#include "baseband/config/formats/config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/tx/fields_he/he_training_rus.h"

namespace ZD::wlan::internal {

struct EhtTrainingPlan {
    HeTrainingPlan plan;  // the RUs as placed; fftLength at 256 tones per 20 MHz
    std::vector<coder::array<double, 1>> dataPositions;   // 1-based, per RU
    std::vector<coder::array<double, 1>> pilotPositions;  // 1-based, per RU
    int maxStreams = 0;
};

void ehtTrainingPlan(const EHTMUConfig& cfg, EhtTrainingPlan& plan);

}  // namespace ZD::wlan::internal
