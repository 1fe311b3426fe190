#include "baseband/rx/signalling_eht/sig_equalise_eht.h"

#include <algorithm>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/rx/equalise/equalize_front_ends.h"

namespace ZD {

namespace {

// Rows of `x` grouped into copies: `blocks` subblocks of x.size(0) / blocks
// rows, each cut into groups of `width` rows; group g of receive antenna r
// becomes branch g + groups r, subblock b fills rows b width .. of the result.
void groupCopies(const coder::array<creal32_T, 3>& x, int blocks, int width, coder::array<creal32_T, 3>& out)
{
    const int rows = x.size(0), columns = x.size(1), antennas = x.size(2);
    const int perBlock = blocks > 0 ? rows / blocks : 0;
    const int groups = width > 0 ? perBlock / width : 0;
    out.set_size(blocks * width, columns, groups * antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int b = 0; b < blocks; ++b) {
            for (int g = 0; g < groups; ++g) {
                const int branch = g + groups * r;
                for (int k = 0; k < columns; ++k) {
                    for (int i = 0; i < width; ++i) {
                        out[b * width + i + out.size(0) * (k + columns * branch)] =
                            x[b * perBlock + g * width + i + rows * (k + columns * r)];
                    }
                }
            }
        }
    }
}

}  // namespace

void wlanEHTEqualize(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                     float noiseVar, const wlanEHTRecoveryConfig& cfg, coder::array<creal32_T, 3>& equalised)
{
    EhtSigEqualiseWork w;
    wlanEHTEqualize(w, symbols, estimate, noiseVar, cfg, equalised);
}

void wlanEHTEqualize(EhtSigEqualiseWork& w, const coder::array<creal32_T, 3>& symbols,
                     const coder::array<creal32_T, 3>& estimate, float noiseVar, const wlanEHTRecoveryConfig& cfg,
                     coder::array<creal32_T, 3>& equalised)
{
    double subchannels = 1.0;
    wlan::internal::cbw2nfft(cfg.ChannelBandwidth, subchannels);
    const int m = std::max(1, static_cast<int>(subchannels));
    const int rows = symbols.size(0);
    const int perSubchannel = rows / m;
    const double mode = cfg.CompressionMode;
    const int blocks = mode == 0.0 ? (m + 3) / 4 : 1;
    const int width = (mode == 0.0 || mode == 2.0) ? std::min(rows, 2 * perSubchannel) : perSubchannel;
    groupCopies(symbols, blocks, width, w.symbolCopies);
    groupCopies(estimate, blocks, width, w.estimateCopies);
    config::assign(w.method, noiseVar == 0.0F ? "ZF" : "MMSE");
    wlan::internal::wlanEqualize(w.symbolCopies, w.estimateCopies, w.method, noiseVar, equalised, w.csi);
}

}  // namespace ZD
