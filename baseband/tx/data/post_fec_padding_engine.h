// The post-FEC padding generators in their engine-taking forms: the HE data
// field's (unprefixed) and the EHT data field's (b_), each kept in the
// engine's data-field state and drawing on the engine's global stream.
#pragma once

#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

void randomPostFECPadding_emx_init(ZuvevuriruZedudored* inst);
void randomPostFECPadding_init(ZuvevuriruZedudored* inst);
void b_randomPostFECPadding_emx_init(ZuvevuriruZedudored* inst);
void b_randomPostFECPadding_init(ZuvevuriruZedudored* inst);

namespace ZD::wlan::internal {

void randomPostFECPadding(ZuvevuriruZedudored* inst, double npad, double mSTBC,
                          const coder::array<char, 2>& source, double seed,
                          coder::array<signed char, 2>& padBits);
void b_randomPostFECPadding(ZuvevuriruZedudored* inst, double npad, double mSTBC,
                            const coder::array<char, 2>& source, double seed,
                            coder::array<signed char, 2>& padBits);

}  // namespace ZD::wlan::internal
