// Configuration of an EHT PPDU: the channel, the RUs and multiple RUs of the
// allocation with the users they carry, the preamble and data-field settings,
// and the allocation information they were built from. One value class for
// the family; the transmitter, the receiver's templates and the 320 MHz
// reference are named forms on top of it.
#pragma once

#include "baseband/config/ru/allocation_info_eht.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <cstdint>

class ZuvevuriruZedudored;

namespace ZD {

namespace wlan::internal {
struct EhtConfigWork;
}  // namespace wlan::internal

namespace wlan::type {
// 0 BCC, 1 LDPC. A text that completes to neither word leaves Unresolved,
// which the configuration's validation reports.
enum class ChannelCoding : std::uint8_t { BCC = 0, LDPC = 1, Unresolved = 255 };
}  // namespace wlan::type

class b_wlanEHTRU {
public:
    double PowerBoostFactor;
    std::uint8_t SpatialMapping;  // 0 Direct, 1 Hadamard, 2 Fourier, 3 Custom
    coder::array<creal_T, 3> SpatialMappingMatrix;
    bool Beamforming;
    coder::array<double, 2> Size;   // one entry per part of a multiple RU
    coder::array<double, 2> Index;  // matching Size
    coder::array<double, 2> UserNumbers;

    void c_set_SpatialMapping() { SpatialMapping = 0; }
    void b_set_SpatialMapping() { SpatialMapping = 1; }
    void set_SpatialMapping() { SpatialMapping = 3; }
    void set_SpatialMappingMatrix(const coder::array<creal_T, 3>& value) { SpatialMappingMatrix = value; }

    // Sum of the part sizes.
    double totalSize() const;
};
using wlanEHTRU = b_wlanEHTRU;

class b_wlanEHTUser {
public:
    double APEPLength;
    double MCS;
    double NumSpaceTimeStreams;
    wlan::type::ChannelCoding ChannelCoding;
    double STAID;
    double NominalPacketPadding;
    std::uint8_t PostFECPaddingSource;
    double PostFECPaddingSeed;
    coder::array<signed char, 1> PostFECPaddingBits;
    double RUNumber;

    void set_APEPLength(double value) { APEPLength = value; }
    void set_APEPLength() { APEPLength = 100.0; }
    // Completed against "BCC" and "LDPC" (case-insensitive prefixes); an
    // ambiguous text changes nothing, a text matching neither stores
    // Unresolved.
    void set_ChannelCoding(const coder::array<char, 2>& value);
    void set_ChannelCoding() { ChannelCoding = wlan::type::ChannelCoding::LDPC; }
    void set_MCS(double value) { MCS = value; }
    void set_NumSpaceTimeStreams(double value) { NumSpaceTimeStreams = value; }
    void set_STAID(double value) { STAID = value; }
    void set_STAID() { STAID = 1.0; }

    // STA-ID 2046 marks an RU without a user.
    bool isActive() const { return STAID != 2046.0; }
    double effectiveAPEPLength() const { return isActive() ? APEPLength : 0.0; }
};
using wlanEHTUser = b_wlanEHTUser;

// The RUs that carry data, as EHTMUConfig::ruInfo lists them; a caller that
// asks PPDU after PPDU keeps one, so that its lists keep their room.
struct EhtRUInfo {
    coder::array<cell_wrap_7, 2> indices, sizes;
    coder::array<double, 2> usersPerRU, streamsPerRU, powerBoosts, ruNumbers;
    double numRUs = 0.0;
};

class EHTMUConfig {
public:
    coder::array<b_wlanEHTRU, 2> RU;
    coder::array<b_wlanEHTUser, 2> User;
    double NumTransmitAntennas;
    double PreEHTCyclicShifts;
    double PreEHTCarrierRotation[16];
    double GuardInterval;
    double EHTLTFType;
    double NumExtraLTFSymbols;
    double EHTSIGMCS;
    bool UplinkIndication;
    double BSSColor;
    double Channelization;
    coder::array<char, 2> ChannelBandwidth;
    coder::array<double, 2> AllocationIndex;  // the OFDMA transmitter only
    coder::array<bool, 2> PuncturedSubchannels;
    double PuncturedChannelInfo;
    bool EHTDUPMode;
    coder::array<double, 2> UserRUNumbers;
    bool IsOFDMA;
    EhtAllocationSummary AllocationInfo;

    void set_RU(const coder::array<b_wlanEHTRU, 2>& value) { RU = value; }
    void set_User(const coder::array<b_wlanEHTUser, 2>& value) { User = value; }

    // RUs that carry data (those without a user of STA-ID 2046), in RU order:
    // their indices, sizes, users, space-time streams, power boosts and RU
    // numbers; returns the number of users.
    double ruInfo(coder::array<cell_wrap_7, 2>& ruIndices, coder::array<cell_wrap_7, 2>& ruSizes,
                  coder::array<double, 2>& numUsersPerRU, coder::array<double, 2>& numSTSPerRU,
                  coder::array<double, 2>& powerBoostFactors, coder::array<double, 2>& ruNumbers,
                  double& numRUs) const;
    double ruInfo(EhtRUInfo& info) const;
    // The largest space-time stream total of one data-carrying RU (0 without one).
    double maxSpaceTimeStreamsPerRU() const;

