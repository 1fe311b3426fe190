// Configurations of a VHT PPDU: one value class for the family (transmitter,
// receiver and the single-user per-bandwidth template), named forms on top.
#pragma once

#include "baseband/config/formats/config_text.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// A channel-coding entry of three characters (the template's "BCC").
struct CodingTextEntry {
    char f1[3];
};

class VHTConfig {
public:
    coder::array<char, 2> ChannelBandwidth;
    double NumUsers;
    coder::array<double, 2> UserPositions;
    double NumTransmitAntennas;
    double PreVHTCyclicShifts;
    coder::array<double, 2> NumSpaceTimeStreams;
    coder::array<char, 2> SpatialMapping;
    // The receiver and the template keep a single value, 1-by-1-by-1.
    coder::array<creal_T, 3> SpatialMappingMatrix;
    bool Beamforming;
    bool STBC;
    coder::array<double, 2> MCS;
    coder::array<TextCell, 2> ChannelCoding;
    // One entry per user, or one for all users (always one in the receiver).
    coder::array<double, 2> APEPLength;
    coder::array<char, 2> GuardInterval;
    double GroupID;
    double PartialAID;

    // Per-user PSDU lengths, or an empty row when the configuration is inconsistent.
    void get_PSDULength(coder::array<double, 2>& psduLength) const;

    // The symbol count and the per-user padding and PSDU lengths, TXTIME (us)
    // and the LDPC extra-symbol flag.
    double privInfo(coder::array<double, 2>& padBits, coder::array<double, 2>& psduLength, double& txTime,
                    double& ldpcExtraSymbol) const;


protected:
    void storeDefaults();
    void storeBandwidth(const coder::array<char, 2>& text);
    void storeGuardInterval(const coder::array<char, 2>& text);
    void storeCodings(const coder::array<TextCell, 2>& codings);
    void storeCoding(const coder::array<char, 2>& coding);
    void storeSingleMapping(double value);
    void storeScalarRow(coder::array<double, 2>& row, double value);
};

// Transmitter.
class wlanVHTConfig : public VHTConfig {
public:
    void init();
    void init(const coder::array<char, 2>& channelBandwidth, const coder::array<char, 2>& guardInterval,
              double numUsers, double numTransmitAntennas, const coder::array<double, 2>& numSpaceTimeStreams,
              const coder::array<double, 2>& mcs, double groupID, const coder::array<TextCell, 2>& channelCoding,
              const coder::array<double, 2>& userPositions, const coder::array<char, 2>& spatialMapping);
    void set_APEPLength(const coder::array<double, 2>& value) { APEPLength = value; }
    void set_NumSpaceTimeStreams(double value) { storeScalarRow(NumSpaceTimeStreams, value); }
    void set_SpatialMapping() { config::assign(SpatialMapping, "Custom"); }
    void b_set_SpatialMapping() { config::assign(SpatialMapping, "Direct"); }
    void set_SpatialMappingMatrix(const coder::array<creal_T, 3>& value) { SpatialMappingMatrix = value; }
    double validateMCSLengthTxTime(coder::array<double, 2>& padBits, coder::array<double, 2>& psduLength,
                                   double& txTime, double& ldpcExtraSymbol) const;
};

// Receiver, filled from VHT-SIG-A and VHT-SIG-B.
class b_wlanVHTConfig : public VHTConfig {
public:
    void d_init();
    void b_init(const coder::array<char, 2>& channelBandwidth, double numUsers, const coder::array<double, 2>& mcs,
                const coder::array<double, 2>& userPositions, const coder::array<double, 2>& numSpaceTimeStreams,
                double groupID, bool stbc, const coder::array<TextCell, 2>& channelCoding,
                const coder::array<char, 2>& guardInterval);
    void c_init(const coder::array<char, 2>& channelBandwidth, double numSpaceTimeStreams, double groupID, bool stbc,
                double mcs, const coder::array<char, 2>& channelCoding, const coder::array<char, 2>& guardInterval,
                double apepLength);
    void init(const coder::array<char, 2>& channelBandwidth, double numTransmitAntennas, double numSpaceTimeStreams,
              double groupID, bool stbc, bool beamforming, double partialAID, double mcs,
              const coder::array<char, 2>& channelCoding, const coder::array<char, 2>& guardInterval,
              double apepLength);
    void e_init(const coder::array<char, 2>& channelBandwidth, double numUsers,
                const coder::array<double, 2>& userPositions, double numTransmitAntennas, double preVHTCyclicShifts,
                const coder::array<double, 2>& numSpaceTimeStreams, const coder::array<char, 2>& spatialMapping,
                double spatialMappingMatrix, bool beamforming, bool stbc, const coder::array<double, 2>& mcs,
                const coder::array<TextCell, 2>& channelCoding, double apepLength,
                const coder::array<char, 2>& guardInterval, double groupID, double partialAID);
    void set_APEPLength(double value) { storeScalarRow(APEPLength, value); }
    void set_MCS(const coder::array<double, 2>& value) { MCS = value; }
    void set_NumTransmitAntennas(double value) { NumTransmitAntennas = value; }
    void getChannelCoding(coder::array<TextCell, 2>& coding) const;
    double validateConfig(double& ldpcExtraSymbol) const;
};

// Single-user template of one bandwidth (BCC, one stream, MCS 0, 1024 octets).
class c_wlanVHTConfig : public VHTConfig {
public:
    void init();    // "CBW80" after completion
    void b_init();  // "CBW20"
    void c_init();  // "CBW40"
    void d_init();  // "CBW80"
    void e_init();  // "CBW160"
    void getChannelCoding(coder::array<CodingTextEntry, 2>& coding) const;
    // Data symbols of the template's single user.
    double numDataSymbols() const;

private:
    void storeTemplate(const char* bandwidth);
};

}  // namespace ZD
