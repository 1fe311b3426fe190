#include "baseband/tx/fields_he/configuration_match_he.h"

#include "baseband/tx/fields_he/same_bits.h"

namespace ZD::wlan::internal {

bool sameHeSUTraining(const wlanHESUConfig& a, const wlanHESUConfig& b)
{
    return sameBits(a.ChannelBandwidth, b.ChannelBandwidth) && a.ExtendedRange == b.ExtendedRange &&
           a.Upper106ToneRU == b.Upper106ToneRU && a.InactiveSubchannels == b.InactiveSubchannels &&
           sameBits(a.NumTransmitAntennas, b.NumTransmitAntennas) && sameBits(a.PreHECyclicShifts, b.PreHECyclicShifts) &&
           sameBits(a.NumSpaceTimeStreams, b.NumSpaceTimeStreams) && sameBits(a.SpatialMapping, b.SpatialMapping) &&
           sameBits(a.SpatialMappingMatrix, b.SpatialMappingMatrix) && a.Beamforming == b.Beamforming &&
           a.PreHESpatialMapping == b.PreHESpatialMapping && a.STBC == b.STBC &&
           sameBits(a.GuardInterval, b.GuardInterval) && sameBits(a.HELTFType, b.HELTFType) &&
           a.HighDoppler == b.HighDoppler && sameBits(a.MidamblePeriodicity, b.MidamblePeriodicity) &&
           // A sounding NDP (no data) punctures its inactive subchannels.
           (a.APEPLength == 0.0) == (b.APEPLength == 0.0);
}

bool sameHeSUConfiguration(const wlanHESUConfig& a, const wlanHESUConfig& b)
{
    return sameHeSUTraining(a, b) && sameBits(a.MCS, b.MCS) && a.DCM == b.DCM &&
           sameBits(a.ChannelCoding, b.ChannelCoding) && sameBits(a.APEPLength, b.APEPLength) &&
           a.UplinkIndication == b.UplinkIndication && sameBits(a.BSSColor, b.BSSColor) &&
           sameBits(a.SpatialReuse, b.SpatialReuse) && sameBits(a.TXOPDuration, b.TXOPDuration) &&
           sameBits(a.NominalPacketPadding, b.NominalPacketPadding) &&
           sameBits(a.PostFECPaddingSource, b.PostFECPaddingSource) &&
           sameBits(a.PostFECPaddingSeed, b.PostFECPaddingSeed) && sameBits(a.PostFECPaddingBits, b.PostFECPaddingBits);
}

}  // namespace ZD::wlan::internal
