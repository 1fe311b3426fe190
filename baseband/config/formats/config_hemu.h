// Configuration of an HE multi-user PPDU: RUs, users and the allocation they
// come from. One value class for the family; the transmitter and the
// receiver's template are named forms on top of it.
#pragma once

#include "baseband/config/formats/config_text.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

class wlanHEMURU {
public:
    double PowerBoostFactor;
    coder::array<char, 2> SpatialMapping;
    coder::array<creal_T, 3> SpatialMappingMatrix;
    bool Beamforming;
    double Size;
    double Index;
    coder::array<double, 2> UserNumbers;

    void set_SpatialMapping() { config::assign(SpatialMapping, "Hadamard"); }
};

class wlanHEMUUser {
public:
    double APEPLength;
    double MCS;
    double NumSpaceTimeStreams;
    bool DCM;
    coder::array<char, 2> ChannelCoding;
    double STAID;
    double NominalPacketPadding;
    coder::array<char, 2> PostFECPaddingSource;
    double PostFECPaddingSeed;
    coder::array<signed char, 2> PostFECPaddingBits;
    double RUNumber;

    void set_APEPLength(double value) { APEPLength = value; }
    void set_APEPLength() { APEPLength = 100.0; }
    void set_ChannelCoding(const coder::array<char, 2>& value);
    void set_MCS(double value) { MCS = value; }
    void set_NumSpaceTimeStreams(double value) { NumSpaceTimeStreams = value; }
    void set_STAID(double value) { STAID = value; }

    // STA-ID 2046 marks an RU without a user.
    bool isActive() const { return STAID != 2046.0; }
    // The APEP length that the derived values use: 0 for an inactive user.
    double effectiveAPEPLength() const { return isActive() ? APEPLength : 0.0; }
};

class HEMUConfig {
public:
    coder::array<wlanHEMURU, 2> RU;
    coder::array<wlanHEMUUser, 2> User;
    double PrimarySubchannel;
    double NumTransmitAntennas;
    double PreHECyclicShifts;
    bool STBC;
    double GuardInterval;
    double HELTFType;
    bool SIGBCompression;
    double SIGBMCS;
    bool SIGBDCM;
    bool UplinkIndication;
    double BSSColor;
    double SpatialReuse;
    double TXOPDuration;
    bool HighDoppler;
    double MidamblePeriodicity;
    coder::array<char, 2> ChannelBandwidth;
    coder::array<double, 2> AllocationIndex;  // the template holds one code
    bool LowerCenter26ToneRU;
    bool UpperCenter26ToneRU;
    coder::array<double, 2> UserRUNumbers;

    // Active RUs (those with an active user, or with no user at all): their
    // indices, sizes, users, space-time streams, power boosts and RU numbers;
    // returns the number of users.
    double ruInfo(coder::array<double, 2>& ruIndices, coder::array<double, 2>& ruSizes,
                  coder::array<double, 2>& numUsersPerRU, coder::array<double, 2>& numSTSPerRU,
                  coder::array<double, 2>& powerBoostFactors, coder::array<double, 2>& ruNumbers,
                  double& numRUs) const;

    // The largest number of space-time streams of one active RU (0 without RU).
    double maxSpaceTimeStreamsPerRU() const;

    // Size of the RU that carries user u (0-based), or NaN when its RU number
    // lies outside the RU row.
    double ruSizeOfUser(int u) const;

protected:
    void storeCommonDefaults();
    // RU and user objects for the allocation; an invalid allocation leaves
    // no RU and no user.
    static void heRUAllocation(const coder::array<double, 2>& allocation, const bool centre26[2],
                               coder::array<wlanHEMURU, 2>& rus, coder::array<wlanHEMUUser, 2>& users,
                               coder::array<double, 2>& userRUNumbers);
    static void buildObjects(const double* indices, const double* sizes, const double* usersPerRU, int numRUs,
                             coder::array<wlanHEMURU, 2>& rus, coder::array<wlanHEMUUser, 2>& users,
                             coder::array<double, 2>& userRUNumbers);
    // A single RU of 484, 996 or 1992 tones names its bandwidth.
    void storeBandwidthFromSingleRU();
};

// Transmitter.
class wlanHEMUConfig : public HEMUConfig {
public:
    void init(const coder::array<double, 2>& allocationIndex);
    void init(const coder::array<double, 2>& allocationIndex, double guardInterval, double numTransmitAntennas,
              double heltfType, double sigbMCS);

    void set_RU(const coder::array<wlanHEMURU, 2>& value) { RU = value; }
    void set_User(const coder::array<wlanHEMUUser, 2>& value) { User = value; }
    void set_BSSColor() { BSSColor = 0.0; }
    void set_GuardInterval() { GuardInterval = 3.2; }
    void set_HELTFType() { HELTFType = 4.0; }
    void set_HighDoppler() { HighDoppler = false; }
    void set_MidamblePeriodicity() { MidamblePeriodicity = 10.0; }
    void set_NumTransmitAntennas() { NumTransmitAntennas = 1.0; }
    void set_PreHECyclicShifts() { PreHECyclicShifts = -75.0; }
    void set_SIGBCompression() { SIGBCompression = false; }
    void set_SIGBDCM() { SIGBDCM = false; }
    void set_SIGBMCS() { SIGBMCS = 0.0; }
    void set_STBC() { STBC = false; }
    void set_SpatialReuse() { SpatialReuse = 0.0; }
    void set_TXOPDuration() { TXOPDuration = 127.0; }
    void set_UplinkIndication() { UplinkIndication = false; }

    void getPSDULength(coder::array<double, 2>& psduLength) const;
    // Returns the data symbols; writes the per-user PSDU lengths and TXTIME (us).
    double validateConfig(coder::array<double, 2>& psduLength, double& txTime) const;
};

// The receiver's template: one fixed 20 MHz allocation (code 1).
class b_wlanHEMUConfig : public HEMUConfig {
public:
    void init();
    double validateConfig(coder::array<double, 2>& psduLength, double& txTime) const;
};

}  // namespace ZD
