// A VHT-LTF or VHT-SIG-B field kept with the configuration members it is
// built from, so that a transmitter sending PPDUs of one configuration builds
// each of them once. A configuration alike in those members to the bit finds
// the field as it was built.
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Which configuration members a field is built from.
enum class VHTFieldMembers {
    Training,  // bandwidth, space-time streams, spatial mapping, antennas
    PerUser,   // those and the users, their APEP lengths and MCSs
};

class KeptVHTField {
public:
    // Whether the kept field was built from a configuration alike to `cfg`
    // in the members `members` names.
    bool matches(const VHTConfig& cfg, VHTFieldMembers members) const;
    // Keeps `field` as the one built from `cfg`.
    void keep(const VHTConfig& cfg, VHTFieldMembers members, const coder::array<creal_T, 2>& field);
    const coder::array<creal_T, 2>& field() const { return field_; }
    // The field kept for a configuration alike to `cfg` in `members`; else
    // the one build(built) writes into `built`, kept first.
    template <typename Build>
    const coder::array<creal_T, 2>& keptOrBuilt(const VHTConfig& cfg, VHTFieldMembers members,
                                                coder::array<creal_T, 2>& built, Build&& build)
    {
        if (!matches(cfg, members)) {
            build(built);
            keep(cfg, members, built);
        }
        return field_;
    }

private:
    bool valid_ = false;
    VHTFieldMembers members_ = VHTFieldMembers::Training;
    coder::array<char, 2> bandwidth_, mapping_;
    coder::array<double, 2> streams_, apepLength_, mcs_;
    double users_ = 0.0, antennas_ = 0.0;
    coder::array<creal_T, 3> matrix_;
    coder::array<creal_T, 2> field_;
};

}  // namespace ZD::wlan::internal
