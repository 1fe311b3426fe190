// A SIG field kept with everything it is built from: its information bits,
// the bandwidth text, the chain count and the chains' cyclic shifts. A
// transmitter sending PPDUs of one configuration then builds the field once;
// any change of those inputs builds it again. KeptSigField is the two-symbol
// form (HT-SIG, VHT-SIG-A).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

template <int InfoBits>
class KeptField {
public:
    static constexpr int kInfoBits = InfoBits;

    // Whether the kept field was built from these inputs, alike to the bit.
    bool matches(std::span<const signed char, kInfoBits> bits, std::string_view bandwidth, int chains,
                 const coder::array<double, 1>& shifts) const;
    // Keeps `field` as the one built from these inputs.
    void keep(std::span<const signed char, kInfoBits> bits, std::string_view bandwidth, int chains,
              const coder::array<double, 1>& shifts, const coder::array<creal_T, 2>& field);
    // Keeps none until the next keep().
    void forget() { valid_ = false; }
    const coder::array<creal_T, 2>& field() const { return field_; }

private:
    bool valid_ = false;
    std::array<signed char, kInfoBits> bits_{};
    std::string bandwidth_;
    int chains_ = 0;
    coder::array<double, 1> shifts_;
    coder::array<creal_T, 2> field_;
};

using KeptSigField = KeptField<48>;

}  // namespace ZD::wlan::internal
