// Where the fields of an HE PPDU sit on the FFT grid: the L-LTF (Non-HT plan),
// the pre-HE signal fields (56 tones per 20 MHz) and the RU fields HE-LTF and
// HE-Data (HE tone plan, 256 points per 20 MHz, through the engine's HE RU cache).
//
// Text family outputs: cyclic-prefix row (one value, or 32 n and 0 for the
// L-LTF), active subcarriers, active FFT bins, data- and pilot-tone positions,
// sample rate, subchannels, active tones. The other overloads write: active
// subcarriers, bins, data- and pilot-tone positions, sample rate, cyclic-prefix
// length, subchannels, active tones. All return the FFT length.
#pragma once

#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD {

// Field texts of 5, 6 or 8 characters completed case-insensitively against the
// HE field names; bandwidth texts of 5 characters ("CBW20", "CBW40", "CBW80") or
// 6 characters ("CBW160"; any other six characters count as 320 MHz).
double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[5], const char bandwidth[5],
                      coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                      double& numTones);
double b_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[5], const char bandwidth[6],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones);
double c_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[6], const char bandwidth[5],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones);
double d_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[6], const char bandwidth[6],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones);
double e_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[8], const char bandwidth[5],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones);
double f_wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const char field[8], const char bandwidth[6],
                        coder::array<double, 2>& cpLength, coder::array<double, 1>& active,
                        coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                        coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                        double& numTones);

// The pre-HE signal fields of a bandwidth text: 64 n points, prefix 16 n.
double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                      coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
// An RU field: the RU is (size, index); the guard interval in microseconds
// (0.8 -> 16 n, 1.6 -> 32 n, otherwise 64 n).
double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth, double guardInterval,
                      const double ru[2], coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
// The first RU of an HE MU configuration.
double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const wlanHEMUConfig& cfg, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                      double& numSubchannels, double& numTones);
// The RU of an HE SU configuration.
double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const wlanHESUConfig& cfg, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                      double& numSubchannels, double& numTones);
// The RU of a receiver's recovery configuration.
double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, const wlanHERecoveryConfig* cfg, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                      double& numSubchannels, double& numTones);
// 160 MHz, the tenth 106-tone RU, 3.2 us guard interval.
double wlanHEOFDMInfo(ZuvevuriruZedudored* engine, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);

}  // namespace ZD
