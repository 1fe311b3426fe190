#include "baseband/tx/fields_he/configuration_match_he.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace ZD::wlan::internal {

namespace {

bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

template <typename T, int N>
bool same(const coder::array<T, N>& a, const coder::array<T, N>& b)
{
    for (int d = 0; d < N; ++d) {
        if (a.size(d) != b.size(d)) return false;
    }
    return a.numel() == 0 || std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.numel()) * sizeof(T)) == 0;
}

}  // namespace

bool sameHeSUTraining(const wlanHESUConfig& a, const wlanHESUConfig& b)
{
    return same(a.ChannelBandwidth, b.ChannelBandwidth) && a.ExtendedRange == b.ExtendedRange &&
           a.Upper106ToneRU == b.Upper106ToneRU && a.InactiveSubchannels == b.InactiveSubchannels &&
           same(a.NumTransmitAntennas, b.NumTransmitAntennas) && same(a.PreHECyclicShifts, b.PreHECyclicShifts) &&
           same(a.NumSpaceTimeStreams, b.NumSpaceTimeStreams) && same(a.SpatialMapping, b.SpatialMapping) &&
           same(a.SpatialMappingMatrix, b.SpatialMappingMatrix) && a.Beamforming == b.Beamforming &&
           a.PreHESpatialMapping == b.PreHESpatialMapping && a.STBC == b.STBC &&
           same(a.GuardInterval, b.GuardInterval) && same(a.HELTFType, b.HELTFType) &&
           a.HighDoppler == b.HighDoppler && same(a.MidamblePeriodicity, b.MidamblePeriodicity) &&
           // A sounding NDP (no data) punctures its inactive subchannels.
           (a.APEPLength == 0.0) == (b.APEPLength == 0.0);
}

bool sameHeSUConfiguration(const wlanHESUConfig& a, const wlanHESUConfig& b)
{
    return sameHeSUTraining(a, b) && same(a.MCS, b.MCS) && a.DCM == b.DCM &&
           same(a.ChannelCoding, b.ChannelCoding) && same(a.APEPLength, b.APEPLength) &&
           a.UplinkIndication == b.UplinkIndication && same(a.BSSColor, b.BSSColor) &&
           same(a.SpatialReuse, b.SpatialReuse) && same(a.TXOPDuration, b.TXOPDuration) &&
           same(a.NominalPacketPadding, b.NominalPacketPadding) &&
           same(a.PostFECPaddingSource, b.PostFECPaddingSource) &&
           same(a.PostFECPaddingSeed, b.PostFECPaddingSeed) && same(a.PostFECPaddingBits, b.PostFECPaddingBits);
}

}  // namespace ZD::wlan::internal
