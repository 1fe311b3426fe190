#include "baseband/tx/fields/ht_sig.h"

#include <array>
#include <cmath>

#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/tx/fields/sig_field_coding.h"

namespace ZD {

namespace {

constexpr int kInfoBits = 48;

bool is(const coder::array<char, 2>& text, std::string_view word)
{
    return config::equals(text, word);
}

}  // namespace

void wlanHTSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg,
               wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    std::array<signed char, kInfoBits> bits{};
    wlan::internal::putBits(bits, 0, cfg.MCS, 7);
    bits[7] = config::view(cfg.ChannelBandwidth) == "CBW40" ? 1 : 0;
    wlan::internal::putBits(bits, 8, cfg.PSDULength, 16);
    bits[24] = cfg.RecommendSmoothing ? 1 : 0;
    bits[25] = (cfg.PSDULength != 0.0 || cfg.ForceSounding) ? 1 : 0;
    bits[26] = 1;
    bits[27] = cfg.AggregatedMPDU ? 1 : 0;
    wlan::internal::putBits(bits, 28, cfg.NumSpaceTimeStreams - (std::floor(cfg.MCS * 0.125) + 1.0), 2);
    bits[30] = is(cfg.ChannelCoding, "LDPC") ? 1 : 0;
    bits[31] = is(cfg.GuardInterval, "Short") ? 1 : 0;
    wlan::internal::putBits(bits, 32, cfg.effectiveExtensionStreams(), 2);

    wlan::internal::LegacySigGeometry own;
    const wlan::internal::LegacySigGeometry& g = wlan::internal::legacySigGeometry(cfg.ChannelBandwidth, own);
    const int chains = wlan::internal::transmitChains(cfg.NumTransmitAntennas);
    coder::array<double, 1>& shifts = scratch.shifts;
    wlan::internal::b_getCyclicShiftSamples(20.0 * g.numSubchannels, chains, cfg.PreHTCyclicShifts, shifts);
    wlan::internal::keptTwoSymbolSigField(scratch.htSig, plans, bits, true, g, config::view(cfg.ChannelBandwidth),
                                          chains, shifts, scratch, y);
}

void wlanHTSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::SigFieldScratch scratch;
    wlanHTSIG(plans, cfg, scratch, y);
}

}  // namespace ZD
