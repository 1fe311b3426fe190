#include "baseband/rx/signalling/ht_sig_recover.h"

#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling/two_symbol_sig.h"

bool htsigRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                  const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                  const char* decision, signed char bits[48])
{
    static constexpr bool kQuadrature[2] = {true, true};
    return ZD::wlan::internal::recoverTwoSymbolSig(instance, samples, chanEst, noiseVar, cbw, decision, kQuadrature,
                                                   bits);
}

bool helperHTConfigRecovery(const signed char bits[48], ZD::b_wlanHTConfig& cfg)
{
    auto field = [&](int first, int count) { return ZD::wlan::internal::bitField(bits, first, count); };
    cfg.init();
    const double mcs = field(0, 7);
    if (bits[7] == 1) cfg.set_ChannelBandwidth();
    if (bits[30] == 1) cfg.set_ChannelCoding();
    if (bits[31] == 1) cfg.set_GuardInterval();
    const double extension = field(32, 2);
    // MCS 32, the 40 MHz duplicate mode, has one spatial stream; the MCSs of
    // unequal modulation (33 and above) are not received.
    const bool duplicate = mcs == 32.0;
    const double spatial = duplicate ? 1.0 : (mcs - static_cast<double>(static_cast<int>(mcs) % 8)) / 8.0 + 1.0;
    const double stbc = field(28, 2);
    // Space-time streams: spatial streams plus the STBC count, which may not
    // exceed the spatial streams (3 is reserved).
    const double spaceTime = spatial + stbc;
    if (mcs > 32.0 || (duplicate && bits[7] != 1) || stbc > spatial || stbc == 3.0 || spaceTime + extension > 4.0) {
        return true;
    }
    cfg.set_PSDULength(field(8, 16));
    cfg.set_AggregatedMPDU(bits[27]);
    cfg.set_NumExtensionStreams(extension);
    cfg.set_MCS(mcs);
    cfg.set_NumSpaceTimeStreams(spaceTime);
    cfg.set_SpatialMapping();
    cfg.set_NumTransmitAntennas(spaceTime + extension);
    cfg.set_RecommendSmoothing(bits[24]);
    return false;
}
