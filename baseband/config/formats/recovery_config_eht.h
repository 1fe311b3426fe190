// The receiver's view of one EHT PPDU while it is decoded: every recovered
// field starts unknown (-1) and is filled from L-SIG, U-SIG and EHT-SIG.
#pragma once

#include "baseband/config/ru/allocation_info_eht.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"

#include <cstdint>

class ZuvevuriruZedudored;

namespace ZD {

namespace wlan::type {
enum class RecoveredChannelCoding : std::uint8_t { BCC = 0, LDPC = 1, NotRecovered = 2 };
enum class EHTPPDUType : std::uint8_t { SU = 0, NDP = 1, OFDMA = 2, MUMIMO = 3, Undetermined = 4 };
}  // namespace wlan::type

class wlanEHTRecoveryConfig {
public:
    coder::array<char, 2> ChannelBandwidth;
    double LSIGLength;
    double CompressionMode;
    double EHTSIGMCS;
    double NumEHTSIGSymbols;
    double LDPCExtraSymbol;
    double PreFECPaddingFactor;
    double PEDisambiguity;
    double GuardInterval;
    double EHTLTFType;
    double NumEHTLTFSymbols;
    double UplinkIndication;
    double BSSColor;
    double SpatialReuse;
    double TXOPDuration;
    coder::array<double, 2> AllocationIndex;
    double NumNonOFDMAUsers;
    coder::array<double, 2> NumUsersPerContentChannel;
    double RUTotalSpaceTimeStreams;
    coder::array<double, 2> RUSize;
    coder::array<double, 2> RUIndex;
    coder::array<double, 2> PuncturedChannelBitmap;
    double PuncturedChannelInfo;
    double STAID;
    double MCS;
    wlan::type::RecoveredChannelCoding ChannelCoding;
    double Beamforming;
    double NumSpaceTimeStreams;
    double SpaceTimeStreamStartIndex;
    double Channelization;
    double OwnSubblockAllocation;

    // Every value unknown, bandwidth "CBW20".
    void init();
    // As init, with the bandwidth text completed.
    void init(const coder::array<char, 2>& bandwidth);
    // "CBW320", eight non-OFDMA users.
    void b_init();
    // Every property, in declared order; the text is stored as given and the
    // RU size and index are stored as one-row arrays.
    void init(const coder::array<char, 2>& bandwidth, double lsigLength, double compressionMode, double ehtsigMCS,
              double numEHTSIGSymbols, double ldpcExtraSymbol, double preFECPaddingFactor, double peDisambiguity,
              double guardInterval, double ltfType, double numEHTLTFSymbols, double uplinkIndication,
              double bssColor, double spatialReuse, double txopDuration, const coder::array<double, 2>& allocation,
              double numNonOFDMAUsers, const coder::array<double, 2>& usersPerContentChannel,
              double ruTotalSpaceTimeStreams, const coder::array<double, 2>& ruSize,
              const coder::array<double, 2>& ruIndex, const coder::array<double, 2>& puncturedBitmap,
              double puncturedChannelInfo, double staid, double mcs, wlan::type::RecoveredChannelCoding coding,
              double beamforming, double numSpaceTimeStreams, double streamStartIndex, double channelization,
              double ownSubblockAllocation);

    // Completes against CBW20 .. CBW320 and "unknown"; writes the completed
    // text back into the argument.
    void set_ChannelBandwidth(coder::array<char, 2>& value);
    void set_LSIGLength(double value) { LSIGLength = value; }
    void set_AllocationIndex(const coder::array<double, 2>& value) { AllocationIndex = value; }
    void set_RUSize(const coder::array<double, 2>& value);
    void set_RUIndex(const coder::array<double, 2>& value);

    // Interprets the U-SIG bits (52 rows, one column per 80 MHz subblock) of
    // the columns whose CRC passed. Returns true, and leaves the object as it
    // was, when the content cannot be used.
    bool interpretUSIGBits(const coder::array<signed char, 2>& bits, const coder::array<bool, 2>& crcFailed);

    wlan::type::EHTPPDUType get_PPDUType() const;
    // 1, 0 or -1 (not determined).
    double get_EHTDUPMode() const;
    double compressionMode() const { return CompressionMode; }

    // RU summary of the PPDU; returns the number of users, or -1 (validity
    // -1) while the values it needs are not recovered.
    double ruInfo(ZuvevuriruZedudored* engine, coder::array<cell_wrap_7, 2>& ruIndices,
                  coder::array<cell_wrap_7, 2>& ruSizes, coder::array<double, 2>& numUsersPerRU,
                  coder::array<double, 2>& ruNumbers, double& numRUs, double& ruSpaceTimeStreams,
                  double& validity) const;

    // Whether the EHT-LTF type and guard interval may be combined.
    bool ltfAndGuardIntervalAllowed() const;
    // Sets a and b to -1, invalid to true for a combination that is not
    // allowed; returns -1.
    double validateConfig(double& a, double& b, bool& invalid) const;
    void validateEHTLTFGI() const {}
    // Returns N_SYM; writes TXTIME and the packet extension (us).
    double validateLength(double& txTime, double& packetExtension) const;
    double b_validateConfig() const;

private:
    void storeUnknown();
    bool interpret(const coder::array<signed char, 2>& bits, const coder::array<bool, 2>& crcFailed);
};

}  // namespace ZD
