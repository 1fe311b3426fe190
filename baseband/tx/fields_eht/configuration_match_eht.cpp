#include "baseband/tx/fields_eht/configuration_match_eht.h"

#include "baseband/tx/fields_he/same_bits.h"

namespace ZD::wlan::internal {

namespace {

bool sameRU(const b_wlanEHTRU& a, const b_wlanEHTRU& b)
{
    return sameBits(a.PowerBoostFactor, b.PowerBoostFactor) && a.SpatialMapping == b.SpatialMapping &&
           sameBits(a.SpatialMappingMatrix, b.SpatialMappingMatrix) && a.Beamforming == b.Beamforming &&
           sameBits(a.Size, b.Size) && sameBits(a.Index, b.Index) && sameBits(a.UserNumbers, b.UserNumbers);
}

bool sameUser(const b_wlanEHTUser& a, const b_wlanEHTUser& b)
{
    return sameBits(a.APEPLength, b.APEPLength) && sameBits(a.MCS, b.MCS) &&
           sameBits(a.NumSpaceTimeStreams, b.NumSpaceTimeStreams) && a.ChannelCoding == b.ChannelCoding &&
           sameBits(a.STAID, b.STAID) && sameBits(a.NominalPacketPadding, b.NominalPacketPadding) &&
           a.PostFECPaddingSource == b.PostFECPaddingSource && sameBits(a.PostFECPaddingSeed, b.PostFECPaddingSeed) &&
           sameBits(a.PostFECPaddingBits, b.PostFECPaddingBits) && sameBits(a.RUNumber, b.RUNumber);
}

template <typename T, typename Same>
bool sameEach(const coder::array<T, 2>& a, const coder::array<T, 2>& b, Same same)
{
    if (a.size(0) != b.size(0) || a.size(1) != b.size(1)) return false;
    for (int i = 0; i < a.numel(); ++i) {
        if (!same(a[i], b[i])) return false;
    }
    return true;
}

bool sameSummary(const EhtAllocationSummary& a, const EhtAllocationSummary& b)
{
    return sameBits(a.NumUsers, b.NumUsers) && sameBits(a.NumRUs, b.NumRUs) && sameBits(a.RUIndices, b.RUIndices) &&
           sameBits(a.RUSizes, b.RUSizes) && sameBits(a.NumUsersPerRU, b.NumUsersPerRU) &&
           sameBits(a.PuncturedSubchannels, b.PuncturedSubchannels) &&
           sameBits(a.NumUsersPerSubchannel, b.NumUsersPerSubchannel) &&
           sameBits(a.AllocationSubfields, b.AllocationSubfields) &&
           sameBits(a.ZeroUserAllocationIndices, b.ZeroUserAllocationIndices) &&
           sameBits(a.UserNumbersPerSubchannel, b.UserNumbersPerSubchannel) &&
           sameBits(a.AllocationIndex, b.AllocationIndex) && sameBits(a.ChannelBandwidth, b.ChannelBandwidth) &&
           a.CommonSubblockAllocation == b.CommonSubblockAllocation;
}

}  // namespace

bool sameEhtConfiguration(const EHTMUConfig& a, const EHTMUConfig& b)
{
    for (int i = 0; i < 16; ++i) {
        if (!sameBits(a.PreEHTCarrierRotation[i], b.PreEHTCarrierRotation[i])) return false;
    }
    return sameBits(a.NumTransmitAntennas, b.NumTransmitAntennas) &&
           sameBits(a.PreEHTCyclicShifts, b.PreEHTCyclicShifts) && sameBits(a.GuardInterval, b.GuardInterval) &&
           sameBits(a.EHTLTFType, b.EHTLTFType) && sameBits(a.NumExtraLTFSymbols, b.NumExtraLTFSymbols) &&
           sameBits(a.EHTSIGMCS, b.EHTSIGMCS) && a.UplinkIndication == b.UplinkIndication &&
           sameBits(a.BSSColor, b.BSSColor) && sameBits(a.Channelization, b.Channelization) &&
           sameBits(a.ChannelBandwidth, b.ChannelBandwidth) && sameBits(a.AllocationIndex, b.AllocationIndex) &&
           sameBits(a.PuncturedSubchannels, b.PuncturedSubchannels) &&
           sameBits(a.PuncturedChannelInfo, b.PuncturedChannelInfo) && a.EHTDUPMode == b.EHTDUPMode &&
           sameBits(a.UserRUNumbers, b.UserRUNumbers) && a.IsOFDMA == b.IsOFDMA &&
           sameEach(a.RU, b.RU, sameRU) && sameEach(a.User, b.User, sameUser) &&
           sameSummary(a.AllocationInfo, b.AllocationInfo);
}

}  // namespace ZD::wlan::internal
