// The EHT tone plan (256 subcarriers per 20 MHz, 20 to 320 MHz): subcarriers of
// one RU and of multiple RUs, the 20 MHz subchannels an RU touches, and the
// occupied, data and pilot tones of an RU or multiple RU. Bandwidths are in MHz;
// bandwidths, sizes and indices are truncated.
#pragma once

#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The subcarriers of RU `ruIndex` of a size, ascending. A size the bandwidth
// does not list takes the full-band RU; a bandwidth other than 20, 40, 80 and 160
// counts as 320 MHz. The vacant 26-tone RU in the middle of every 80 MHz block,
// and an index outside the RUs of the size, give an empty column.
void singleRUInd(ZuvevuriruZedudored* engine, double bandwidth, double ruSize, double ruIndex,
                 coder::array<double, 1>& out);

// The single-RU subcarriers of every component (sizes(i), indices(i)) one after
// the other, in the order given.
void ehtRUSubcarrierIndices(ZuvevuriruZedudored* engine, double bandwidth, const coder::array<double, 2>& ruSizes,
                            const coder::array<double, 2>& ruIndices, coder::array<double, 1>& out);

// One flag per 20 MHz subchannel (lowest first): whether the RU has a subcarrier in it.
void ehtRUSegmentOccupied(ZuvevuriruZedudored* engine, double bandwidth, double ruSize, double ruIndex,
                          coder::array<bool, 2>& out);

// Occupied subcarriers of an RU or multiple RU (components in the order given,
// each ascending) and the 1-based positions of its data and pilot tones within
// that list. A component's positions are offset by the tones of the components
// before it.
void ehtOccupiedSubcarrierIndices(ZuvevuriruZedudored* engine, double bandwidth,
                                  const coder::array<double, 2>& ruSizes, const coder::array<double, 2>& ruIndices,
                                  coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                                  coder::array<double, 1>& occupied);

}  // namespace ZD::wlan::internal
