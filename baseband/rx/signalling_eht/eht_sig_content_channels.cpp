#include "baseband/rx/signalling_eht/eht_sig_content_channels.h"

#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/ru/ru_allocation_eht.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/signalling_he/sig_content_channel_decode.h"

namespace ZD::wlan::internal {

EhtSigLayout ehtSIGLayout(const wlanEHTRecoveryConfig& cfg, int toneRows)
{
    EhtSigLayout l;
    l.bandwidthMHz = cbwStr2Num(cfg.ChannelBandwidth);
    l.type = cfg.get_PPDUType();
    l.subblocks = static_cast<int>(ehtNumSubblocks(l.type, l.bandwidthMHz));
    l.subblockRows = toneRows / l.subblocks;
    double nss = 1.0;
    ehtSIGRateTable(cfg.EHTSIGMCS, l.bitsPerSubcarrier, l.codedBitsPerSymbol, l.dataSubcarriers, l.dataBitsPerSymbol,
                    nss);
    l.channels = (l.bandwidthMHz == 20.0 || cfg.CompressionMode == 1.0) ? 1 : 2;
    double n2 = 0.0, blocks = 1.0;
    l.n1 = static_cast<int>(ehtSIGNumAllocationSubfields(l.bandwidthMHz, n2, blocks));
    l.n2 = static_cast<int>(n2);
    const bool ofdma = l.type == wlan::type::EHTPPDUType::OFDMA;
    if (l.type == wlan::type::EHTPPDUType::NDP) {
        l.commonBits = 26;
        l.commonOut = 16;
    } else if (cfg.CompressionMode != 0.0) {
        l.commonBits = 20;
        l.commonOut = 20;
    } else {
        l.commonBits = 9 * l.n1 + 27 + (l.n2 > 0 ? 9 * l.n2 + 10 : 0);
        l.commonOut = l.commonBits;
    }
    l.commonBlocks = ofdma && (l.bandwidthMHz == 160.0 || l.bandwidthMHz == 320.0) ? 2 : 1;
    return l;
}

EhtSigChannelReader::EhtSigChannelReader(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                         float noiseVar, const EhtSigLayout& layout, double mcs)
    : instance_(instance),
      symbols_(symbols),
      noiseVar_(noiseVar),
      layout_(layout),
      mcs_(mcs),
      decoded_(rxDemodState(instance).ehtSig.decoded),
      tones_(rxDemodState(instance).ehtSig.tones),
      decodeWork_(rxDemodState(instance).ehtSig.channelDecode)
{
    decoded_.resize(static_cast<std::size_t>(layout.subblocks * layout.channels));
    for (EhtSigDecodedChannel& entry : decoded_) entry.NumDecodedBits = 0.0;
}

const coder::array<signed char, 1>& EhtSigChannelReader::bits(int subblock, int channel)
{
    const std::size_t at = static_cast<std::size_t>(channel + layout_.channels * subblock);
    EhtSigDecodedChannel& entry = decoded_[at];
    if (entry.NumDecodedBits == 0.0) {
        const int rows = symbols_.size(0);
        const int columns = symbols_.size(1) * symbols_.size(2);
        const int first = subblock * layout_.subblockRows + 52 * channel;
        coder::array<creal32_T, 2>& tones = tones_;
        tones.set_size(52, columns);
        for (int c = 0; c < columns; ++c) {
            for (int k = 0; k < 52; ++k) {
                const int row = first + k;
                tones[k + 52 * c] = row < rows ? symbols_[row + rows * c] : creal32_T{0.0f, 0.0f};
            }
        }
        double unit[52];
        for (double& w : unit) w = 1.0;
        heSIGBDecode(instance_, tones, unit, noiseVar_, layout_.bitsPerSubcarrier, layout_.codedBitsPerSymbol,
                     layout_.dataSubcarriers, mcs_, entry.DecodedBits, decodeWork_);
        entry.NumDecodedBits = entry.DecodedBits.numel();
    }
    return entry.DecodedBits;
}

}  // namespace ZD::wlan::internal
