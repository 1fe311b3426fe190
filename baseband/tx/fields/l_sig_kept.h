// The legacy SIGNAL field kept with everything it is made from: the inputs
// of a kept SIG field (its 24 information bits, the bandwidth text, the chain
// count and the chains' cyclic shifts) and the subchannels' rotation and
// active fraction. A transmitter sending PPDUs of one length and
// configuration then makes the field once; any change of those inputs makes
// it again.
#pragma once

#include <span>
#include <string_view>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/sig_field_kept.h"

namespace ZD::wlan::internal {

class KeptLegacySig {
public:
    static constexpr int kInfoBits = 24;

    // The inputs of one field, alike to the bit when two are compared.
    struct Inputs {
        std::span<const signed char, kInfoBits> bits;
        std::string_view bandwidth;
        int chains;
        double active;
        const coder::array<creal_T, 1>& rotation;
        const coder::array<double, 1>& shifts;
    };

    // Whether the kept field was made from these inputs.
    bool matches(const Inputs& in) const;
    // Takes the rotation and active fraction of the field made next (the
    // caller may then overwrite `in.rotation`); until keep(), none is kept.
    void makingFrom(const Inputs& in);
    // Keeps `field` as the one made from these inputs (their rotation and
    // active fraction as given to makingFrom()).
    void keep(const Inputs& in, const coder::array<creal_T, 2>& field);
    const coder::array<creal_T, 2>& field() const { return kept_.field(); }

private:
    KeptField<kInfoBits> kept_;
    double active_ = 0.0;
    coder::array<creal_T, 1> rotation_;
};

}  // namespace ZD::wlan::internal
