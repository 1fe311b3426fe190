// The tone layout and pilots of a VHT data field, kept with the
// configuration values they are worked out from (bandwidth and guard
// interval; for the pilots also the symbol and space-time stream counts), so
// that a transmitter sending PPDUs of one configuration works them out once.
// Any change of those values works them out again.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

struct VhtDataLayout {
    // The OFDM layout as vhtOFDMInfo gives it.
    coder::array<double, 1> active, bins, binsCopy, dataPositions, pilotPositions;
    double fftLength = 0.0, sampleRate = 0.0, cpLength = 0.0, subchannels = 0.0, tones = 0.0;
    // The pilots of symbols 0 .. symbols - 1, as vhtPilots gives them.
    coder::array<double, 3> pilots;

    // Brings the layout and the pilots up to date for these values.
    void update(const coder::array<char, 2>& bandwidth, const coder::array<char, 2>& guardInterval, int symbols,
                int spaceTimeStreams);

private:
    bool layoutValid_ = false;
    coder::array<char, 2> bandwidth_, guardInterval_;
    bool pilotsValid_ = false;
    coder::array<char, 2> pilotBandwidth_;
    int pilotSymbols_ = 0, pilotStreams_ = 0;
    coder::array<double, 1> symbolIndices_;
};

}  // namespace ZD::wlan::internal
