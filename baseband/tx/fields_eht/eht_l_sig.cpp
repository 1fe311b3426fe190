#include "baseband/tx/fields_eht/eht_l_sig.h"

#include <cmath>

#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields/sig_field_coding.h"
#include "baseband/tx/fields_eht/eht_field_checks.h"
#include "baseband/tx/fields_eht/pre_eht_field_map.h"
#include "baseband/tx/fields_eht/pre_eht_sig_tones.h"

namespace ZD::wlan::internal {

double ehtLSIGLength(double txTime)
{
    return std::trunc(std::ceil((txTime * 1000.0 - 20000.0) / 4000.0) * 3.0 - 3.0);
}

std::array<signed char, 24> ehtLSIGBits(double length)
{
    std::array<signed char, 24> bits{1, 1, 0, 1};
    ehtPutCheckedBits(bits, 5, length, 12, "EHT L-SIG LENGTH");
    int ones = 0;
    for (int i = 0; i < 17; ++i) ones += bits[static_cast<std::size_t>(i)];
    bits[17] = static_cast<signed char>(ones % 2);
    return bits;
}

void ehtLSIG(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    coder::array<double, 2> lengths;
    double txTime = 0.0;
    double packetExtension = 0.0;
    cfg.validateMCSLength(lengths, txTime, packetExtension);
    const std::array<signed char, 24> bits = ehtLSIGBits(ehtLSIGLength(txTime));
    std::array<signed char, 48> interleaved{};
    encodeSigBits(bits, interleaved);

    std::array<double, 52> block{};
    block[0] = block[1] = -1.0;
    for (int i = 0; i < 48; ++i) block[static_cast<std::size_t>(i + 2)] = 2.0 * interleaved[static_cast<std::size_t>(i)] - 1.0;
    block[50] = -1.0;
    block[51] = 1.0;
    constexpr std::array<double, 4> kPilots = {1.0, 1.0, 1.0, -1.0};

    PreEHTSigTones tones;
    preEHTSigTones(cfg.ChannelBandwidth, tones);
    const int n = tones.fftLength;
    coder::array<creal_T, 2> symbol;
    symbol.set_size(n, 1);
    for (int i = 0; i < n; ++i) symbol[i] = {0.0, 0.0};
    for (int i = 0; i < tones.dataBins.numel(); ++i) symbol[tones.dataRow(i)] = {block[static_cast<std::size_t>(i % 52)], 0.0};
    for (int i = 0; i < tones.pilotBins.numel(); ++i) {
        symbol[tones.pilotRow(i)] = {kPilots[static_cast<std::size_t>(i % 4)], 0.0};
    }
    coder::array<creal_T, 3> mapped;
    const double gain = ehtPreEHTFieldMap(symbol, 56.0 * tones.subchannels, cfg, mapped);
    wlanOFDMModulate(plans, mapped, tones.cpLength, y);
    for (int i = 0; i < y.numel(); ++i) y[i] = {y[i].re * gain, y[i].im * gain};
}

}  // namespace ZD::wlan::internal
