// Configuration of an HE single-user PPDU ("HE-SU", or "HE-EXT-SU" at 20 MHz
// with extended range).
#pragma once

#include "baseband/config/formats/config_text.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

class wlanHESUConfig {
public:
    coder::array<char, 2> ChannelBandwidth;
    bool ExtendedRange;
    bool Upper106ToneRU;
    bool InactiveSubchannels;
    double NumTransmitAntennas;
    double PreHECyclicShifts;
    double NumSpaceTimeStreams;
    coder::array<char, 2> SpatialMapping;
    coder::array<creal_T, 3> SpatialMappingMatrix;
    bool Beamforming;
    bool PreHESpatialMapping;
    bool STBC;
    double MCS;
    bool DCM;
    coder::array<char, 2> ChannelCoding;
    double APEPLength;
    double GuardInterval;
    double HELTFType;
    bool UplinkIndication;
    double BSSColor;
    double SpatialReuse;
    double TXOPDuration;
    bool HighDoppler;
    double MidamblePeriodicity;
    double NominalPacketPadding;
    coder::array<char, 2> PostFECPaddingSource;
    double PostFECPaddingSeed;
    coder::array<signed char, 2> PostFECPaddingBits;

    void init();
    void b_init(const coder::array<char, 2>& channelBandwidth, double guardInterval,
                const coder::array<char, 2>& channelCoding, double heltfType, double numTransmitAntennas,
                const coder::array<double, 2>& mcs, const coder::array<double, 2>& numSpaceTimeStreams,
                bool extendedRange, bool highDoppler, double midamblePeriodicity,
                const coder::array<char, 2>& spatialMapping, bool preHESpatialMapping);

    void set_APEPLength(const coder::array<double, 2>& value);
    void set_NumSpaceTimeStreams(double value) { NumSpaceTimeStreams = value; }
    void set_SpatialMapping() { config::assign(SpatialMapping, "Custom"); }
    void b_set_SpatialMapping() { config::assign(SpatialMapping, "Direct"); }
    void set_SpatialMappingMatrix(const coder::array<creal_T, 3>& value) { SpatialMappingMatrix = value; }

    // True for "HE-EXT-SU": "CBW20" with extended range.
    bool isExtendedRangeFormat() const;

    double getPSDULength() const;
    // Returns the number of users (1).
    double ruInfo(double& numRUs, double& ruIndex, double& ruSize, double& numUsersPerRU,
                  double& numSpaceTimeStreamsPerRU, double& powerBoostFactor, double& ruNumber) const;

private:
    void storeCommonDefaults();
};

}  // namespace ZD
