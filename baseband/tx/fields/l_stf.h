// The legacy short training field: ten 0.8 us short symbols on every 20 MHz
// subchannel, [2.5 N x chains] samples at unit total mean power.
#pragma once

#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

void wlanLSTF(ZuvevuriruZedudored* inst, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSTF(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD
