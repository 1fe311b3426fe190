// The tone plan of the pre-EHT SIG symbols (L-SIG, U-SIG, EHT-SIG): 52 data
// and 4 pilot tones on every 20 MHz subchannel, as 0-based grid rows.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

struct PreEHTSigTones {
    coder::array<double, 1> dataBins;   // 1-based rows, ascending
    coder::array<double, 1> pilotBins;  // 1-based rows, ascending
    int fftLength = 0;
    int subchannels = 0;
    double cpLength = 0.0;

    int dataRow(int i) const { return static_cast<int>(dataBins[i]) - 1; }
    int pilotRow(int i) const { return static_cast<int>(pilotBins[i]) - 1; }
};

void preEHTSigTones(const coder::array<char, 2>& bandwidth, PreEHTSigTones& tones);

}  // namespace ZD::wlan::internal
