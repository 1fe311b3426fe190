// The format-specific part of a transmission: the format configuration from
// the transmit parameters, the PSDU (A-MPDU and padding where the format
// aggregates), and the waveform of the format's generator. A request the road
// cannot carry throws std::invalid_argument naming the value.
#pragma once

#include <string>

#include "baseband/tx/road/tx_road_state.h"

struct AssembledPPDU {
    // The occupied band's edge, relative to half the sample rate: found only
    // when the channels are split (0 otherwise).
    double splitCutoff = 0.0;
    // What the PPDU carries otherwise than the parameters asked, by the standard's rules; empty
    // when it is as asked.
    std::string note;
};

// prepared: per user, each MPDU's octets with their FCS. The waveform goes to
// `waveform`, the configuration into its member of `configurations`.
AssembledPPDU assemblePPDU(ZuvevuriruZedudored* inst, TxRoadScratch& scratch, const TxParameters& p,
                           TxConfigurationSet& configurations, ZD::coder::array<creal_T, 2>& waveform);

// max(|k(1)| / N, 0.5 - |k(m)| / N) over the ascending active indices k,
// m = floor(n / 2): the lowest index and the last one below the centre.
double splitCutoff(const ZD::coder::array<double, 1>& active, double fftLength);
// The bits of the octets, each least significant bit first.
void ampduBits(const ZD::coder::array<unsigned char, 1>& octets, ZD::coder::array<signed char, 1>& bits);
