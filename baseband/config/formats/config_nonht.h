// Configuration of one Non-HT PPDU (OFDM or DSSS), transmitter and receiver.
#pragma once

#include "baseband/config/formats/config_text.h"

#include <array>
#include <string_view>

namespace ZD {

class wlanNonHTConfig {
public:
    std::array<char, 4> Modulation;
    coder::array<char, 2> ChannelBandwidth;
    bool InactiveSubchannels;
    double MCS;
    std::array<char, 5> DataRate;
    coder::array<char, 2> Preamble;
    bool LockedClocks;
    double PSDULength;
    double NumTransmitAntennas;
    double CyclicShifts;
    bool ReservedFlag;
    coder::array<char, 2> BandwidthOperation;

    void init();
    void init(double mcs, double psduLength, const coder::array<char, 2>& channelBandwidth);
    void b_init(const char modulation[4], const coder::array<char, 2>& channelBandwidth, bool inactiveSubchannels,
                double mcs, const char dataRate[5], const coder::array<char, 2>& preamble, bool lockedClocks,
                double psduLength, double numTransmitAntennas, double cyclicShifts, bool reservedFlag,
                const coder::array<char, 2>& bandwidthOperation);

    // Completes the caller's text in place and stores it.
    void set_ChannelBandwidth(coder::array<char, 2>& value);
    // Stores the completed text, the caller's left as it is.
    void set_ChannelBandwidth(std::string_view value);
    void set_BandwidthOperation(coder::array<char, 2>& value);
    void set_MCS(const coder::array<double, 2>& value);
    void set_Modulation();
    void set_NumTransmitAntennas(double value);
    void set_PSDULength(double value);

    // Data OFDM symbols; outputs pad bits, samples, TXTIME (us), PSDU length.
    double validate(double& padBits, double& numSamples, double& txTime, double& psduLength) const;
    // As validate for OFDM; -1 everywhere (and the PSDU length) for DSSS.
    double validateConfig(double& padBits, double& numSamples, double& txTime, double& psduLength) const;
};

}  // namespace ZD
