#include "baseband/tx/fields/vht_ltf.h"

#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/tx/fields/stream_field.h"

namespace ZD {

void wlanVHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::StreamFieldScratch scratch;
    wlanVHTLTF(plans, cfg, scratch, y);
}

namespace {

void buildVHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                 wlan::internal::StreamFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    const int streams = wlan::internal::vhtStreamTotal(cfg, "VHT-LTF");
    const coder::array<double, 1>& bins = scratch.bins;
    const coder::array<double, 1>& dataPositions = scratch.dataPositions;
    const coder::array<double, 1>& pilotPositions = scratch.pilotPositions;
    double sampleRate = 0.0, cpLength = 0.0, subchannels = 0.0, tones = 0.0;
    wlan::internal::b_vhtOFDMInfo(cfg.ChannelBandwidth, scratch.active, scratch.bins, scratch.binsCopy,
                                  scratch.dataPositions, scratch.pilotPositions, sampleRate, cpLength, subchannels,
                                  tones);
    coder::array<creal_T, 2>& p = scratch.p;
    const int symbols =
        static_cast<int>(wlan::internal::vhtltfSequence(cfg.ChannelBandwidth, streams, scratch.sequence, p));
    coder::array<creal_T, 1>& rotated = scratch.rotation;
    wlan::internal::rotateSubchannels(scratch.sequence, subchannels, rotated);

    // Data tones follow the stream's row of P, pilot tones the first row.
    const int rows = rotated.size(0);
    const int pRows = p.size(0);
    coder::array<creal_T, 3>& grid = scratch.grid;
    grid.set_size(rows, symbols, streams);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = {0.0, 0.0};
    auto place = [&](const coder::array<double, 1>& positions, int k, int s, creal_T w) {
        creal_T* column = grid.data() + (static_cast<long long>(k) * symbols + s) * rows;
        for (int t = 0; t < positions.size(0); ++t) {
            const int row = static_cast<int>(bins[static_cast<int>(positions[t]) - 1]) - 1;
            const creal_T x = rotated[row];
            column[row] = {x.re * w.re - x.im * w.im, x.re * w.im + x.im * w.re};
        }
    };
    for (int k = 0; k < streams; ++k) {
        for (int s = 0; s < symbols; ++s) {
            place(dataPositions, k, s, p[s * pRows + k]);
            place(pilotPositions, k, s, p[s * pRows]);
        }
    }

    wlan::internal::finishStreamField(plans, grid, subchannels, cfg.SpatialMapping, cfg.NumTransmitAntennas,
                                      cfg.SpatialMappingMatrix, cpLength, streams * tones, "VHT-LTF", scratch.shifts, y);
}

}  // namespace

const coder::array<creal_T, 2>& keptVHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                                           wlan::internal::StreamFieldScratch& scratch)
{
    return scratch.keptLTF.keptOrBuilt(cfg, wlan::internal::VHTFieldMembers::Training, scratch.built,
                                       [&](coder::array<creal_T, 2>& y) { buildVHTLTF(plans, cfg, scratch, y); });
}

void wlanVHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                wlan::internal::StreamFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    y = keptVHTLTF(plans, cfg, scratch);
}

}  // namespace ZD
