// Where the fields of an EHT PPDU sit on the FFT grid: the fields of the EHT
// numerology (256 points per 20 MHz) for one RU or multiple RU, through the
// engine's EHT RU cache, and the pre-EHT fields (64 points per 20 MHz, every
// subchannel present). The bandwidth text is completed against CBW20 .. CBW320;
// a text that completes to no single word counts as 320 MHz.
//
// Outputs: active subcarriers, active FFT bins, data- and pilot-tone positions,
// sample rate, cyclic-prefix length, subchannels, active tones. Returns the FFT
// length.
#pragma once

#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The RU given by its component sizes and indices; prefix by the guard interval
// in microseconds (0.8 -> 16 S, 1.6 -> 32 S, otherwise 64 S).
double ehtRuOFDMInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                     const coder::array<double, 2>& ruSizes, const coder::array<double, 2>& ruIndices,
                     double guardInterval, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                     coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                     double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);

// The pre-EHT fields: 56 tones and 4 pilots per subchannel, prefix 16 S.
double preEhtOFDMInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                      coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);

// Bandwidth in MHz of a text completed against CBW20 .. CBW320.
double ehtBandwidthOf(const coder::array<char, 2>& bandwidth);

}  // namespace ZD::wlan::internal
