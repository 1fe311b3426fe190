#include "baseband/tx/fields/l_sig.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/config_text.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields/legacy_field_map.h"
#include "baseband/tx/fields/sig_field_coding.h"

namespace ZD {

namespace {

constexpr int kInfoBits = 24;
constexpr double kMaxLength = 4095.0;

// RATE bits R1..R4 of 6, 9, 12, 18, 24, 36, 48 and 54 Mb/s.
constexpr std::array<std::array<signed char, 4>, 8> kRateBits = {{
    {1, 1, 0, 1},
    {1, 1, 1, 1},
    {0, 1, 0, 1},
    {0, 1, 1, 1},
    {1, 0, 0, 1},
    {1, 0, 1, 1},
    {0, 0, 0, 1},
    {0, 0, 1, 1},
}};

std::array<signed char, 4> nonHTRate(double mcs)
{
    if (!(mcs >= 0.0 && mcs < 8.0)) {
        throw std::invalid_argument("L-SIG: Non-HT MCS " + std::to_string(mcs) + " is outside 0 to 7");
    }
    return kRateBits[static_cast<std::size_t>(mcs)];
}

// The LENGTH of an HT or VHT PPDU: the 6 Mb/s octets that span its TXTIME.
double spoofedLength(double txTime)
{
    return std::trunc(3.0 * std::ceil((txTime - 20.0) * 0.25) - 3.0);
}

template <class Config>
void legacySignal(coder::internal::fft::fftw::FftPlanState& plans, const Config& cfg,
                  const std::array<signed char, 4>& rate, double length, wlan::internal::SigFieldScratch& scratch,
                  coder::array<creal_T, 2>& y)
{
    if (!(length >= 0.0 && length <= kMaxLength)) {
        throw std::invalid_argument("L-SIG: LENGTH " + std::to_string(length) + " is outside 0 to 4095");
    }
    std::array<signed char, kInfoBits> bits{};
    for (int i = 0; i < 4; ++i) bits[static_cast<std::size_t>(i)] = rate[static_cast<std::size_t>(i)];
    wlan::internal::putBits(bits, 5, length, 12);
    int ones = 0;
    for (int i = 0; i < 17; ++i) ones += bits[static_cast<std::size_t>(i)];
    bits[17] = static_cast<signed char>(ones % 2);

    wlan::internal::LegacySigGeometry own;
    const wlan::internal::LegacySigGeometry& g = wlan::internal::legacySigGeometry(cfg.ChannelBandwidth, own);
    const wlan::internal::LegacyFieldSetup setup = wlan::internal::legacyFieldSetup(cfg, scratch);
    const wlan::internal::KeptLegacySig::Inputs inputs{
        bits, config::view(cfg.ChannelBandwidth), setup.chains, setup.active, scratch.rotation, scratch.shifts};
    wlan::internal::KeptLegacySig& kept = scratch.lSig;
    if (kept.matches(inputs)) {
        y = kept.field();
        return;
    }
    kept.makingFrom(inputs);

    std::array<signed char, 2 * kInfoBits> interleaved{};
    wlan::internal::encodeSigBits(bits, interleaved);
    std::array<creal_T, 2 * kInfoBits> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = {2.0 * interleaved[i] - 1.0, 0.0};

    coder::array<creal_T, 1>& symbol = scratch.symbol;
    symbol.set_size(static_cast<int>(g.fftLength));
    wlan::internal::placeSigSymbol(g, values, symbol.data());
    coder::array<creal_T, 3>& mapped = scratch.shifted;
    const double gain = wlan::internal::legacyFieldMap(symbol, g.numTones, setup, scratch, mapped);
    wlan::internal::wlanOFDMModulate(plans, mapped, g.cpLength, y);
    for (int i = 0; i < y.numel(); ++i) y[i] = {y[i].re * gain, y[i].im * gain};
    kept.keep(inputs, y);
}

constexpr std::array<signed char, 4> kSixMbps = {1, 1, 0, 1};

}  // namespace

void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanNonHTConfig& cfg,
              wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    legacySignal(plans, cfg, nonHTRate(cfg.MCS), std::trunc(cfg.PSDULength), scratch, y);
}

void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg,
              wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    double padBits = 0.0;
    double numSamples = 0.0;
    double txTime = 0.0;
    double psduLength = 0.0;
    cfg.validateMCSLengthTxTime(padBits, numSamples, txTime, psduLength);
    legacySignal(plans, cfg, kSixMbps, spoofedLength(txTime), scratch, y);
}

void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
              wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    double txTime = 0.0;
    double ldpcExtraSymbol = 0.0;
    cfg.validateMCSLengthTxTime(scratch.padBits, scratch.psduLength, txTime, ldpcExtraSymbol);
    legacySignal(plans, cfg, kSixMbps, spoofedLength(txTime), scratch, y);
}

void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::SigFieldScratch scratch;
    wlanLSIG(plans, cfg, scratch, y);
}

void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::SigFieldScratch scratch;
    wlanLSIG(plans, cfg, scratch, y);
}

void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::SigFieldScratch scratch;
    wlanLSIG(plans, cfg, scratch, y);
}

}  // namespace ZD
