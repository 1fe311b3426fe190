#include "baseband/config/formats/config_hesu.h"

#include "baseband/config/formats/config_base.h"
#include "baseband/config/parameters/coding_parameters_he.h"

#include <string>

namespace ZD {

void wlanHESUConfig::storeCommonDefaults()
{
    Upper106ToneRU = false;
    InactiveSubchannels = false;
    PreHECyclicShifts = -75.0;
    SpatialMappingMatrix.set_size(1, 1, 1);
    SpatialMappingMatrix[0] = creal_T{1.0, 0.0};
    Beamforming = true;
    STBC = false;
    DCM = false;
    APEPLength = 100.0;
    UplinkIndication = false;
    BSSColor = 0.0;
    SpatialReuse = 0.0;
    TXOPDuration = 127.0;
    NominalPacketPadding = 0.0;
    config::completeInto("mt19937ar with seed", config::words::postFECPaddingSource, PostFECPaddingSource);
    PostFECPaddingSeed = 73.0;
    PostFECPaddingBits.set_size(1, 1);
    PostFECPaddingBits[0] = 0;
}

void wlanHESUConfig::init()
{
    wlan::internal::completeBandwidth(config::makeText("CBW20"), ChannelBandwidth);
    ExtendedRange = false;
    NumTransmitAntennas = 1.0;
    NumSpaceTimeStreams = 1.0;
    config::completeInto("Direct", config::words::spatialMapping, SpatialMapping);
    PreHESpatialMapping = false;
    MCS = 0.0;
    config::completeInto("LDPC", config::words::channelCoding, ChannelCoding);
    GuardInterval = 3.2;
    HELTFType = 4.0;
    HighDoppler = false;
    MidamblePeriodicity = 10.0;
    storeCommonDefaults();
}

void wlanHESUConfig::b_init(const coder::array<char, 2>& channelBandwidth, double guardInterval,
                            const coder::array<char, 2>& channelCoding, double heltfType, double numTransmitAntennas,
                            const coder::array<double, 2>& mcs, const coder::array<double, 2>& numSpaceTimeStreams,
                            bool extendedRange, bool highDoppler, double midamblePeriodicity,
                            const coder::array<char, 2>& spatialMapping, bool preHESpatialMapping)
{
    wlan::internal::completeBandwidth(channelBandwidth, ChannelBandwidth);
    GuardInterval = guardInterval;
    HELTFType = heltfType;
    NumTransmitAntennas = numTransmitAntennas;
    ExtendedRange = extendedRange;
    HighDoppler = highDoppler;
    MidamblePeriodicity = midamblePeriodicity;
    PreHESpatialMapping = preHESpatialMapping;
    ConfigBase::b_validateEnumProperties(channelCoding, ChannelCoding);
    ConfigBase::validateEnumProperties(spatialMapping, SpatialMapping);
    // The callers always pass at least one value.
    MCS = mcs.numel() > 0 ? mcs[0] : 0.0;
    NumSpaceTimeStreams = numSpaceTimeStreams.numel() > 0 ? numSpaceTimeStreams[0] : 1.0;
    storeCommonDefaults();
}

void wlanHESUConfig::set_APEPLength(const coder::array<double, 2>& value)
{
    if (value.numel() > 0) APEPLength = value[0];
}

bool wlanHESUConfig::isExtendedRangeFormat() const
{
    return config::equals(ChannelBandwidth, "CBW20") && ExtendedRange;
}

double wlanHESUConfig::ruInfo(double& numRUs, double& ruIndex, double& ruSize, double& numUsersPerRU,
                              double& numSpaceTimeStreamsPerRU, double& powerBoostFactor, double& ruNumber) const
{
    ruIndex = 1.0;
    if (isExtendedRangeFormat() && Upper106ToneRU) {
        ruIndex = 2.0;
        ruSize = 106.0;
    } else if (config::equals(ChannelBandwidth, "CBW20")) {
        ruSize = 242.0;
    } else if (config::equals(ChannelBandwidth, "CBW40")) {
        ruSize = 484.0;
    } else if (config::equals(ChannelBandwidth, "CBW80")) {
        ruSize = 996.0;
    } else if (config::equals(ChannelBandwidth, "CBW160")) {
        ruSize = 1992.0;
    } else {
        ruSize = 3984.0;
    }
    numRUs = 1.0;
    numUsersPerRU = 1.0;
    numSpaceTimeStreamsPerRU = NumSpaceTimeStreams;
    powerBoostFactor = 1.0;
    ruNumber = 1.0;
    return 1.0;
}

double wlanHESUConfig::getPSDULength() const
{
    if (APEPLength == 0.0) return 0.0;
    double length, nsymInit, mSTBC, a, aInit;
    bool extra;
    wlan::internal::heCodingParameters(this, length, nsymInit, mSTBC, a, aInit, extra);
    return length;
}

}  // namespace ZD
