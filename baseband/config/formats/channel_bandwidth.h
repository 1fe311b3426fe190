// Channel-bandwidth texts ("CBW" and the width in MHz) as widths, FFT lengths
// and 20 MHz subchannel counts.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// Width in MHz; an unknown text counts as 320.
double cbwStr2Num(const coder::array<char, 2>& cbw);
double cbwStr2Num(const char cbw[5]);

// FFT length; `ratio` receives the number of 20 MHz subchannels. An unknown
// text counts as 64 points and one subchannel.
double cbw2nfft(const coder::array<char, 2>& cbw, double& ratio);
double cbw2nfft(const char cbw[5], double& ratio);

// Oversampling-factor check of the HE and EHT OFDM information: it accepts
// every factor and the caller goes on with the one it gave.
void validateOFDMOSF(double osf, double fftLength, const coder::array<double, 2>& cpLengths);
void validateOFDMOSF(double osf, double fftLength, double cpLength);

}  // namespace ZD::wlan::internal
