#include "baseband/tx/fields_he/pre_he_field_map.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/fields_he/he_field_checks.h"
#include "baseband/tx/waveform/spatial_map.h"

namespace ZD::wlan::internal {

namespace {

creal_T multiply(creal_T a, creal_T b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

int chainCount(double numTransmitAntennas)
{
    if (!(numTransmitAntennas >= 1.0) || !(numTransmitAntennas <= kMaxShiftedChains) ||
        numTransmitAntennas != std::floor(numTransmitAntennas)) {
        throw std::invalid_argument("pre-HE fields: " + std::to_string(numTransmitAntennas) +
                                    " transmit antennas (1 to 9 are served)");
    }
    return static_cast<int>(numTransmitAntennas);
}

// sqrt of the active share of the subchannels; refuses a mask without one.
double activeShareRoot(const coder::array<bool, 2>& punctured)
{
    int active = 0;
    for (int i = 0; i < punctured.numel(); ++i) active += punctured[i] ? 0 : 1;
    if (active == 0) {
        throw std::invalid_argument("pre-HE fields: all " + std::to_string(punctured.numel()) +
                                    " 20 MHz subchannels are punctured");
    }
    return std::sqrt(static_cast<double>(active) / static_cast<double>(punctured.numel()));
}

void checkGrid(const coder::array<creal_T, 2>& grid, const coder::array<creal_T, 1>& rotation, double numTones)
{
    if (grid.size(0) != rotation.size(0)) {
        throw std::invalid_argument("pre-HE fields: a grid of " + std::to_string(grid.size(0)) + " rows for " +
                                    std::to_string(rotation.size(0)) + " subcarriers");
    }
    if (!(numTones > 0.0)) throw std::invalid_argument("pre-HE fields: " + std::to_string(numTones) + " tones");
}

// Rotation, one copy per chain and the chains' shifts.
double legacyMap(const coder::array<creal_T, 2>& grid, double numTones, const coder::array<creal_T, 1>& rotation,
                 const coder::array<bool, 2>& punctured, double bandwidthMHz, double numTransmitAntennas,
                 double extraShift, coder::array<creal_T, 3>& out)
{
    checkGrid(grid, rotation, numTones);
    const double share = activeShareRoot(punctured);
    const int chains = chainCount(numTransmitAntennas);
    const int n = grid.size(0);
    const int symbols = grid.size(1);
    coder::array<creal_T, 3> copies;
    copies.set_size(n, symbols, chains);
    for (int a = 0; a < chains; ++a) {
        for (int s = 0; s < symbols; ++s) {
            for (int r = 0; r < n; ++r) copies.at(r, s, a) = multiply(grid.at(r, s), rotation[r]);
        }
    }
    coder::array<double, 1> shifts;
    getCyclicShiftSamples(bandwidthMHz, chains, extraShift, shifts);
    b_cyclicShift(copies, shifts, static_cast<double>(n), out);
    return static_cast<double>(n) / std::sqrt(numTones * chains) / share;
}

double fullBandRUSize(double bandwidthMHz)
{
    if (bandwidthMHz == 20.0) return 242.0;
    if (bandwidthMHz == 40.0) return 484.0;
    if (bandwidthMHz == 80.0) return 996.0;
    return 1992.0;
}

// Pre-HE precoding: the HE-LTF mapping of the first LTF symbol onto the
// streams, their shifts and the configured mapping at the full-band RU tones.
double precodedMap(const coder::array<creal_T, 2>& grid, double numTones, const coder::array<creal_T, 1>& rotation,
                   const coder::array<bool, 2>& punctured, double bandwidthMHz, const wlanHESUConfig& cfg,
                   coder::array<creal_T, 3>& out)
{
    checkGrid(grid, rotation, numTones);
    const double share = activeShareRoot(punctured);
    const int chains = chainCount(cfg.NumTransmitAntennas);
    const int streams = checkedStreamCount(cfg.NumSpaceTimeStreams, "pre-HE precoding");
    const int n = grid.size(0);
    const int symbols = grid.size(1);

    coder::array<creal_T, 2> p;
    mappingMatrix(streams, p);
    coder::array<double, 1> data;
    coder::array<double, 1> pilots;
    heSubcarrierIndices(bandwidthMHz, fullBandRUSize(bandwidthMHz), data, pilots);

    // HE subcarrier h = 4 (r - n/2) of row r: 0 none, 1 data, 2 pilot.
    std::vector<int> kind(static_cast<std::size_t>(n), 0);
    auto rowOf = [n](double h) { return h / 4.0 + n / 2.0; };
    std::vector<double> occupied;
    for (int i = 0; i < data.size(0); ++i) occupied.push_back(data[i]);
    for (int i = 0; i < pilots.size(0); ++i) occupied.push_back(pilots[i]);
    std::sort(occupied.begin(), occupied.end());
    auto mark = [&](const coder::array<double, 1>& list, int value) {
        for (int i = 0; i < list.size(0); ++i) {
            const double r = rowOf(list[i]);
            if (r == std::floor(r) && r >= 0 && r < n) kind[static_cast<std::size_t>(r)] = value;
        }
    };
    mark(data, 1);
    mark(pilots, 2);

    coder::array<creal_T, 3> x;
    x.set_size(n, symbols, streams);
    for (int s = 0; s < streams; ++s) {
        const creal_T dataWeight = p.at(s, 0);
        const creal_T pilotWeight = p.at(0, 0);
        for (int c = 0; c < symbols; ++c) {
            for (int r = 0; r < n; ++r) {
                const int k = kind[static_cast<std::size_t>(r)];
                x.at(r, c, s) = k == 0 ? creal_T{0.0, 0.0} : multiply(grid.at(r, c), k == 1 ? dataWeight : pilotWeight);
            }
        }
    }
    coder::array<double, 1> shifts;
    b_getCyclicShiftVal(streams, bandwidthMHz, shifts);
    coder::array<creal_T, 3> shifted;
    b_cyclicShift(x, shifts, static_cast<double>(n), shifted);

    std::vector<int> rows;
    coder::array<double, 1> positions;
    for (int r = 0; r < n; ++r) {
        if (kind[static_cast<std::size_t>(r)] == 0) continue;
        if (rotation[r].re == 0.0 && rotation[r].im == 0.0) continue;
        rows.push_back(r);
    }
    positions.set_size(static_cast<int>(rows.size()));
    coder::array<creal_T, 3> z;
    z.set_size(static_cast<int>(rows.size()), symbols, streams);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double h = 4.0 * (rows[i] - n / 2);
        positions[static_cast<int>(i)] =
            static_cast<double>(std::lower_bound(occupied.begin(), occupied.end(), h) - occupied.begin() + 1);
        for (int s = 0; s < streams; ++s) {
            for (int c = 0; c < symbols; ++c) z.at(static_cast<int>(i), c, s) = shifted.at(rows[i], c, s);
        }
    }
    coder::array<creal_T, 3> mapped;
    b_spatialMap(z, cfg.SpatialMapping, chains, cfg.SpatialMappingMatrix, positions, mapped);
    out.set_size(n, symbols, chains);
    for (auto& v : out) v = creal_T{0.0, 0.0};
    for (int a = 0; a < chains; ++a) {
        for (int c = 0; c < symbols; ++c) {
            for (std::size_t i = 0; i < rows.size(); ++i) out.at(rows[i], c, a) = mapped.at(static_cast<int>(i), c, a);
        }
    }
    return static_cast<double>(n) / std::sqrt(numTones * streams) / share;
}

void asGrid(const coder::array<creal_T, 1>& symbol, coder::array<creal_T, 2>& grid)
{
    grid.set_size(symbol.size(0), 1);
    for (int r = 0; r < symbol.size(0); ++r) grid[r] = symbol[r];
}

}  // namespace

double hePreHEGridMap(const coder::array<creal_T, 2>& grid, double numTones, const wlanHEMUConfig& cfg,
                      coder::array<creal_T, 3>& out)
{
    coder::array<creal_T, 1> rotation;
    coder::array<bool, 2> punctured;
    e_hePreHECarrierRotations(cfg, rotation, punctured);
    return legacyMap(grid, numTones, rotation, punctured, cbwStr2Num(cfg.ChannelBandwidth), cfg.NumTransmitAntennas,
                     cfg.PreHECyclicShifts, out);
}

double hePreHEGridMap(const coder::array<creal_T, 2>& grid, double numTones, const wlanHESUConfig& cfg,
                      coder::array<creal_T, 3>& out)
{
    coder::array<creal_T, 1> rotation;
    coder::array<bool, 2> punctured;
    d_hePreHECarrierRotations(cfg, rotation, punctured);
    const double bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    if (cfg.PreHESpatialMapping) return precodedMap(grid, numTones, rotation, punctured, bandwidth, cfg, out);
    return legacyMap(grid, numTones, rotation, punctured, bandwidth, cfg.NumTransmitAntennas, cfg.PreHECyclicShifts,
                     out);
}

double hePreHEFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanHEMUConfig& cfg,
                       coder::array<creal_T, 3>& out)
{
    coder::array<creal_T, 2> grid;
    asGrid(symbol, grid);
    return hePreHEGridMap(grid, numTones, cfg, out);
}

double hePreHEFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanHESUConfig& cfg,
                       coder::array<creal_T, 3>& out)
{
    coder::array<creal_T, 2> grid;
    asGrid(symbol, grid);
    return hePreHEGridMap(grid, numTones, cfg, out);
}

}  // namespace ZD::wlan::internal
