#include "baseband/tx/fields/ht_ltf.h"

#include <stdexcept>
#include <string>

#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields/sig_field_coding.h"
#include "baseband/tx/fields/stream_field.h"
#include "baseband/tx/waveform/spatial_map.h"

namespace ZD {

namespace {

creal_T multiply(creal_T a, creal_T b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// grid [N x symbols x streams]: on every occupied row k of symbol n and stream
// i the rotated sequence times P(firstRow + i, n).
void fillLTFSymbols(const coder::array<creal_T, 1>& rotated, const coder::array<double, 1>& bins,
                    const coder::array<creal_T, 2>& p, int symbols, int streams, coder::array<creal_T, 3>& grid)
{
    const int n = rotated.size(0);
    grid.set_size(n, symbols, streams);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = {0.0, 0.0};
    const int pRows = p.size(0);
    for (int i = 0; i < streams; ++i) {
        for (int s = 0; s < symbols; ++s) {
            const creal_T w = p[s * pRows + i];
            creal_T* column = grid.data() + (static_cast<long long>(i) * symbols + s) * n;
            for (int t = 0; t < bins.size(0); ++t) {
                const int row = static_cast<int>(bins[t]) - 1;
                column[row] = multiply(rotated[row], w);
            }
        }
    }
}

bool isCustom(const coder::array<char, 2>& mapping)
{
    return !config::equals(mapping, "Direct") && !config::equals(mapping, "Hadamard") &&
           !config::equals(mapping, "Fourier");
}

[[noreturn]] void missingStreams(int first, int count, int held)
{
    throw std::invalid_argument("HT-LTF: the spatial mapping matrix holds " + std::to_string(held) +
                                " streams, not streams " + std::to_string(first) + " to " +
                                std::to_string(first + count - 1));
}

// `count` rows from row `first` (1-based) of a streams x chains matrix held
// with a third dimension of 1.
void matrixRows(const coder::array<creal_T, 3>& m, int first, int count, coder::array<creal_T, 2>& out)
{
    const int rows = m.size(0);
    const int cols = m.size(1);
    if (first - 1 + count > rows) missingStreams(first, count, rows);
    out.set_size(count, cols);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < count; ++r) out[c * count + r] = m[c * rows + first - 1 + r];
    }
}

// `count` entries from entry `first` (1-based) of the second dimension of a
// per-subcarrier matrix.
void matrixStreams(const coder::array<creal_T, 3>& m, int first, int count, coder::array<creal_T, 3>& out)
{
    const int a = m.size(0);
    const int b = m.size(1);
    const int c = m.size(2);
    if (first - 1 + count > b) missingStreams(first, count, b);
    out.set_size(a, count, c);
    for (int k = 0; k < c; ++k) {
        for (int j = 0; j < count; ++j) {
            for (int i = 0; i < a; ++i) out[(k * count + j) * a + i] = m[(k * b + first - 1 + j) * a + i];
        }
    }
}

// Maps `count` streams from stream `first` of the configured matrix as the HT-LTF does: a
// per-subcarrier matrix by its stream entries, a streams x chains matrix by
// its rows, anything else whole. `sliceAlways` slices whatever the mapping text.
void mapHTStreams(coder::array<creal_T, 3>& grid, const wlanHTConfig& cfg, int first, int count, bool sliceAlways)
{
    const coder::array<creal_T, 3>& m = cfg.SpatialMappingMatrix;
    const bool slice = sliceAlways || isCustom(cfg.SpatialMapping);
    if (slice && m.size(2) != 1) {
        coder::array<creal_T, 3> part;
        matrixStreams(m, first, count, part);
        wlan::internal::b_spatialMap(grid, cfg.SpatialMapping, cfg.NumTransmitAntennas, part);
    } else if (slice && (sliceAlways || (m.size(0) > 1 && m.size(1) > 1))) {
        coder::array<creal_T, 2> part;
        matrixRows(m, first, count, part);
        const coder::array<creal_T, 3> streams = grid;
        wlan::internal::spatialMap(streams, cfg.SpatialMapping, cfg.NumTransmitAntennas, part, grid);
    } else {
        wlan::internal::b_spatialMap(grid, cfg.SpatialMapping, cfg.NumTransmitAntennas, m);
    }
}

}  // namespace

void wlanHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::requireHTBandwidth(config::view(cfg.ChannelBandwidth), "HT-LTF");
    const int streams = wlan::internal::streamCount(cfg.NumSpaceTimeStreams, 1, 4, "HT-LTF: space-time streams");
    const int chains = wlan::internal::transmitChains(cfg.NumTransmitAntennas);
    const int extension =
        wlan::internal::streamCount(cfg.effectiveExtensionStreams(), 0, 3, "HT-LTF: extension streams");

    coder::array<double, 1> active, bins, binsCopy, dataPositions, pilotPositions;
    double sampleRate = 0.0, cpLength = 0.0, subchannels = 0.0, tones = 0.0;
    const double n = wlan::internal::b_vhtOFDMInfo(cfg.ChannelBandwidth.data(), active, bins, binsCopy, dataPositions,
                                                   pilotPositions, sampleRate, cpLength, subchannels, tones);
    coder::array<double, 1> sequence;
    coder::array<creal_T, 2> p;
    double extensionLTFs = 0.0;
    const int dataLTFs = static_cast<int>(
        wlan::internal::vhtltfSequence(cfg.ChannelBandwidth.data(), streams, extension, sequence, p, extensionLTFs));
    coder::array<creal_T, 1> rotated;
    wlan::internal::rotateSubchannels(sequence, subchannels, rotated);

    coder::array<creal_T, 3> grid;
    fillLTFSymbols(rotated, bins, p, dataLTFs, streams, grid);
    wlan::internal::shiftStreams(grid, subchannels);
    mapHTStreams(grid, cfg, 1, streams, false);
    wlan::internal::requireMappedChains(grid, chains, "HT-LTF");
    coder::array<creal_T, 2> dataPart;
    wlan::internal::b_wlanOFDMModulate(plans, grid, cpLength, dataPart);
    wlan::internal::scaleField(dataPart, n, tones * streams);
    if (extension == 0) {
        y = dataPart;
        return;
    }

    fillLTFSymbols(rotated, bins, p, static_cast<int>(extensionLTFs), extension, grid);
    wlan::internal::shiftStreams(grid, subchannels);
    const coder::array<creal_T, 3>& m = cfg.SpatialMappingMatrix;
    const int held = m.size(2) == 1 ? m.size(0) : m.size(1);
    mapHTStreams(grid, cfg, streams + 1, held > streams ? held - streams : 0, true);
    wlan::internal::requireMappedChains(grid, chains, "HT-LTF extension");
    coder::array<creal_T, 2> extensionPart;
    wlan::internal::b_wlanOFDMModulate(plans, grid, cpLength, extensionPart);
    wlan::internal::scaleField(extensionPart, n, tones * extension);

    const int dataRows = dataPart.size(0);
    const int extensionRows = extensionPart.size(0);
    y.set_size(dataRows + extensionRows, chains);
    for (int c = 0; c < chains; ++c) {
        creal_T* out = y.data() + static_cast<long long>(c) * (dataRows + extensionRows);
        for (int r = 0; r < dataRows; ++r) out[r] = dataPart[c * dataRows + r];
        for (int r = 0; r < extensionRows; ++r) out[dataRows + r] = extensionPart[c * extensionRows + r];
    }
}

}  // namespace ZD
