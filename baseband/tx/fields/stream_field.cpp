#include "baseband/tx/fields/stream_field.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields/legacy_field_map.h"
#include "baseband/tx/fields/sig_field_coding.h"
#include "baseband/tx/waveform/spatial_map.h"

namespace ZD::wlan::internal {

int streamCount(double value, int first, int last, std::string_view what)
{
    if (!(value >= first && value <= last) || value != std::floor(value)) {
        throw std::invalid_argument(std::string(what) + " " + std::to_string(value) + " is outside " +
                                    std::to_string(first) + " to " + std::to_string(last));
    }
    return static_cast<int>(value);
}

int vhtStreamTotal(const VHTConfig& cfg, std::string_view field)
{
    double total = 0.0;
    for (int u = 0; u < cfg.NumSpaceTimeStreams.numel(); ++u) total += cfg.NumSpaceTimeStreams[u];
    if (total >= 1 && total <= 8 && total == std::floor(total)) return static_cast<int>(total);  // no text built
    return streamCount(total, 1, 8, std::string(field) + ": space-time streams");
}

void requireHTBandwidth(std::string_view bandwidth, std::string_view field)
{
    if (bandwidth != "CBW20" && bandwidth != "CBW40") {
        throw std::invalid_argument(std::string(field) + ": channel bandwidth \"" + std::string(bandwidth) +
                                    "\" is neither CBW20 nor CBW40");
    }
}

void shiftStreams(coder::array<creal_T, 3>& grid, double numSubchannels)
{
    coder::array<double, 1> shifts;
    shiftStreams(grid, numSubchannels, shifts);
}

void shiftStreams(coder::array<creal_T, 3>& grid, double numSubchannels, coder::array<double, 1>& shifts)
{
    b_getCyclicShiftVal(grid.size(2), 20.0 * numSubchannels, shifts);
    b_cyclicShift(grid, shifts, static_cast<double>(grid.size(0)), grid);
}

void rotateSubchannels(const coder::array<double, 1>& symbol, double numSubchannels, coder::array<creal_T, 1>& rotated)
{
    vhtCarrierRotations(numSubchannels, rotated);
    times(rotated, symbol);
}

void rotateSubchannels(const coder::array<creal_T, 1>& symbol, double numSubchannels, coder::array<creal_T, 1>& rotated)
{
    vhtCarrierRotations(numSubchannels, rotated);
    times(rotated, symbol);
}

void finishStreamField(coder::internal::fft::fftw::FftPlanState& plans, coder::array<creal_T, 3>& grid,
                       double numSubchannels, const coder::array<char, 2>& mapping, double numTransmitAntennas,
                       const coder::array<creal_T, 3>& matrix, double cpLength, double radicand, std::string_view field,
                       coder::array<creal_T, 2>& y)
{
    coder::array<double, 1> shifts;
    finishStreamField(plans, grid, numSubchannels, mapping, numTransmitAntennas, matrix, cpLength, radicand, field,
                      shifts, y);
}

void finishStreamField(coder::internal::fft::fftw::FftPlanState& plans, coder::array<creal_T, 3>& grid,
                       double numSubchannels, const coder::array<char, 2>& mapping, double numTransmitAntennas,
                       const coder::array<creal_T, 3>& matrix, double cpLength, double radicand, std::string_view field,
                       coder::array<double, 1>& shifts, coder::array<creal_T, 2>& y)
{
    const double n = grid.size(0);
    shiftStreams(grid, numSubchannels, shifts);
    b_spatialMap(grid, mapping, numTransmitAntennas, matrix);
    requireMappedChains(grid, transmitChains(numTransmitAntennas), field);
    b_wlanOFDMModulate(plans, grid, cpLength, y);
    scaleField(y, n, radicand);
}

void requireMappedChains(const coder::array<creal_T, 3>& mapped, int chains, std::string_view field)
{
    if (mapped.size(2) != chains) {
        throw std::invalid_argument(std::string(field) + ": the spatial mapping gives " +
                                    std::to_string(mapped.size(2)) + " chains for " + std::to_string(chains) +
                                    " transmit antennas");
    }
}

}  // namespace ZD::wlan::internal
