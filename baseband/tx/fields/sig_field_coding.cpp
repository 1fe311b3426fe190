#include "baseband/tx/fields/sig_field_coding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/fec/bcc/bcc_trellis.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields/cyclic_shift.h"

namespace ZD::wlan::internal {

namespace {

constexpr double kPilots[4] = {1.0, 1.0, 1.0, -1.0};

std::uint64_t truncatedBits(double value)
{
    if (!std::isfinite(value)) return 0;
    const double t = std::trunc(value);
    if (t >= 18446744073709551616.0 || t <= -9223372036854775808.0) return 0;
    if (t >= 0.0) return static_cast<std::uint64_t>(t);
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(t));
}

}  // namespace

void putBits(std::span<signed char> bits, int first, double value, int width)
{
    const std::uint64_t v = truncatedBits(value);
    for (int i = 0; i < width; ++i) bits[static_cast<std::size_t>(first + i)] = static_cast<signed char>((v >> i) & 1U);
}

void encodeSigBits(std::span<const signed char> info, std::span<signed char> interleaved)
{
    constexpr std::size_t kMaxCoded = 2 * kSigBitsPerSymbol;  // two SIG symbols
    if (2 * info.size() > kMaxCoded || interleaved.size() != 2 * info.size() ||
        interleaved.size() % kSigBitsPerSymbol != 0) {
        throw std::logic_error("SIG coding: " + std::to_string(info.size()) + " information bits into " +
                               std::to_string(interleaved.size()) + " coded bits");
    }
    signed char coded[kMaxCoded];
    int state = 0;
    for (std::size_t k = 0; k < info.size(); ++k) {
        const int b = info[k] != 0 ? 1 : 0;
        const int symbol = bccTrellis[static_cast<std::size_t>(64 * b + state)];
        coded[2 * k] = static_cast<signed char>(symbol >> 1);
        coded[2 * k + 1] = static_cast<signed char>(symbol & 1);
        state = bccTrellis[static_cast<std::size_t>(128 + 64 * b + state)];
    }
    for (std::size_t block = 0; block * kSigBitsPerSymbol < interleaved.size(); ++block) {
        for (int i = 0; i < kSigBitsPerSymbol; ++i) {
            interleaved[block * kSigBitsPerSymbol + static_cast<std::size_t>(i)] =
                coded[block * kSigBitsPerSymbol +
                      static_cast<std::size_t>(sigInterleaveMap[static_cast<std::size_t>(i)])];
        }
    }
}

namespace {

void workOut(const coder::array<char, 2>& bandwidth, LegacySigGeometry& g)
{
    g.fftLength = vhtOFDMInfo(bandwidth, g.active, g.bins, g.binsCopy, g.dataPositions, g.pilotPositions, g.sampleRate,
                              g.cpLength, g.numSubchannels, g.numTones);
}

constexpr std::array<std::string_view, 4> kKnownBandwidths = {"CBW20", "CBW40", "CBW80", "CBW160"};

// The plans of the known texts, built once.
const std::array<LegacySigGeometry, 4>& knownGeometries()
{
    static const std::array<LegacySigGeometry, 4> known = [] {
        std::array<LegacySigGeometry, 4> g;
        for (std::size_t i = 0; i < kKnownBandwidths.size(); ++i) workOut(config::makeText(kKnownBandwidths[i]), g[i]);
        return g;
    }();
    return known;
}

}  // namespace

const LegacySigGeometry& legacySigGeometry(const coder::array<char, 2>& bandwidth, LegacySigGeometry& own)
{
    const std::string_view text = config::view(bandwidth);
    for (std::size_t i = 0; i < kKnownBandwidths.size(); ++i) {
        if (text == kKnownBandwidths[i]) return knownGeometries()[i];
    }
    workOut(bandwidth, own);
    return own;
}

const LegacySigGeometry& legacySigGeometry(const char bandwidth[5], LegacySigGeometry& own)
{
    const std::string_view text(bandwidth, 5);
    for (std::size_t i = 0; i < kKnownBandwidths.size(); ++i) {
        if (text == kKnownBandwidths[i]) return knownGeometries()[i];
    }
    own.fftLength = vhtOFDMInfo(bandwidth, own.active, own.bins, own.binsCopy, own.dataPositions, own.pilotPositions,
                                own.sampleRate, own.cpLength, own.numSubchannels, own.numTones);
    return own;
}

void placeSigSymbol(const LegacySigGeometry& g, std::span<const creal_T> values, creal_T* column)
{
    const int n = static_cast<int>(g.fftLength);
    for (int r = 0; r < n; ++r) column[r] = {0.0, 0.0};
    auto row = [&](double position) { return static_cast<int>(g.bins[static_cast<int>(position) - 1]) - 1; };
    for (int i = 0; i < g.dataPositions.size(0); ++i) {
        column[row(g.dataPositions[i])] = values[static_cast<std::size_t>(i % kSigBitsPerSymbol)];
    }
    for (int i = 0; i < g.pilotPositions.size(0); ++i) column[row(g.pilotPositions[i])] = {kPilots[i % 4], 0.0};
}

