#include "baseband/tx/fields/sig_field_kept.h"

#include <algorithm>

#include "baseband/tx/fields_he/same_bits.h"

namespace ZD::wlan::internal {

template <int InfoBits>
bool KeptField<InfoBits>::matches(std::span<const signed char, kInfoBits> bits, std::string_view bandwidth,
                                  int chains, const coder::array<double, 1>& shifts) const
{
    return valid_ && chains_ == chains && std::equal(bits.begin(), bits.end(), bits_.begin()) &&
           bandwidth_ == bandwidth && sameBits(shifts_, shifts);
}

template <int InfoBits>
void KeptField<InfoBits>::keep(std::span<const signed char, kInfoBits> bits, std::string_view bandwidth,
                               int chains, const coder::array<double, 1>& shifts,
                               const coder::array<creal_T, 2>& field)
{
    valid_ = false;
    std::copy(bits.begin(), bits.end(), bits_.begin());
    bandwidth_ = bandwidth;
    chains_ = chains;
    shifts_ = shifts;
    field_ = field;
    valid_ = true;
}

template class KeptField<24>;  // L-SIG
template class KeptField<48>;  // HT-SIG, VHT-SIG-A

}  // namespace ZD::wlan::internal
