// The HE-SIG-A geometry of the four HE bandwidths (subchannels and the data
// positions among the 56 N demodulated pre-HE tones), computed once per
// engine on first use and then only read.
#pragma once

#include <array>

#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

struct PreHEInformationTable {
    struct Row {
        double fftLength = 0.0;
        double sampleRate = 0.0;
        double cpLength = 0.0;
        double numSubchannels = 0.0;
        double numTones = 0.0;
        ZD::coder::array<double, 1> active;
        ZD::coder::array<double, 1> fftIndices;
        ZD::coder::array<double, 1> dataPositions;
        ZD::coder::array<double, 1> pilotPositions;
    };
    bool filled = false;
    std::array<Row, 4> rows;  // CBW20, CBW40, CBW80, CBW160
};

// Returns N and writes the 52 N data positions of HE-SIG-A; a bandwidth text
// other than the four gives 0 and no positions.
double getPreHEInformation(PreHEInformationTable& table, ZuvevuriruZedudored* instance,
                           const ZD::coder::array<char, 2>& bandwidth, ZD::coder::array<double, 1>& dataPositions);
// The engine's own table.
double getPreHEInformation(ZuvevuriruZedudored* instance, const ZD::coder::array<char, 2>& bandwidth,
                           ZD::coder::array<double, 1>& dataPositions);