    // PSDU length of every user in octets (0 for a user without data).
    // Each of these has a form that works in the caller's kept work.
    void psduLength(coder::array<double, 2>& lengths) const;
    void psduLength(coder::array<double, 2>& lengths, wlan::internal::EhtConfigWork& work) const;
    // Returns N_SYM; writes the PSDU lengths, TXTIME and packet extension (us).
    double validateMCSLength(coder::array<double, 2>& lengths, double& txTime, double& packetExtension) const;
    double validateMCSLength(coder::array<double, 2>& lengths, double& txTime, double& packetExtension,
                             wlan::internal::EhtConfigWork& work) const;
    // PSDU lengths as validateMCSLength gives them; false when a user's
    // channel coding is unresolved (a text that completed to neither word).
    bool validateConfig(coder::array<double, 2>& lengths) const;
    bool validateConfig(coder::array<double, 2>& lengths, wlan::internal::EhtConfigWork& work) const;

    // U-SIG compression mode: 0 OFDMA, 1 one user, 2 MU-MIMO.
    double compressionMode() const;
    // Sum of the part sizes of the RU that carries user u (0-based), or NaN
    // when its RU number lies outside the RU row.
    double ruSizeOfUser(int u) const;

protected:
    // Whether RU r (0-based) carries data: no inactive user is assigned to it.
    bool ruCarriesData(int r) const;
    // The users and space-time streams that UserRUNumbers assigns to RU r (0-based).
    void usersOfRU(int r, double& users, double& sts) const;
    void storeCommonDefaults();
    // RU and user objects for an allocation; returns false (and builds no RU
    // and no user) when the allocation's user counts do not fit together.
    bool buildObjects(const EhtAllocationSummary& info);
    // The whole-band allocation of the bandwidth text with one user, built
    // into AllocationInfo and the RU and user objects.
    void buildWholeBand(ZuvevuriruZedudored* engine, bool dupMode);
};

// The OFDMA transmitter, built from one RU allocation index per 20 MHz
// subchannel. A malformed allocation leaves no RU and no user.
class c_wlanEHTMUConfig : public EHTMUConfig {
public:
    void b_init(ZuvevuriruZedudored* engine, const coder::array<double, 2>& allocationIndex);
    void init(ZuvevuriruZedudored* engine, const coder::array<double, 2>& allocationIndex, double guardInterval,
              double ltfType, double numTransmitAntennas, double numExtraLTFSymbols, bool dupMode,
              double ehtsigMCS);

    // Whole-band allocation of a bandwidth text with one user.
    static void b_ehtRUAllocation(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth, bool dupMode,
                                  coder::array<b_wlanEHTRU, 2>& rus, coder::array<b_wlanEHTUser, 2>& users,
                                  coder::array<double, 2>& userRUNumbers, EhtAllocationSummary& info);
};

// The single-user transmitter and receive template: one init per bandwidth.
class d_wlanEHTMUConfig : public EHTMUConfig {
public:
    void init(ZuvevuriruZedudored* engine, double guardInterval, double ltfType, double numTransmitAntennas,
              double numExtraLTFSymbols, bool dupMode);
    void b_init(ZuvevuriruZedudored* engine, double guardInterval, double ltfType, double numTransmitAntennas,
                double numExtraLTFSymbols, bool dupMode);
    void c_init(ZuvevuriruZedudored* engine, double guardInterval, double ltfType, double numTransmitAntennas,
                double numExtraLTFSymbols, bool dupMode);
    void d_init(ZuvevuriruZedudored* engine, double guardInterval, double ltfType, double numTransmitAntennas,
                double numExtraLTFSymbols, bool dupMode);
    void e_init(ZuvevuriruZedudored* engine, double guardInterval, double ltfType, double numTransmitAntennas,
                double numExtraLTFSymbols, bool dupMode);
    // Receive template: CBW20, guard interval 3.2, 4x EHT-LTF; the antenna
    // count is left as it was.
    void f_init(ZuvevuriruZedudored* engine);

private:
    void initFor(ZuvevuriruZedudored* engine, const char* bandwidth, double guardInterval, double ltfType,
                 double numTransmitAntennas, double numExtraLTFSymbols, bool dupMode);
};

// Receiver template for a bandwidth text.
class e_wlanEHTMUConfig : public EHTMUConfig {
public:
    void init(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth);
};

// 320 MHz reference of the L-LTF timing: allocation information only.
class b_wlanEHTMUConfig : public EHTMUConfig {
public:
    void init(ZuvevuriruZedudored* engine);
};

// 320 MHz configuration of the transmit configuration set.
class wlanEHTMUConfig : public EHTMUConfig {
public:
    void init(ZuvevuriruZedudored* engine);
};

}  // namespace ZD
