// Where the tones of Non-HT, HT and VHT fields sit on the FFT grid. Subcarrier
// numbers count from the channel centre; an FFT bin is subcarrier + N/2 + 1;
// data- and pilot-tone positions are 1-based positions within the active list.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {

namespace wlan::internal {

// Non-HT tone plan (-26..-1, 1..26, pilots +-7, +-21) repeated on each of S
// 20 MHz subchannels, subchannel i centred on 64 i - 32 (S - 1).
void nonHTToneIndices(double numSubchannels, coder::array<double, 1>& active, coder::array<double, 1>& pilots);

// The HT/VHT tone plan of S subchannels (20, 40, 80 MHz; any other S: 160 MHz).
void htVhtToneIndices(double numSubchannels, coder::array<double, 1>& active, coder::array<double, 1>& pilots);

// The OFDM information of one kind of field. Outputs after the inputs: active
// subcarriers, active FFT bins, a second copy of the bins, data-tone positions,
// pilot-tone positions, sample rate, cyclic-prefix length, subchannels, active tones.
//
// HT/VHT data field: prefix 16 S when the guard-interval text is exactly "Long", else 8 S.
double vhtOFDMInfo(const coder::array<char, 2>& bandwidth, const coder::array<char, 2>& guardInterval,
                   coder::array<double, 1>& active, coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                   coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                   double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
double vhtOFDMInfo(const char bandwidth[5], const coder::array<char, 2>& guardInterval,
                   coder::array<double, 1>& active, coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                   coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                   double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
// HT/VHT training and signal fields: prefix 16 S.
double b_vhtOFDMInfo(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                     coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                     coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                     double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
double b_vhtOFDMInfo(const char bandwidth[5], coder::array<double, 1>& active, coder::array<double, 1>& bins,
                     coder::array<double, 1>& binsCopy, coder::array<double, 1>& dataPositions,
                     coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                     double& numSubchannels, double& numTones);
// Legacy fields: the Non-HT plan on every 20 MHz subchannel, prefix 16 S.
double vhtOFDMInfo(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                   coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                   coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                   double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
double vhtOFDMInfo(const char bandwidth[5], coder::array<double, 1>& active, coder::array<double, 1>& bins,
                   coder::array<double, 1>& binsCopy, coder::array<double, 1>& dataPositions,
                   coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                   double& numSubchannels, double& numTones);

}  // namespace wlan::internal

// Non-HT: prefix pair (32 S, 0), sample rate the bandwidth in MHz times 1e6.
double wlanNonHTOFDMInfo(const wlanNonHTConfig& cfg, double cpLength[2], coder::array<double, 1>& active,
                         coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                         coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                         double& numTones);

// HT/VHT plan for a bandwidth text completed against CBW20 .. CBW160 (a text that
// completes to no single word gives 20 MHz); prefix 16 S.
double wlanHTOFDMInfo(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                      double& numSubchannels, double& numTones);
// The same with the copy of the bins in the caller's array.
double wlanHTOFDMInfo(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
// Receiver configuration: prefix by its guard interval.
double wlanHTOFDMInfo(const b_wlanHTConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
// Transmitter configuration: prefix 16 S.
double wlanHTOFDMInfo(const wlanHTConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
double wlanVHTOFDMInfo(const b_wlanVHTConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                       coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                       double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);
double wlanVHTOFDMInfo(const wlanVHTConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                       coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                       double& sampleRate, double& cpLength, double& numSubchannels, double& numTones);

}  // namespace ZD
