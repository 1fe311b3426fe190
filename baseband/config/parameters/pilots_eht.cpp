#include "baseband/config/parameters/pilots_eht.h"

#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/training_sequences.h"

#include <cmath>
#include <span>

namespace ZD::wlan::internal {

namespace {

double cyclic(std::span<const double> pattern, double position)
{
    const double m = static_cast<double>(pattern.size());
    double r = std::fmod(position, m);
    if (r < 0.0) r += m;
    return pattern[static_cast<std::size_t>(r)];
}

// Rows k = 0 .. size-1 of the pattern from row `first` of `rows` on: the pattern
// read cyclically from each symbol's index plus k.
int putPattern(std::span<const double> pattern, const coder::array<double, 2>& symbols, coder::array<double, 2>& rows,
               int first)
{
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        for (int j = 0; j < symbols.numel(); ++j) {
            rows.at(first + static_cast<int>(k), j) = cyclic(pattern, symbols[j] + static_cast<double>(k));
        }
    }
    return first + static_cast<int>(pattern.size());
}

constexpr double kP2[] = {1, -1};
constexpr double kP4[] = {1, 1, 1, -1};
constexpr double kP6[] = {1, 1, 1, -1, -1, 1};
constexpr double kP8[] = {1, 1, 1, -1, -1, 1, 1, 1};

// The pattern of an RU (or multiple-RU part) of this size, empty for the
// sizes built from the 484-tone sequence.
std::span<const double> patternOf(double size)
{
    if (size == 26.0) return kP2;
    if (size == 52.0 || size == 106.0) return kP4;
    if (size == 242.0) return kP8;
    return {};
}

// Copies of the 16 rows of the 484-tone sequence an RU of this size takes.
int copiesOf484(double size) { return (size == 484.0 || size == 996.0) ? 1 : (size == 3984.0 ? 4 : 2); }

}  // namespace

void ehtPilots(const coder::array<double, 2>& ruSizes, double numPages, const coder::array<double, 2>& symbolIndices,
               double polarityOffset, coder::array<double, 3>& pilots)
{
    PilotPatternWork work;
    ehtPilots(ruSizes, numPages, symbolIndices, polarityOffset, pilots, work);
}

void ehtPilots(const coder::array<double, 2>& ruSizes, double numPages, const coder::array<double, 2>& symbolIndices,
               double polarityOffset, coder::array<double, 3>& pilots, PilotPatternWork& work)
{
    if (ruSizes.numel() == 0) {
        const int pages = numPages > 0.0 && std::isfinite(numPages) ? static_cast<int>(numPages) : 0;
        pilots.set_size(0, 0, pages);
        return;
    }
    const int n = symbolIndices.numel();
    double total = 0.0;
    for (double s : ruSizes) total += s;
    const bool mru = total == 78.0 || total == 132.0;
    int count = 0;
    if (mru) {
        count = 6;
    } else {
        for (double entry : ruSizes) {
            const double size = std::trunc(entry);
            const std::span<const double> p = patternOf(size);
            count += p.empty() ? 16 * copiesOf484(size) : static_cast<int>(p.size());
        }
    }
    coder::array<double, 2>& pattern = work.pattern;
    pattern.set_size(count, n);
    if (mru) {
        putPattern(kP6, symbolIndices, pattern, 0);
    } else {
        // The 484-tone rows, built once per call.
        coder::array<double, 2>& block = work.block;
        bool blockBuilt = false;
        int row = 0;
        for (double entry : ruSizes) {
            const double size = std::trunc(entry);
            const std::span<const double> p = patternOf(size);
            if (!p.empty()) {
                row = putPattern(p, symbolIndices, pattern, row);
                continue;
            }
            if (!blockBuilt) {
                ru484Seq(symbolIndices, block);
                blockBuilt = true;
            }
            for (int c = 0; c < copiesOf484(size); ++c) {
                for (int k = 0; k < 16; ++k, ++row) {
                    for (int j = 0; j < n; ++j) pattern.at(row, j) = block.at(k, j);
                }
            }
        }
    }
    coder::array<signed char, 1>& polarity = work.polarity;
    polarity.set_size(n);
    for (int j = 0; j < n; ++j) polarity[j] = static_cast<signed char>(pilotPolarity(polarityOffset + symbolIndices[j]));
    binary_expand_op_37(pilots, polarity, pattern, numPages, work.page);
}

void ehtPreEHTCarrierRotations(const EHTMUConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured)
{
    const double bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    int subchannels = 16;
    if (bandwidth != 320.0) {
        subchannels = static_cast<int>(vhtCarrierRotations(cfg.ChannelBandwidth, rotation));
    } else {
        rotation.set_size(1024);
        for (int i = 0; i < 1024; ++i) rotation[i] = creal_T{cfg.PreEHTCarrierRotation[i / 64], 0.0};
    }
    punctured = cfg.PuncturedSubchannels;
    if (bandwidth == 320.0 && !cfg.IsOFDMA) {
        const int l = cfg.PuncturedSubchannels.numel();
        punctured.set_size(1, 2 * l);
        for (int i = 0; i < l; ++i) punctured[2 * i] = punctured[2 * i + 1] = cfg.PuncturedSubchannels[i];
    }
    for (int p = 0; p < punctured.numel() && p < subchannels; ++p) {
        if (!punctured[p]) continue;
        for (int i = 64 * p; i < 64 * p + 64 && i < rotation.numel(); ++i) rotation[i] = creal_T{0.0, 0.0};
    }
}

void ehtPreEHTCarrierRotations(const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured)
{
    ehtPreEHTCarrierRotations(static_cast<const EHTMUConfig&>(cfg), rotation, punctured);
}

void b_ehtPreEHTCarrierRotations(const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 1>& rotation,
                                 coder::array<bool, 2>& punctured)
{
    ehtPreEHTCarrierRotations(static_cast<const EHTMUConfig&>(cfg), rotation, punctured);
}

void ehtLTFSequence(double bandwidthMHz, double ltfType, coder::array<double, 1>& sequence,
                    coder::array<double, 1>& subcarriers)
{
    if (bandwidthMHz != 320.0) {
        heLTFSequence(bandwidthMHz, ltfType, sequence, subcarriers);
        return;
    }
    if (std::trunc(ltfType) != 1.0) {
        sequence.set_size(0);
        subcarriers.set_size(0);
        return;
    }
    // The 80 MHz 1x sequence on the four 80 MHz blocks with signs +, +, -, -.
    coder::array<double, 1> block, blockIndices;
    heLTFSequence(80.0, 1.0, block, blockIndices);
    constexpr int kCentres[4] = {-1536, -512, 512, 1536};
    constexpr double kSigns[4] = {1, 1, -1, -1};
    sequence.set_size(4073);
    subcarriers.set_size(4073);
    for (int i = 0; i < 4073; ++i) {
        subcarriers[i] = i - 2036;
        sequence[i] = 0.0;
    }
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < block.numel(); ++i) {
            const int position = kCentres[b] + static_cast<int>(blockIndices[i]) + 2036;
            if (position >= 0 && position < 4073) sequence[position] = kSigns[b] * block[i];
        }
    }
}

}  // namespace ZD::wlan::internal