void modulateTwoSymbolSig(coder::internal::fft::fftw::FftPlanState& plans, const LegacySigGeometry& g,
                          std::span<const creal_T> values, int chains, const coder::array<double, 1>& shifts,
                          SigFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    const int n = static_cast<int>(g.fftLength);
    coder::array<creal_T, 1>& rotation = scratch.rotation;
    vhtCarrierRotations(g.numSubchannels, rotation);
    coder::array<creal_T, 3>& grid = scratch.grid;
    grid.set_size(n, 2, chains);
    creal_T* first = grid.data();
    placeSigSymbol(g, values.subspan(0, kSigBitsPerSymbol), first);
    placeSigSymbol(g, values.subspan(kSigBitsPerSymbol, kSigBitsPerSymbol), first + n);
    for (int r = 0; r < 2 * n; ++r) {
        const creal_T x = first[r];
        const creal_T f = rotation[r % n];
        first[r] = {x.re * f.re - x.im * f.im, x.re * f.im + x.im * f.re};
    }
    for (int p = 1; p < chains; ++p) {
        for (int r = 0; r < 2 * n; ++r) first[static_cast<long long>(p) * 2 * n + r] = first[r];
    }
    coder::array<creal_T, 3>& shifted = scratch.shifted;
    c_cyclicShift(grid, shifts, g.fftLength, shifted);
    c_wlanOFDMModulate(plans, shifted, g.cpLength, y);
    scaleField(y, g.fftLength, g.numTones * chains);
}

void twoSymbolSigField(coder::internal::fft::fftw::FftPlanState& plans, std::span<signed char> bits,
                       bool firstQuadrature, const LegacySigGeometry& g, int chains,
                       const coder::array<double, 1>& shifts, SigFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    constexpr int kCovered = 34;
    constexpr double kCosHalfPi = 6.123233995736766e-17;  // the real part of exp(j pi / 2)
    coder::array<signed char, 1>& covered = scratch.covered;
    covered.set_size(kCovered);
    for (int i = 0; i < kCovered; ++i) covered[i] = bits[static_cast<std::size_t>(i)];
    wlanCRCGenerate(covered, bits.data() + kCovered);

    signed char interleaved[2 * kSigBitsPerSymbol];
    encodeSigBits(bits, interleaved);
    creal_T values[2 * kSigBitsPerSymbol];
    for (std::size_t i = 0; i < 2 * bits.size(); ++i) {
        const double b = 2.0 * interleaved[i] - 1.0;
        const bool quadrature = firstQuadrature || i >= static_cast<std::size_t>(kSigBitsPerSymbol);
        values[i] = quadrature ? creal_T{b * kCosHalfPi, b} : creal_T{b, 0.0};
    }
    modulateTwoSymbolSig(plans, g, values, chains, shifts, scratch, y);
}

void keptTwoSymbolSigField(KeptSigField& kept, coder::internal::fft::fftw::FftPlanState& plans,
                           std::span<const signed char, KeptSigField::kInfoBits> info, bool firstQuadrature,
                           const LegacySigGeometry& g, std::string_view bandwidth, int chains,
                           const coder::array<double, 1>& shifts, SigFieldScratch& scratch,
                           coder::array<creal_T, 2>& y)
{
    if (kept.matches(info, bandwidth, chains, shifts)) {
        y = kept.field();
        return;
    }
    std::array<signed char, KeptSigField::kInfoBits> bits;  // the field writes its CRC and tail into them
    std::copy(info.begin(), info.end(), bits.begin());
    twoSymbolSigField(plans, bits, firstQuadrature, g, chains, shifts, scratch, y);
    kept.keep(info, bandwidth, chains, shifts, y);
}

void scaleField(coder::array<creal_T, 2>& y, double numerator, double radicand)
{
    const double root = std::sqrt(radicand);
    for (int i = 0; i < y.numel(); ++i) {
        y[i].re = y[i].re * numerator / root;
        y[i].im = y[i].im * numerator / root;
    }
}

int transmitChains(double numTransmitAntennas)
{
    if (!(numTransmitAntennas >= 1.0) || !(numTransmitAntennas <= std::numeric_limits<int>::max())) {
        throw std::invalid_argument("transmit fields: " + std::to_string(numTransmitAntennas) + " transmit antennas");
    }
    return static_cast<int>(numTransmitAntennas);
}

}  // namespace ZD::wlan::internal
