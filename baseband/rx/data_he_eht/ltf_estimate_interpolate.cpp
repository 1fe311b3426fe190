#include "baseband/rx/data_he_eht/ltf_estimate_interpolate.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/dsp/interp1.h"
#include "baseband/dsp/unwrap.h"

namespace ZD::wlan::internal {

namespace {

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::invalid_argument("LTF interpolation: " + reason);
}

bool sameBits(const std::vector<double>& kept, const coder::array<double, 1>& v)
{
    return kept.size() == static_cast<std::size_t>(v.numel()) &&
           (kept.empty() || std::memcmp(kept.data(), v.data(), kept.size() * sizeof(double)) == 0);
}

bool sameKey(const LtfInterpolationWork::KnownKey& k, int rows, double fftLength, double spacing,
             const coder::array<double, 1>& bins, const coder::array<double, 1>* selection)
{
    return k.valid && k.rows == rows && std::memcmp(&k.fftLength, &fftLength, sizeof fftLength) == 0 &&
           std::memcmp(&k.spacing, &spacing, sizeof spacing) == 0 && k.selected == (selection != nullptr) &&
           sameBits(k.bins, bins) && (selection == nullptr || sameBits(k.selection, *selection));
}

// rows of `estimate` -> tone positions (0-based) in `bins`.
void interpolate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                 const coder::array<double, 1>& bins, const coder::array<double, 1>* selection,
                 coder::array<creal32_T, 3>& out, LtfInterpolationWork& w)
{
    if (!(spacing >= 1.0) || spacing != std::floor(spacing)) refuse("spacing " + std::to_string(spacing));
    const int rows = estimate.size(0);
    const int streams = estimate.size(1);
    const int antennas = estimate.size(2);
    const int tones = bins.size(0);
    if (selection != nullptr && selection->size(0) != rows) {
        refuse(std::to_string(selection->size(0)) + " selected tones for " + std::to_string(rows) + " rows");
    }
    if (selection == nullptr && rows != tones) {
        refuse(std::to_string(rows) + " rows for " + std::to_string(tones) + " tones");
    }
    // Known rows: their bin on the grid 1, 1 + N, ... <= N_FFT; those found
    // last serve while the rows, bins and grid are the same.
    coder::array<int, 1>& knownRows = w.knownRows;
    coder::array<double, 2>& knownBins = w.knownBins;
    LtfInterpolationWork::KnownKey& key = w.knownKey;
    const bool kept = sameKey(key, rows, fftLength, spacing, bins, selection);
    int known = kept ? knownBins.numel() : 0;
    if (!kept) {
        key.valid = false;
        knownRows.set_size(rows);
        knownBins.set_size(1, rows);
    }
    for (int j = 0; !kept && j < rows; ++j) {
        int position = j;
        if (selection != nullptr) {
            const double p = (*selection)[j];
            if (!(p >= 1.0 && p <= tones) || p != std::floor(p)) refuse("selected position " + std::to_string(p));
            position = static_cast<int>(p) - 1;
        }
        const double bin = bins[position];
        if (bin >= 1.0 && bin <= fftLength && std::fmod(bin - 1.0, spacing) == 0.0) {
            knownRows[known] = j;
            knownBins[known] = bin;
            ++known;
        }
    }
    if (known < 2) refuse(std::to_string(known) + " known tones");
    knownBins.set_size(1, known);
    if (!kept) {
        key.rows = rows;
        key.fftLength = fftLength;
        key.spacing = spacing;
        key.selected = selection != nullptr;
        key.bins.assign(bins.data(), bins.data() + bins.numel());
        if (selection != nullptr) key.selection.assign(selection->data(), selection->data() + selection->numel());
        key.valid = true;
    }
    coder::array<float, 4>& polar = w.polar;
    polar.set_size(known, streams, antennas, 2);
    const long long plane = static_cast<long long>(known) * streams * antennas;
    for (int r = 0; r < antennas; ++r) {
        for (int s = 0; s < streams; ++s) {
            for (int k = 0; k < known; ++k) {
                const creal32_T v = estimate[knownRows[k] + rows * (s + streams * r)];
                const long long at = k + static_cast<long long>(known) * (s + streams * r);
                polar[at] = std::hypot(v.re, v.im);
                polar[plane + at] = std::atan2(v.im, v.re);
            }
        }
    }
    // Unwrap every phase run along the tones.
    coder::array<float, 1>& run = w.run;
    run.set_size(known);
    for (long long c = 0; c < static_cast<long long>(streams) * antennas; ++c) {
        float* phase = polar.data() + plane + c * known;
        for (int k = 0; k < known; ++k) run[k] = phase[k];
        unwrap(run);
        for (int k = 0; k < known; ++k) phase[k] = run[k];
    }
    coder::array<float, 4>& at = w.at;
    interp1(knownBins, polar, bins, at);
    out.set_size(tones, streams, antennas);
    const long long outPlane = static_cast<long long>(tones) * streams * antennas;
    for (long long i = 0; i < outPlane; ++i) {
        const float rho = at[i];
        const float phi = at[outPlane + i];
        out[i] = {rho * std::cos(phi), rho * std::sin(phi)};
    }
}

void ruBins(double bandwidthMHz, double ruSize, double ruIndex, coder::array<double, 1>& bins)
{
    heRUSubcarrierIndices(bandwidthMHz, ruSize, ruIndex, bins);
    const double offset = bandwidthMHz * 256.0 / 20.0 / 2.0 + 1.0;
    for (double& b : bins) b += offset;
}

}  // namespace

void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                                  const coder::array<double, 1>& bins, const coder::array<double, 1>& selection,
                                  coder::array<creal32_T, 3>& out, LtfInterpolationWork& work)
{
    interpolate(estimate, fftLength, spacing, bins, &selection, out, work);
}

void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                                  const coder::array<double, 1>& bins, coder::array<creal32_T, 3>& out,
                                  LtfInterpolationWork& work)
{
    interpolate(estimate, fftLength, spacing, bins, nullptr, out, work);
}

void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                                  const coder::array<double, 1>& bins, const coder::array<double, 1>& selection,
                                  coder::array<creal32_T, 3>& out)
{
    LtfInterpolationWork work;
    interpolate(estimate, fftLength, spacing, bins, &selection, out, work);
}

void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                                  const coder::array<double, 1>& bins, coder::array<creal32_T, 3>& out)
{
    LtfInterpolationWork work;
    interpolate(estimate, fftLength, spacing, bins, nullptr, out, work);
}

void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double bandwidthMHz, double spacing,
                                  double ruSize, double ruIndex, const coder::array<double, 1>& selection,
                                  coder::array<creal32_T, 3>& out)
{
    coder::array<double, 1> bins;
    ruBins(bandwidthMHz, ruSize, ruIndex, bins);
    LtfInterpolationWork work;
    interpolate(estimate, bandwidthMHz * 256.0 / 20.0, spacing, bins, &selection, out, work);
}

void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double bandwidthMHz, double spacing,
                                  double ruSize, double ruIndex, coder::array<creal32_T, 3>& out)
{
    coder::array<double, 1> bins;
    ruBins(bandwidthMHz, ruSize, ruIndex, bins);
    LtfInterpolationWork work;
    interpolate(estimate, bandwidthMHz * 256.0 / 20.0, spacing, bins, nullptr, out, work);
}

}  // namespace ZD::wlan::internal
