// The receiver's picture of an HE PPDU while it is decoded: -1 (or
// "Unknown") marks a value not yet recovered.
#pragma once

#include "baseband/config/formats/config_text.h"

namespace ZD {

class wlanHERecoveryConfig {
public:
    coder::array<char, 2> PacketFormat;
    coder::array<char, 2> ChannelBandwidth;
    double LSIGLength;
    coder::array<char, 2> PreamblePuncturing;
    double SIGBCompression;
    double SIGBMCS;
    double SIGBDCM;
    double NumSIGBSymbols;
    double STBC;
    double LDPCExtraSymbol;
    double PreFECPaddingFactor;
    double PEDisambiguity;
    double GuardInterval;
    double HELTFType;
    double NumHELTFSymbols;
    double UplinkIndication;
    double BSSColor;
    double SpatialReuse;
    double TXOPDuration;
    double HighDoppler;
    double MidamblePeriodicity;
    coder::array<double, 2> AllocationIndex;
    double LowerCenter26ToneRU;
    double UpperCenter26ToneRU;
    coder::array<double, 2> NumUsersPerContentChannel;
    double RUTotalSpaceTimeStreams;
    double RUSize;
    double RUIndex;
    double STAID;
    double MCS;
    double DCM;
    coder::array<char, 2> ChannelCoding;
    double Beamforming;
    double PreHESpatialMapping;
    double NumSpaceTimeStreams;
    double SpaceTimeStreamStartIndex;

    void init();    // HE SU
    void b_init();  // HE MU
    void init(const coder::array<char, 2>& channelBandwidth, double lsigLength);
    void b_init(const coder::array<char, 2>& channelBandwidth, double lsigLength);

    void set_ChannelBandwidth(coder::array<char, 2>& value);
    void set_ChannelCoding(coder::array<char, 2>& value);
    void set_PacketFormat(coder::array<char, 2>& value);
    void set_PacketFormat() { config::assign(PacketFormat, "HE-EXT-SU"); }
    void set_PreamblePuncturing(coder::array<char, 2>& value);

    // True when the HE-SIG-A bits cannot be used; the configuration is then
    // exactly as before the call.
    bool interpretHESIGABits(const coder::array<signed char, 1>& bits);

    // HE-SIG-B common-field samples; writes the HE-SIG-B symbols (-1 unknown).
    double getSIGBLength(double& numSIGBSymbols) const;

    // Data symbols from the L-SIG length; TXTIME and packet extension in us.
    double validateConfig(double& txTime, double& packetExtension) const;

private:
    double validateLength(double& txTime, double& packetExtension, bool& failed) const;
    void storeUnknown(const char* format);
};

namespace wlan::internal {
bool interpretHESUSIGABits(const coder::array<signed char, 1>& bits, wlanHERecoveryConfig& cfg);
bool interpretHEMUSIGABits(const coder::array<signed char, 1>& bits, wlanHERecoveryConfig& cfg);
}  // namespace wlan::internal

}  // namespace ZD
