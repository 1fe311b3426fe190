#include "baseband/tx/fields/vht_stf.h"

#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/fields/l_stf.h"
#include "baseband/tx/fields/legacy_training_symbol.h"
#include "baseband/tx/fields/stream_field.h"
#include "baseband/tx/waveform/spatial_map.h"
#include "baseband/tx/waveform/waveform_frame.h"

namespace ZD {

namespace {

void buildVHTSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                 wlan::internal::StreamFieldScratch& f, coder::array<creal_T, 2>& field)
{
    const int nsts = wlan::internal::vhtStreamTotal(cfg, "VHT-STF");
    double sampleRate = 0.0, cpLength = 0.0, subchannels = 0.0, numTones = 0.0;
    const double nfft = wlan::internal::b_vhtOFDMInfo(cfg.ChannelBandwidth, f.active, f.bins, f.binsCopy,
                                                      f.dataPositions, f.pilotPositions, sampleRate, cpLength,
                                                      subchannels, numTones);
    coder::array<double, 1>& shifts = f.shifts;
    wlan::internal::b_getCyclicShiftVal(static_cast<double>(nsts), wlan::internal::cbwStr2Num(cfg.ChannelBandwidth),
                                        shifts);
    coder::array<creal_T, 1>& sequence = f.symbols;
    wlan::internal::repeatPerSubchannel(wlan::internal::kLegacySTFPattern, static_cast<int>(subchannels), sequence);
    coder::array<creal_T, 1>& rotation = f.rotation;
    wlan::internal::vhtCarrierRotations(subchannels, rotation);
    b_times(sequence, rotation);
    const int n = sequence.numel();
    coder::array<creal_T, 3>& planes = f.grid;
    planes.set_size(n, 1, nsts);
    for (int s = 0; s < nsts; ++s) {
        for (int i = 0; i < n; ++i) planes.at(i, 0, s) = sequence[i];
    }
    coder::array<creal_T, 3>& shifted = f.shifted;
    wlan::internal::cyclicShift(planes, shifts, nfft, shifted);
    wlan::internal::spatialMap(shifted, cfg.SpatialMapping, cfg.NumTransmitAntennas, cfg.SpatialMappingMatrix);
    wlan::internal::wlanOFDMModulate(plans, shifted, nfft / 4.0, field);
    const double scale = nfft / std::sqrt(12.0 * subchannels * static_cast<double>(nsts));
    for (int i = 0; i < field.numel(); ++i) field[i] = {field[i].re * scale, field[i].im * scale};
}

}  // namespace

const coder::array<creal_T, 2>& keptVHTSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                                           wlan::internal::StreamFieldScratch& scratch)
{
    return scratch.keptSTF.keptOrBuilt(cfg, wlan::internal::VHTFieldMembers::Training, scratch.built,
                                       [&](coder::array<creal_T, 2>& y) { buildVHTSTF(plans, cfg, scratch, y); });
}

void wlanVHTSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                wlan::internal::StreamFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    y = keptVHTSTF(plans, cfg, scratch);
}

}  // namespace ZD
