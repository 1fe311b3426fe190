// Durations of the fields and symbols of an HE PPDU, in nanoseconds.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {
class wlanHEMUConfig;
class wlanHESUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

struct HeTimingParameters {
    double PreHEGuardInterval;
    double LLTFGuardInterval;
    double DataGuardInterval;
    double DataSymbolDuration;
    double HELTFGuardInterval;
    double LSTFDuration;
    double LLTFDuration;
    double LSIGDuration;
    double RLSIGDuration;
    double HESIGADuration;
    double HESIGAExtRangeDuration;
    double HESTFTriggerDuration;
    double HESTFDuration;
    double HELTFSymbolDuration;
    double HESIGBSymbolDuration;
    double PacketExtensionDuration;
};

// Without a data field: no packet extension.
void heTimingRelatedConstants(double guardInterval, double heltfType, HeTimingParameters& out);
// Multi-user: the packet extension is the largest of the users' values.
void heTimingRelatedConstants(double guardInterval, double heltfType, double preFECPaddingFactor,
                              const coder::array<double, 1>& nominalPacketPadding, double numDataSymbols,
                              HeTimingParameters& out);
// Single user.
void heTimingRelatedConstants(double guardInterval, double heltfType, double preFECPaddingFactor,
                              double nominalPacketPadding, double numDataSymbols, HeTimingParameters& out);

// Midamble periods of a data field of `numDataSymbols` symbols.
double midamblePeriods(bool highDoppler, double midamblePeriodicity, double numDataSymbols);
double numMidamblePeriods(const wlanHEMUConfig& cfg, double numDataSymbols);
double numMidamblePeriods(const wlanHESUConfig& cfg, double numDataSymbols);

}  // namespace ZD::wlan::internal
