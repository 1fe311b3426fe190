#include "baseband/tx/fields_eht/eht_sig.h"

#include <vector>

#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_he.h"
#include "baseband/tx/data/constellation_map_he.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields_eht/eht_sig_content_bits.h"
#include "baseband/tx/fields_eht/pre_eht_field_map.h"
#include "baseband/tx/fields_eht/pre_eht_sig_tones.h"

namespace ZD::wlan::internal {

namespace {

constexpr int kTonesPerSubchannel = 52;

// The points of one content channel: [52 x Nsig].
void mapContentChannel(const coder::array<signed char, 3>& bits, int c, int s, const EhtSigCodingInfo& info,
                       int numSymbols, coder::array<creal_T, 3>& points)
{
    const int length = bits.size(0);
    coder::array<signed char, 1> column;
    column.set_size(length);
    for (int i = 0; i < length; ++i) column[i] = bits.at(i, c, s);
    coder::array<signed char, 1> coded;
    wlanBCCEncode(column, coded);
    coder::array<signed char, 1> interleaved;
    b_heBCCInterleave(coded, info.BitsPerSubcarrier, info.CodedBitsPerSymbol, info.DCM, interleaved);
    coder::array<signed char, 3> perSymbol;
    perSymbol.set_size(static_cast<int>(info.CodedBitsPerSymbol), numSymbols, 1);
    for (int i = 0; i < perSymbol.numel(); ++i) perSymbol[i] = interleaved[i];
    b_heConstellationMap(perSymbol, info.BitsPerSubcarrier, info.DCM, points);
}

}  // namespace

void ehtSIG(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    EhtSigCodingInfo info;
    coder::array<cell_wrap_7, 2> userLists;
    ehtSIGCodingInfoLocal(cfg, info, userLists);
    coder::array<signed char, 3> bits;
    ehtSIGContentChannelBits(cfg, info, userLists, bits);
    const int numSymbols = static_cast<int>(2 * bits.size(0) / info.CodedBitsPerSymbol);
    const int channels = bits.size(1);
    const int subblocks = bits.size(2);

    PreEHTSigTones tones;
    preEHTSigTones(cfg.ChannelBandwidth, tones);
    const int n = tones.fftLength;
    const int subchannels = tones.subchannels;
    const int perSubblock = subchannels / subblocks;

    coder::array<creal_T, 2> grid;
    grid.set_size(n, numSymbols);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = {0.0, 0.0};
    coder::array<creal_T, 3> points;
    std::vector<coder::array<creal_T, 3>> channelPoints(static_cast<std::size_t>(channels));
    for (int s = 0; s < subblocks; ++s) {
        for (int c = 0; c < channels; ++c) mapContentChannel(bits, c, s, info, numSymbols, channelPoints[static_cast<std::size_t>(c)]);
        for (int j = 0; j < perSubblock; ++j) {
            const coder::array<creal_T, 3>& p = channelPoints[static_cast<std::size_t>(j % channels)];
            const int sub = s * perSubblock + j;
            for (int sym = 0; sym < numSymbols; ++sym) {
                for (int t = 0; t < kTonesPerSubchannel; ++t) {
                    const int row = tones.dataRow(kTonesPerSubchannel * sub + t);
                    grid.at(row, sym) = p.at(t, sym, 0);
                }
            }
        }
    }
    coder::array<double, 2> pilots;
    nonHTPilots(numSymbols, 4.0, pilots);
    for (int sym = 0; sym < numSymbols; ++sym) {
        for (int i = 0; i < tones.pilotBins.numel(); ++i) {
            grid.at(tones.pilotRow(i), sym) = {pilots.at(i % 4, sym), 0.0};
        }
    }
    coder::array<creal_T, 3> mapped;
    const double gain = ehtPreEHTFieldMap(grid, 56.0 * subchannels, cfg, mapped);
    b_wlanOFDMModulate(plans, mapped, tones.cpLength, y);
    for (int i = 0; i < y.numel(); ++i) y[i] = {y[i].re * gain, y[i].im * gain};
}

}  // namespace ZD::wlan::internal
