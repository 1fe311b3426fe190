#include "baseband/tx/data/vht_data_layout.h"

#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/tx/fields_he/same_bits.h"

namespace ZD::wlan::internal {

void VhtDataLayout::update(const coder::array<char, 2>& bandwidth, const coder::array<char, 2>& guardInterval,
                           int symbols, int spaceTimeStreams)
{
    if (!layoutValid_ || !sameBits(bandwidth_, bandwidth) || !sameBits(guardInterval_, guardInterval)) {
        layoutValid_ = false;
        fftLength = vhtOFDMInfo(bandwidth, guardInterval, active, bins, binsCopy, dataPositions, pilotPositions,
                                sampleRate, cpLength, subchannels, tones);
        bandwidth_ = bandwidth;
        guardInterval_ = guardInterval;
        layoutValid_ = true;
    }
    if (!pilotsValid_ || pilotSymbols_ != symbols || pilotStreams_ != spaceTimeStreams ||
        !sameBits(pilotBandwidth_, bandwidth)) {
        pilotsValid_ = false;
        symbolIndices_.set_size(symbols);
        for (int n = 0; n < symbols; ++n) symbolIndices_[n] = n;
        vhtPilots(symbolIndices_, bandwidth, spaceTimeStreams, pilots);
        pilotBandwidth_ = bandwidth;
        pilotSymbols_ = symbols;
        pilotStreams_ = spaceTimeStreams;
        pilotsValid_ = true;
    }
}

}  // namespace ZD::wlan::internal
