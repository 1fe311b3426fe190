#include "baseband/config/formats/config_ht.h"

#include "baseband/config/formats/config_base.h"
#include "baseband/config/parameters/rate_parameters_he.h"
#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/config/parameters/rate_tables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace ZD {

namespace {
constexpr std::string_view kHTBandwidthWords[] = {"CBW20", "CBW40"};
}  // namespace

void HTConfig::storeDefaults(bool receiver)
{
    if (!receiver) SpatialMappingMatrix.set_size(0, 0, 0);
    config::assign(ChannelBandwidth, "CBW20");
    NumTransmitAntennas = 1.0;
    PreHTCyclicShifts = -75.0;
    NumSpaceTimeStreams = 1.0;
    NumExtensionStreams = 0.0;
    if (receiver) storeSingleMapping(1.0);
    MCS = 0.0;
    PSDULength = 1024.0;
    AggregatedMPDU = false;
    RecommendSmoothing = true;
    ForceSounding = true;
    config::completeInto("Direct", config::words::spatialMapping, SpatialMapping);
    config::completeInto("Long", config::words::longShort, GuardInterval);
    config::completeInto("BCC", config::words::channelCoding, ChannelCoding);
}

void HTConfig::storeChannelBandwidth(const coder::array<char, 2>& text)
{
    config::completeInto(std::string(config::view(text)), kHTBandwidthWords, ChannelBandwidth);
}

void HTConfig::storeGuardInterval(const coder::array<char, 2>& text)
{
    config::completeInto(std::string(config::view(text)), config::words::longShort, GuardInterval);
}

void HTConfig::storeChannelCoding(const coder::array<char, 2>& text)
{
    config::completeInto(std::string(config::view(text)), config::words::channelCoding, ChannelCoding);
}

void HTConfig::storeSingleMapping(double value)
{
    SpatialMappingMatrix.set_size(1, 1, 1);
    SpatialMappingMatrix[0] = creal_T{value, 0.0};
}

double HTConfig::effectiveExtensionStreams() const
{
    return wlan::internal::inESSMode(*this) ? NumExtensionStreams : 0.0;
}

double HTConfig::numLTFSymbols() const
{
    return wlan::internal::numDataLTFSymbols(NumSpaceTimeStreams) +
           wlan::internal::numExtensionLTFSymbols(effectiveExtensionStreams());
}

double HTConfig::validateMCSLengthTxTime(double& padBits, double& numSamples, double& txTime,
                                         double& psduLength) const
{
    double nbpscs, nsd, ncbps, ndbps, nes, nss, mSTBC;
    const double rate = wlan::internal::getRateTable(this, nbpscs, nsd, ncbps, ndbps, nes, nss, mSTBC);
    double nsym = 0.0;
    padBits = 0.0;
    if (PSDULength > 0.0) {
        if (config::equals(ChannelCoding, "BCC")) {
            const double nbits = 8.0 * PSDULength + 16.0 + 6.0 * nes;
            nsym = mSTBC * std::ceil(nbits / (mSTBC * ndbps));
            padBits = nsym * ndbps - nbits;
        } else {
            nsym = wlan::internal::ldpcNumSymbols(ndbps, rate, mSTBC, 8.0 * PSDULength + 16.0);
        }
    }
    const double n = config::view(ChannelBandwidth) == "CBW40" ? 128.0 : 64.0;
    const double npre = 8.0 + numLTFSymbols();
    if (config::equals(GuardInterval, "Short")) {
        txTime = 4.0 * std::ceil(3.6 * nsym / 4.0) + 4.0 * npre;
        numSamples = (n + n / 8.0) * nsym + (5.0 * n / 4.0) * npre;
    } else {
        txTime = 4.0 * (npre + nsym);
        numSamples = (n + n / 4.0) * (npre + nsym);
    }
    psduLength = PSDULength;
    return nsym;
}

void wlanHTConfig::set_SpatialMappingMatrix(const coder::array<double, 2>& value)
{
    const int rows = value.size(0);
    SpatialMappingMatrix.set_size(rows, 4, 1);
    const int n = std::min(4 * rows, value.numel());
    for (int i = 0; i < 4 * rows; ++i) SpatialMappingMatrix[i] = creal_T{i < n ? value[i] : 0.0, 0.0};
}

void b_wlanHTConfig::b_init(const char channelBandwidth[5], double numTransmitAntennas, double preHTCyclicShifts,
                            double numSpaceTimeStreams, double numExtensionStreams,
                            const coder::array<char, 2>& spatialMapping, double spatialMappingMatrix, double mcs,
                            const coder::array<char, 2>& guardInterval, const coder::array<char, 2>& channelCoding,
                            double psduLength, bool aggregatedMPDU, bool recommendSmoothing, bool forceSounding)
{
    config::assign(ChannelBandwidth, std::string_view(channelBandwidth, 5));
    NumTransmitAntennas = numTransmitAntennas;
    PreHTCyclicShifts = preHTCyclicShifts;
    NumSpaceTimeStreams = numSpaceTimeStreams;
    NumExtensionStreams = numExtensionStreams;
    SpatialMapping = spatialMapping;
    storeSingleMapping(spatialMappingMatrix);
    MCS = mcs;
    GuardInterval = guardInterval;
    ChannelCoding = channelCoding;
    PSDULength = psduLength;
    AggregatedMPDU = aggregatedMPDU;
    RecommendSmoothing = recommendSmoothing;
    ForceSounding = forceSounding;
}

double b_wlanHTConfig::validateConfig() const
{
    double padBits, numSamples, txTime, psduLength;
    return validateMCSLengthTxTime(padBits, numSamples, txTime, psduLength);
}

}  // namespace ZD
