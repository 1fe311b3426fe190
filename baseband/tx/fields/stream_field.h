// Steps shared by the fields sent on the space-time streams (HT-STF, HT-LTF,
// VHT-LTF, VHT-SIG-B): stream counts, the tone rotation, the per-stream cyclic
// shifts of a grid, the mapping, modulation and scaling of the field.
#pragma once

#include <string_view>

#include "baseband/config/formats/config_vht.h"

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// A stream count as an integer in first..last; anything else is refused,
// naming `what` and the value.
int streamCount(double value, int first, int last, std::string_view what);

// The sum of the users' space-time streams of a VHT configuration; refused
// outside 1 to 8.
int vhtStreamTotal(const VHTConfig& cfg, std::string_view field);

// Refuses an HT field at a bandwidth other than 20 or 40 MHz.
void requireHTBandwidth(std::string_view bandwidth, std::string_view field);

// grid [N x symbols x streams] in place: every stream shifted by its
// per-stream cyclic shift at 20 x subchannels MHz.
void shiftStreams(coder::array<creal_T, 3>& grid, double numSubchannels);
void shiftStreams(coder::array<creal_T, 3>& grid, double numSubchannels, coder::array<double, 1>& shifts);

// The rotation of every 20 MHz subchannel times `symbol` (N values).
void rotateSubchannels(const coder::array<double, 1>& symbol, double numSubchannels, coder::array<creal_T, 1>& rotated);
void rotateSubchannels(const coder::array<creal_T, 1>& symbol, double numSubchannels,
                       coder::array<creal_T, 1>& rotated);

// The end of a stream field from its rotated grid [N x symbols x streams]:
// per-stream shifts, the spatial mapping onto the transmit antennas (refused
// when it gives another count), modulation with the prefix, and the scaling
// by N / sqrt(radicand).
void finishStreamField(coder::internal::fft::fftw::FftPlanState& plans, coder::array<creal_T, 3>& grid,
                       double numSubchannels, const coder::array<char, 2>& mapping, double numTransmitAntennas,
                       const coder::array<creal_T, 3>& matrix, double cpLength, double radicand, std::string_view field,
                       coder::array<creal_T, 2>& y);
// The same with the shifts worked out in the caller's `shifts`.
void finishStreamField(coder::internal::fft::fftw::FftPlanState& plans, coder::array<creal_T, 3>& grid,
                       double numSubchannels, const coder::array<char, 2>& mapping, double numTransmitAntennas,
                       const coder::array<creal_T, 3>& matrix, double cpLength, double radicand, std::string_view field,
                       coder::array<double, 1>& shifts, coder::array<creal_T, 2>& y);

// Refuses a mapping that does not give `chains` transmit chains.
void requireMappedChains(const coder::array<creal_T, 3>& mapped, int chains, std::string_view field);

}  // namespace ZD::wlan::internal
