// What the virtual radio asks of the baseband for one frame: the frame's Tx
// parameters, with the radio's own settings (Tx rate, resampling, simulated
// impairments) and its enabled Tx antennas.
#pragma once

#include <cstdint>

#include "baseband/api/baseband_tx_parameters.h"
#include "frame/tx_parameters.h"
#include "platform/castrelle/virtual_sdr_settings.h"

BasebandTxModulationParameters basebandTxParameters(const ZuvevuriruFrameTxParameters& frame,
                                                    const VirtualSDRSettings& radio, std::uint8_t numTxAntennas);

// The radio's Tx sampling rate in Hz: its own setting, else the frame's rate
// (a value below 10000 is MHz, as a preset gives it).
double txSamplingRateHz(const ZuvevuriruFrameTxParameters& frame, const VirtualSDRSettings& radio);

// The sampling rate in Hz of the waveform the baseband builds with these parameters: the
// bandwidth's rate, resampled by the ratio (the simulated sampling frequency offset is an
// impairment of that clock, not a rate of its own), halved when split over two channels.
double txWaveformRateHz(const BasebandTxModulationParameters& parameters);
