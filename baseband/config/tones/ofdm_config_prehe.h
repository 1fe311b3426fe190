// OFDM geometry of the legacy-numerology fields in front of the HE and EHT
// numerology: one 64-point layout per 20 MHz subchannel, 52 or 56 active tones.
// Outputs: data FFT bins, pilot FFT bins, [data- and pilot-tone positions,]
// subchannels, cyclic-prefix length (N / 4), scaling factor N / sqrt(active
// tones), active tones. Returns the FFT length.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// 52 tones per subchannel, the count taken from the bandwidth in MHz (L-LTF).
double b_hePreHEOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                           coder::array<double, 1>& pilotBins, double& numSubchannels, double& cpLength,
                           double& scaling, double& numTones);
// 56 tones per subchannel, the count taken from the bandwidth in MHz.
double c_hePreHEOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                           coder::array<double, 1>& pilotBins, double& numSubchannels, double& cpLength,
                           double& scaling, double& numTones);
// 56 tones per subchannel, 56 S in all.
double hePreHEOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                         coder::array<double, 1>& pilotBins, double& numSubchannels, double& cpLength,
                         double& scaling, double& numTones);
// 56 tones per subchannel from the bandwidth in MHz, with the tone positions.
double hePreHEOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                         coder::array<double, 1>& pilotBins, coder::array<double, 1>& dataPositions,
                         coder::array<double, 1>& pilotPositions, double& numSubchannels, double& cpLength,
                         double& scaling, double& numTones);

}  // namespace ZD::wlan::internal
