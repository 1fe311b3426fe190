#include "baseband/tx/fields/ht_stf.h"

#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/tx/fields/l_stf.h"
#include "baseband/tx/fields/legacy_training_symbol.h"
#include "baseband/tx/fields/stream_field.h"

namespace ZD {

void wlanHTSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::requireHTBandwidth(config::view(cfg.ChannelBandwidth), "HT-STF");
    const int streams = wlan::internal::streamCount(cfg.NumSpaceTimeStreams, 1, 4, "HT-STF: space-time streams");
    coder::array<double, 1> active, bins, binsCopy, dataPositions, pilotPositions;
    double sampleRate = 0.0, cpLength = 0.0, subchannels = 0.0, tones = 0.0;
    wlan::internal::b_vhtOFDMInfo(cfg.ChannelBandwidth.data(), active, bins, binsCopy, dataPositions,
                                                   pilotPositions, sampleRate, cpLength, subchannels, tones);
    coder::array<creal_T, 1> pattern;
    wlan::internal::repeatPerSubchannel(wlan::internal::kLegacySTFPattern, static_cast<int>(subchannels), pattern);
    coder::array<creal_T, 1> symbol;
    wlan::internal::rotateSubchannels(pattern, subchannels, symbol);
    const int rows = symbol.size(0);
    coder::array<creal_T, 3> grid;
    grid.set_size(rows, 1, streams);
    for (int s = 0; s < streams; ++s) {
        for (int r = 0; r < rows; ++r) grid.data()[static_cast<long long>(s) * rows + r] = symbol[r];
    }
    wlan::internal::finishStreamField(plans, grid, subchannels, cfg.SpatialMapping, cfg.NumTransmitAntennas,
                                      cfg.SpatialMappingMatrix, cpLength, 12.0 * subchannels * streams, "HT-STF", y);
}

}  // namespace ZD
