// The HE tone plan: subcarriers of every RU at 20, 40, 80 and 160 MHz (256
// subcarriers per 20 MHz), pilot subcarriers per RU size, and lists derived from
// them. Bandwidths are in MHz; bandwidths, sizes and indices are truncated.
#pragma once

#include "baseband/config/formats/config_hesu.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// The subcarriers of RU `ruIndex` (1-based, lowest frequency first), ascending.
// Sizes that the bandwidth does not list take its widest RU; a bandwidth other
// than 20, 40 and 80 counts as 160 MHz. An index outside the RUs of the size
// gives an empty column.
void heRUSubcarrierIndices(double bandwidth, double ruSize, double ruIndex, coder::array<double, 1>& out);
void heRUSubcarrierIndices(double bandwidth, double ruSize, coder::array<double, 1>& out);

// The pilot subcarriers of all RUs of a size across the bandwidth.
void hePilotSubcarrierIndices(double bandwidth, double ruSize, coder::array<double, 1>& out);

// Data, pilot and total tone counts, element by element (a single column is
// compared with the table without truncation).
void heRUToneAllocationConstants(const coder::array<double, 2>& ruSizes, coder::array<double, 2>& dataTones,
                                 coder::array<double, 2>& pilotTones, coder::array<double, 2>& totalTones);

// Data and pilot subcarriers of RU 1 of a size. The data list holds at most the
// data-tone count of the size.
void heSubcarrierIndices(double bandwidth, double ruSize, coder::array<double, 1>& data,
                         coder::array<double, 1>& pilots);

// Positions of the 1960 data and 32 pilot tones within the 160 MHz full-band RU.
void heOccupiedSubcarrierIndices(coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions);

// Subcarriers of the punctured 20 MHz subchannels of an HE SU sounding NDP at 80
// or 160 MHz, ascending; empty when nothing is punctured.
void hePuncturedRUSubcarrierIndices(const wlanHESUConfig& cfg, coder::array<double, 1>& out);

}  // namespace ZD::wlan::internal
