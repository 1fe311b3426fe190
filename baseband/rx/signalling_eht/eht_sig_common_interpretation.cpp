#include "baseband/rx/signalling_eht/eht_sig_common_interpretation.h"

#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD::wlan::internal {

namespace {

using wlan::type::EHTPPDUType;

void readGuardAndLTF(const signed char* b, wlanEHTRecoveryConfig& cfg)
{
    cfg.SpatialReuse = bitField(b, 0, 4);
    const double g = bitField(b, 4, 2);
    cfg.EHTLTFType = g < 2.0 ? 2.0 : 4.0;
    cfg.GuardInterval = g == 1.0 ? 1.6 : g == 3.0 ? 3.2 : 0.8;
    constexpr double kSymbols[5] = {1.0, 2.0, 4.0, 6.0, 8.0};
    const double n = bitField(b, 6, 3);
    if (n < 5.0) cfg.NumEHTLTFSymbols = kSymbols[static_cast<int>(n)];
    cfg.validateEHTLTFGI();
}

}  // namespace

void interpretEHTSIGCommonBits(ZuvevuriruZedudored* instance, const coder::array<signed char, 3>& commonBits,
                               const coder::array<bool, 3>& failed, wlanEHTRecoveryConfig& cfg)
{
    const EHTPPDUType type = cfg.get_PPDUType();
    const int nout = commonBits.size(0);
    const int columns = commonBits.size(1) * commonBits.size(2);
    int a = 0;
    if (type == EHTPPDUType::OFDMA) {
        for (bool f : failed) {
            if (f) return;
        }
    } else {
        while (a < failed.numel() && failed[a]) ++a;
        if (a == failed.numel()) return;
    }
    const int needed = type == EHTPPDUType::NDP ? 16 : type == EHTPPDUType::OFDMA ? 17 : 20;
    if (a >= columns || nout < needed) return;
    const signed char* b = commonBits.data() + nout * a;

    if (type == EHTPPDUType::NDP) {
        readGuardAndLTF(b, cfg);
        cfg.NumUsersPerContentChannel.set_size(1, 1);
        cfg.NumUsersPerContentChannel[0] = 1.0;
        cfg.NumSpaceTimeStreams = bitField(b, 9, 4) + 1.0;
        cfg.RUTotalSpaceTimeStreams = cfg.NumSpaceTimeStreams;
        cfg.SpaceTimeStreamStartIndex = 1.0;
        cfg.Beamforming = b[13];
        coder::array<cell_wrap_7, 2> ruIndices, ruSizes;
        coder::array<double, 2> usersPerRU, ruNumbers;
        double numRUs = 0.0, ruStreams = 0.0, validity = 0.0;
        cfg.ruInfo(instance, ruIndices, ruSizes, usersPerRU, ruNumbers, numRUs, ruStreams, validity);
        if (ruIndices.numel() > 0 && ruSizes.numel() > 0) {
            cfg.RUIndex = ruIndices[0].f1;
            cfg.RUSize = ruSizes[0].f1;
        } else {
            cfg.RUIndex.set_size(1, 1);
            cfg.RUIndex[0] = -1.0;
            cfg.RUSize.set_size(1, 1);
            cfg.RUSize[0] = -1.0;
        }
        return;
    }

    const double bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    int l1 = 0, l2 = 0;
    if (type == EHTPPDUType::OFDMA) {
        l1 = bandwidth == 20.0 || bandwidth == 40.0 ? 9 : 18;
        l2 = bandwidth == 160.0 ? 18 : (bandwidth == 20.0 || bandwidth == 40.0 || bandwidth == 80.0) ? 0 : 54;
        // The allocation subfields must lie inside the columns.
        if (nout < 17 + l1 || (l2 > 0 && nout < 45 + l2)) return;
    }

    readGuardAndLTF(b, cfg);
    cfg.LDPCExtraSymbol = b[9];
    const double p = bitField(b, 10, 2);
    cfg.PreFECPaddingFactor = p == 0.0 ? 4.0 : p;
    cfg.PEDisambiguity = b[12];

    EhtSigRecoveryWork& w = rxDemodState(instance).ehtSig;
    EhtSigCodingInfo& info = w.commonInfo;
    if (type == EHTPPDUType::OFDMA) {
        const int channels = commonBits.size(1);
        const int subblocks = commonBits.size(2);
        const int groups = (l1 + l2) / 9;
        coder::array<double, 2>& allocation = w.allocation;
        allocation.set_size(subblocks, channels * groups);
        for (int s = 0; s < subblocks; ++s) {
            for (int c = 0; c < channels; ++c) {
                const signed char* col = commonBits.data() + nout * (c + channels * s);
                for (int f = 0; f < groups; ++f) {
                    const int first = 9 * f < l1 ? 17 + 9 * f : 45 + 9 * f - l1;
                    allocation[s + subblocks * (c + channels * f)] = bitField(col, first, 9);
                }
            }
        }
        cfg.AllocationIndex = allocation;
        ehtSIGCodingInfo(instance, cfg, info, w.commonCoding);
        cfg.OwnSubblockAllocation = info.OwnSubblockAllocation ? 1.0 : 0.0;
        cfg.NumUsersPerContentChannel = info.NumUsersPerContentChannel;
        return;
    }

    cfg.NumNonOFDMAUsers = bitField(b, 17, 3) + 1.0;
    ehtSIGCodingInfo(instance, cfg, info, w.commonCoding);
    const int n = info.NumUsersPerContentChannel.numel();
    cfg.NumUsersPerContentChannel.set_size(1, n);
    for (int k = 0; k < n; ++k) {
        const bool passed = k < failed.numel() && !failed[k];
        cfg.NumUsersPerContentChannel[k] = passed ? info.NumUsersPerContentChannel[k] : -1.0;
    }
}

}  // namespace ZD::wlan::internal
