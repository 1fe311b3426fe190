// Configurations of an HT-mixed PPDU: one value class for the family, with the
// transmitter's and the receiver's named forms on top of it.
#pragma once

#include "baseband/config/formats/config_text.h"
#include "baseband/numeric/complex_types.h"

#include <array>

namespace ZD {

class HTConfig {
public:
    std::array<char, 5> ChannelBandwidth;
    double NumTransmitAntennas;
    double PreHTCyclicShifts;
    double NumSpaceTimeStreams;
    double NumExtensionStreams;
    coder::array<char, 2> SpatialMapping;
    // The receiver keeps a single value here, as a 1-by-1-by-1 matrix.
    coder::array<creal_T, 3> SpatialMappingMatrix;
    double MCS;
    coder::array<char, 2> GuardInterval;
    coder::array<char, 2> ChannelCoding;
    double PSDULength;
    bool AggregatedMPDU;
    bool RecommendSmoothing;
    bool ForceSounding;

    // Data OFDM symbols; outputs pad bits, samples, TXTIME (us), PSDU length.
    double validateMCSLengthTxTime(double& padBits, double& numSamples, double& txTime, double& psduLength) const;

    // HT-LTF symbols before the data: data LTFs plus extension LTFs (NaN when
    // a stream count lies outside the LTF tables).
    double numLTFSymbols() const;
    // Extension streams that count: only when the space-time streams differ
    // from the transmit antennas and from 4.
    double effectiveExtensionStreams() const;

protected:
    void storeDefaults(bool receiver);
    void storeChannelBandwidth(const coder::array<char, 2>& text);
    void storeGuardInterval(const coder::array<char, 2>& text);
    void storeChannelCoding(const coder::array<char, 2>& text);
    void storeSingleMapping(double value);
};

// Transmitter.
class wlanHTConfig : public HTConfig {
public:
    void init() { storeDefaults(false); }
    void set_ChannelBandwidth(const coder::array<char, 2>& value) { storeChannelBandwidth(value); }
    void set_NumTransmitAntennas(double value) { NumTransmitAntennas = value; }
    void set_NumTransmitAntennas() { NumTransmitAntennas = 4.0; }
    void set_NumSpaceTimeStreams(double value) { NumSpaceTimeStreams = value; }
    void set_NumExtensionStreams(double value) { NumExtensionStreams = value; }
    void set_NumExtensionStreams() { NumExtensionStreams = 0.0; }
    void set_SpatialMapping() { config::assign(SpatialMapping, "Direct"); }
    void b_set_SpatialMapping() { config::assign(SpatialMapping, "Hadamard"); }
    void c_set_SpatialMapping() { config::assign(SpatialMapping, "Custom"); }
    // Rows-by-4 real matrix: real parts in column order, imaginary parts 0.
    void set_SpatialMappingMatrix(const coder::array<double, 2>& value);
    void set_SpatialMappingMatrix(const coder::array<creal_T, 3>& value) { SpatialMappingMatrix = value; }
    void set_MCS(double value) { MCS = value; }
    void set_GuardInterval(const coder::array<char, 2>& value) { storeGuardInterval(value); }
    void set_ChannelCoding(const coder::array<char, 2>& value) { storeChannelCoding(value); }
    void set_PSDULength(double value) { PSDULength = value; }
    void set_AggregatedMPDU(bool value) { AggregatedMPDU = value; }
    void set_ForceSounding(bool value) { ForceSounding = value; }
};

// Receiver, filled from HT-SIG.
class b_wlanHTConfig : public HTConfig {
public:
    void init() { storeDefaults(true); }
    void b_init(const char channelBandwidth[5], double numTransmitAntennas, double preHTCyclicShifts,
                double numSpaceTimeStreams, double numExtensionStreams, const coder::array<char, 2>& spatialMapping,
                double spatialMappingMatrix, double mcs, const coder::array<char, 2>& guardInterval,
                const coder::array<char, 2>& channelCoding, double psduLength, bool aggregatedMPDU,
                bool recommendSmoothing, bool forceSounding);
    void set_ChannelBandwidth() { config::assign(ChannelBandwidth, "CBW40"); }
    void set_ChannelCoding() { config::assign(ChannelCoding, "LDPC"); }
    void set_GuardInterval() { config::assign(GuardInterval, "Short"); }
    void set_SpatialMapping() { config::assign(SpatialMapping, "Hadamard"); }
    void set_AggregatedMPDU(signed char value) { AggregatedMPDU = value != 0; }
    void set_RecommendSmoothing(signed char value) { RecommendSmoothing = value != 0; }
    void set_MCS(double value) { MCS = value; }
    void set_NumExtensionStreams(double value) { NumExtensionStreams = value; }
    void set_NumSpaceTimeStreams(double value) { NumSpaceTimeStreams = value; }
    void set_NumTransmitAntennas(double value) { NumTransmitAntennas = value; }
    void set_PSDULength(double value) { PSDULength = value; }
    double validateConfig() const;
};

}  // namespace ZD
