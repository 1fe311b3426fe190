#include "baseband/tx/fields/l_sig_kept.h"

#include "baseband/tx/fields_he/same_bits.h"

namespace ZD::wlan::internal {

bool KeptLegacySig::matches(const Inputs& in) const
{
    return kept_.matches(in.bits, in.bandwidth, in.chains, in.shifts) && sameBits(active_, in.active) &&
           sameBits(rotation_, in.rotation);
}

void KeptLegacySig::makingFrom(const Inputs& in)
{
    kept_.forget();
    active_ = in.active;
    rotation_ = in.rotation;
}

void KeptLegacySig::keep(const Inputs& in, const coder::array<creal_T, 2>& field)
{
    kept_.keep(in.bits, in.bandwidth, in.chains, in.shifts, field);
}

}  // namespace ZD::wlan::internal
