#include "baseband/tx/fields/vht_field_kept.h"

#include "baseband/tx/fields_he/same_bits.h"

namespace ZD::wlan::internal {

bool KeptVHTField::matches(const VHTConfig& cfg, VHTFieldMembers members) const
{
    if (!valid_ || members_ != members) return false;
    if (!sameBits(bandwidth_, cfg.ChannelBandwidth) || !sameBits(streams_, cfg.NumSpaceTimeStreams) ||
        !sameBits(mapping_, cfg.SpatialMapping) || !sameBits(antennas_, cfg.NumTransmitAntennas) ||
        !sameBits(matrix_, cfg.SpatialMappingMatrix)) {
        return false;
    }
    return members == VHTFieldMembers::Training ||
           (sameBits(users_, cfg.NumUsers) && sameBits(apepLength_, cfg.APEPLength) && sameBits(mcs_, cfg.MCS));
}

void KeptVHTField::keep(const VHTConfig& cfg, VHTFieldMembers members, const coder::array<creal_T, 2>& field)
{
    members_ = members;
    bandwidth_ = cfg.ChannelBandwidth;
    streams_ = cfg.NumSpaceTimeStreams;
    mapping_ = cfg.SpatialMapping;
    antennas_ = cfg.NumTransmitAntennas;
    matrix_ = cfg.SpatialMappingMatrix;
    users_ = cfg.NumUsers;
    apepLength_ = cfg.APEPLength;
    mcs_ = cfg.MCS;
    field_ = field;
    valid_ = true;
}

}  // namespace ZD::wlan::internal
