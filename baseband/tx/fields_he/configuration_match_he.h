// Whether two HE SU configurations give the same fields: the training fields
// (L-STF, L-LTF, HE-STF, HE-LTF) and the RU and tone rows of the data field
// depend on every value but the data field's rate, coding, length (only
// whether it is zero), padding and HE-SIG-A's informational fields; the
// signal fields on every value. Values are compared by their bits, arrays by
// their sizes and elements.
#pragma once

#include "baseband/config/formats/config_hesu.h"

namespace ZD::wlan::internal {

bool sameHeSUTraining(const wlanHESUConfig& a, const wlanHESUConfig& b);
// Every value alike.
bool sameHeSUConfiguration(const wlanHESUConfig& a, const wlanHESUConfig& b);

}  // namespace ZD::wlan::internal
