#include "baseband/config/formats/config_nonht.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_base.h"
#include "baseband/config/parameters/rate_tables.h"

#include <cmath>
#include <string_view>

namespace ZD {

namespace {
constexpr std::string_view kBandwidthWords[] = {"CBW160", "CBW80", "CBW40", "CBW20", "CBW10", "CBW5"};
constexpr std::string_view kOperationWords[] = {"Absent", "Static", "Dynamic"};
}  // namespace

void wlanNonHTConfig::init()
{
    ChannelBandwidth.set_size(1, 0);
    BandwidthOperation.set_size(1, 0);
    config::assign(Modulation, "OFDM");
    InactiveSubchannels = false;
    MCS = 0.0;
    LockedClocks = true;
    PSDULength = 1000.0;
    NumTransmitAntennas = 1.0;
    CyclicShifts = -75.0;
    ReservedFlag = false;
    // The words are completed where they are kept: nothing is taken from the heap once warm.
    config::assign(ChannelBandwidth, "CBW20");
    config::completeInPlace(ChannelBandwidth, kBandwidthWords);
    config::assign(DataRate, "1Mbps");
    config::completeInto("Long", config::words::longShort, Preamble);
    config::assign(BandwidthOperation, "Absent");
    config::completeInPlace(BandwidthOperation, kOperationWords);
}

void wlanNonHTConfig::init(double mcs, double psduLength, const coder::array<char, 2>& channelBandwidth)
{
    init();
    MCS = mcs;
    PSDULength = psduLength;
    ChannelBandwidth = channelBandwidth;
    config::completeInPlace(ChannelBandwidth, kBandwidthWords);
}

void wlanNonHTConfig::b_init(const char modulation[4], const coder::array<char, 2>& channelBandwidth,
                             bool inactiveSubchannels, double mcs, const char dataRate[5],
                             const coder::array<char, 2>& preamble, bool lockedClocks, double psduLength,
                             double numTransmitAntennas, double cyclicShifts, bool reservedFlag,
                             const coder::array<char, 2>& bandwidthOperation)
{
    config::assign(Modulation, std::string_view(modulation, 4));
    ChannelBandwidth = channelBandwidth;
    InactiveSubchannels = inactiveSubchannels;
    MCS = mcs;
    config::assign(DataRate, std::string_view(dataRate, 5));
    Preamble = preamble;
    LockedClocks = lockedClocks;
    PSDULength = psduLength;
    NumTransmitAntennas = numTransmitAntennas;
    CyclicShifts = cyclicShifts;
    ReservedFlag = reservedFlag;
    BandwidthOperation = bandwidthOperation;
}

void wlanNonHTConfig::set_ChannelBandwidth(coder::array<char, 2>& value)
{
    config::completeInPlace(value, kBandwidthWords);
    ChannelBandwidth = value;
}

void wlanNonHTConfig::set_ChannelBandwidth(std::string_view value)
{
    config::assign(ChannelBandwidth, value);
    config::completeInPlace(ChannelBandwidth, kBandwidthWords);
}

void wlanNonHTConfig::set_BandwidthOperation(coder::array<char, 2>& value)
{
    config::completeInPlace(value, kOperationWords);
    BandwidthOperation = value;
}

void wlanNonHTConfig::set_MCS(const coder::array<double, 2>& value)
{
    // The builder always passes at least one value; an empty row keeps the MCS.
    if (value.numel() > 0) MCS = value[0];
}

void wlanNonHTConfig::set_Modulation()
{
    config::assign(Modulation, "OFDM");
}

void wlanNonHTConfig::set_NumTransmitAntennas(double value)
{
    NumTransmitAntennas = value;
}

void wlanNonHTConfig::set_PSDULength(double value)
{
    PSDULength = value;
}

double wlanNonHTConfig::validate(double& padBits, double& numSamples, double& txTime, double& psduLength) const
{
    double nbpscs, nsd, ncbps, ndbps, nes, nss;
    wlan::internal::getRateTable(this, nbpscs, nsd, ncbps, ndbps, nes, nss);
    const double nbits = 8.0 * PSDULength + 16.0 + 6.0;
    const double nsym = std::ceil(nbits / ndbps);
    padBits = nsym * ndbps - nbits;
    double subchannels = 1.0;
    const double n = wlan::internal::cbw2nfft(ChannelBandwidth, subchannels);
    const std::string_view cbw = config::view(ChannelBandwidth);
    numSamples = (n + n / 4.0) * (nsym + 5.0);
    double symbolTime = 4.0;
    if (cbw == "CBW10") symbolTime = 8.0;
    else if (cbw == "CBW5") symbolTime = 16.0;
    txTime = (nsym + 5.0) * symbolTime;
    psduLength = PSDULength;
    return nsym;
}

double wlanNonHTConfig::validateConfig(double& padBits, double& numSamples, double& txTime, double& psduLength) const
{
    padBits = -1.0;
    numSamples = -1.0;
    txTime = -1.0;
    psduLength = PSDULength;
    if (config::view(Modulation) == "OFDM") return validate(padBits, numSamples, txTime, psduLength);
    return -1.0;
}

}  // namespace ZD
