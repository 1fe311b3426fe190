// The format-specific part of a transmission: the format configuration from
// the transmit parameters, the PSDU (A-MPDU and padding where the format
// aggregates), and the waveform of the format's generator. A request the road
// cannot carry throws std::invalid_argument naming the value.
#pragma once

#include "baseband/tx/road/tx_road_state.h"

struct AssembledPPDU {
    double splitCutoff = 0.0;  // the occupied band's edge, relative to half the sample rate
};

// prepared: per user, each MPDU's octets with their FCS. The waveform goes to
// `waveform`, the configuration into its member of `configurations`.
AssembledPPDU assemblePPDU(ZuvevuriruZedudored* inst, TxRoadScratch& scratch, const TxParameters& p,
                           TxConfigurationSet& configurations, ZD::coder::array<creal_T, 2>& waveform);
