#include "baseband/config/parameters/timing_he.h"

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"

#include <algorithm>
#include <cmath>

namespace ZD::wlan::internal {

namespace {

double packetExtension(double nominalPadding, double factor)
{
    const double padding = std::trunc(nominalPadding);
    const double a = std::trunc(factor);
    if (!(a >= 1.0 && a <= 4.0)) return 0.0;
    constexpr double kPE8[4] = {0, 0, 4000, 8000};
    constexpr double kPE16[4] = {4000, 8000, 12000, 16000};
    if (padding == 8.0) return kPE8[static_cast<int>(a) - 1];
    if (padding == 16.0) return kPE16[static_cast<int>(a) - 1];
    return 0.0;
}

}  // namespace

void heTimingRelatedConstants(double guardInterval, double heltfType, HeTimingParameters& out)
{
    if (guardInterval == 0.8) {
        out.DataGuardInterval = 800.0;
        out.DataSymbolDuration = 13600.0;
    } else if (guardInterval == 1.6) {
        out.DataGuardInterval = 1600.0;
        out.DataSymbolDuration = 14400.0;
    } else {
        out.DataGuardInterval = 3200.0;
        out.DataSymbolDuration = 16000.0;
    }
    out.PreHEGuardInterval = 800.0;
    out.LLTFGuardInterval = 1600.0;
    out.HELTFGuardInterval = out.DataGuardInterval;
    out.LSTFDuration = 8000.0;
    out.LLTFDuration = 8000.0;
    out.LSIGDuration = 4000.0;
    out.RLSIGDuration = 4000.0;
    out.HESIGADuration = 8000.0;
    out.HESIGAExtRangeDuration = 16000.0;
    out.HESTFTriggerDuration = 8000.0;
    out.HESTFDuration = 4000.0;
    const double type = std::trunc(heltfType);
    out.HELTFSymbolDuration = out.HELTFGuardInterval + (type == 1.0 ? 3200.0 : type == 2.0 ? 6400.0 : 12800.0);
    out.HESIGBSymbolDuration = 4000.0;
    out.PacketExtensionDuration = 0.0;
}

void heTimingRelatedConstants(double guardInterval, double heltfType, double preFECPaddingFactor,
                              const coder::array<double, 1>& nominalPacketPadding, double numDataSymbols,
                              HeTimingParameters& out)
{
    heTimingRelatedConstants(guardInterval, heltfType, out);
    if (numDataSymbols == 0.0) {
        out.PacketExtensionDuration = 4000.0;
        return;
    }
    double pe = 0.0;
    for (int u = 0; u < nominalPacketPadding.numel(); ++u) {
        pe = std::max(pe, packetExtension(nominalPacketPadding[u], preFECPaddingFactor));
    }
    out.PacketExtensionDuration = pe;
}

void heTimingRelatedConstants(double guardInterval, double heltfType, double preFECPaddingFactor,
                              double nominalPacketPadding, double numDataSymbols, HeTimingParameters& out)
{
    heTimingRelatedConstants(guardInterval, heltfType, out);
    out.PacketExtensionDuration =
        numDataSymbols == 0.0 ? 4000.0 : packetExtension(nominalPacketPadding, preFECPaddingFactor);
}

double midamblePeriods(bool highDoppler, double midamblePeriodicity, double numDataSymbols)
{
    if (!highDoppler || numDataSymbols <= midamblePeriodicity + 1.0) return 0.0;
    return std::max(0.0, std::ceil((numDataSymbols - 1.0) / midamblePeriodicity) - 1.0);
}

double numMidamblePeriods(const wlanHEMUConfig& cfg, double numDataSymbols)
{
    return midamblePeriods(cfg.HighDoppler, cfg.MidamblePeriodicity, numDataSymbols);
}

double numMidamblePeriods(const wlanHESUConfig& cfg, double numDataSymbols)
{
    return midamblePeriods(cfg.HighDoppler, cfg.MidamblePeriodicity, numDataSymbols);
}

}  // namespace ZD::wlan::internal
