/*
 * Turns one packet's stored precoding inputs into a steering matrix. init copies every input into
 * the object, isActivated tells whether at least one source is usable, and produceSteeringMatrix
 * then tries the sources in a fixed order and hands the first usable one to its own static
 * builder. The builders work only on their arguments and write subcarriers x streams x antennas
 * into out. The distance and phased-array builders yield a single stream, while the CSI builder
 * yields the requested number.
 */
#include "baseband/tx/waveform/precoding_parameters.h"

#include "baseband/dsp/precoding_steering_vectors.h"
#include "baseband/numeric/array_functions.h"
#include "baseband/numeric/decompositions.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr double kSpeedOfLight = 299792458.0;

// An array counts as set only if every dimension is non-zero, so a 0 x 2 x 4 array is treated the
// same as one that was never filled.
template <typename T, int N>
bool hasNoEmptyDimension(const ZD::coder::array<T, N>& a)
{
    for (int d = 0; d < N; ++d) {
        if (a.size(d) == 0) return false;
    }
    return true;
}

// Every column of the scaled positions (its first `rows` coordinates).
void steerColumns(const ZD::coder::array<double, 2>& positions, int rows, double angle,
                  ZD::coder::array<creal_T, 1>& sv)
{
    const int n = positions.size(1);
    sv.set_size(n);
    if (n == 0) return;
    // The kernel takes a bare pointer and a row count, so the array's own memory can be passed
    // only when its row count equals `rows`. With more rows each column would start at the wrong
    // element, hence the packed copy below.
    if (positions.size(0) == rows) {
        ZD::steerVectorCore(positions.data(), rows, n, angle, sv.data());
        return;
    }
    // More rows than read: take the first `rows` of each column.
    ZD::coder::array<double, 2> head;
    head.set_size(rows, n);
    for (int c = 0; c < n; ++c) {
        for (int r = 0; r < rows; ++r) head.at(r, c) = positions.at(r, c);
    }
    ZD::steerVectorCore(head.data(), rows, n, angle, sv.data());
}

}  // namespace

// Stores the inputs without checking them against each other. Several sources may be set at once;
// which one counts is settled later by the order of tests in produceSteeringMatrix.
void PrecodingParameters::init(const ZD::coder::array<creal_T, 3>& steeringMatrix_, double txDistance_,
                               double numTxAntennas_, double subcarrierSpacing_,
                               const ZD::coder::array<double, 1>& subcarrierIndices_,
                               const ZD::coder::array<creal_T, 3>& csi_, double numStreams_,
                               const ZD::coder::array<double, 2>& antennaPositions_, double steeringAngle_,
                               double carrierFrequency_)
{
    steeringMatrix = steeringMatrix_;
    txDistance = txDistance_;
    numTxAntennas = numTxAntennas_;
    subcarrierSpacing = subcarrierSpacing_;
    subcarrierIndices = subcarrierIndices_;
    csi = csi_;
    numStreams = numStreams_;
    antennaPositions = antennaPositions_;
    steeringAngle = steeringAngle_;
    carrierFrequency = carrierFrequency_;
}

// Tests the same four sources as produceSteeringMatrix. The two must stay in step, because that
// method's final branch tests nothing and relies on this check to know that antenna positions
// exist.
bool PrecodingParameters::isActivated() const
{
    return hasNoEmptyDimension(steeringMatrix) || txDistance != 0.0 || hasNoEmptyDimension(csi) ||
           hasNoEmptyDimension(antennaPositions);
}

void PrecodingParameters::produceSteeringMatrix(ZD::coder::array<creal_T, 3>& out) const
{
    // An explicit matrix wins over everything else and is copied as it stands, without comparing
    // its size with the subcarrier or antenna counts.
    if (hasNoEmptyDimension(steeringMatrix)) {
        out = steeringMatrix;
    } else if (txDistance != 0.0) {
        computeSteeringMatrix2SimulateTxDistance(txDistance, subcarrierSpacing, subcarrierIndices, numTxAntennas,
                                                 out);
    } else if (hasNoEmptyDimension(csi)) {
        computeSteeringMatrixFromCSI(csi, numStreams, out);
    } else {
        computerSteeringMatrixForPhasedArray(antennaPositions, steeringAngle, carrierFrequency, subcarrierSpacing,
                                             subcarrierIndices, out);
    }
}

// Models a propagation delay as a phase that grows linearly with the subcarrier index. A distance
// of 299.792458 m is a delay of 1e-6 s; with a spacing of 312500 Hz, t becomes 0.3125 turns per
// index, so index 2 gets 0.625 turns, about 3.93 rad.
void PrecodingParameters::computeSteeringMatrix2SimulateTxDistance(double distance, double spacing,
                                                                   const ZD::coder::array<double, 1>& indices,
                                                                   double numAntennas,
                                                                   ZD::coder::array<creal_T, 3>& out)
{
    double t = distance / kSpeedOfLight;
    t *= spacing;
    const int n = indices.numel();
    // The fraction is cut off, so 2.9 gives 2 pages. Counts below 1, NaN and infinity give 0 pages
    // and so an empty result; testing first keeps the cast within defined behaviour.
    const int pages = numAntennas >= 1.0 && std::isfinite(numAntennas) ? static_cast<int>(numAntennas) : 0;
    out.set_size(n, 1, pages);
    for (int k = 0; k < n; ++k) {
        const double phi = t * indices[k] * 2.0 * 3.141592653589793;
        const creal_T v{std::cos(phi), std::sin(phi)};
        // The delay is common to the whole array, so every antenna page receives the same value.
        for (int a = 0; a < pages; ++a) out.at(k, 0, a) = v;
    }
}

// Decomposes each subcarrier's channel separately and uses the first `streams` columns of V as its
// steering vectors, one per stream.
void PrecodingParameters::computeSteeringMatrixFromCSI(const ZD::coder::array<creal_T, 3>& csi,
                                                       double numStreams, ZD::coder::array<creal_T, 3>& out)
{
    const int subcarriers = csi.size(0);
    const int tx = csi.size(1);
    const int rx = csi.size(2);
    // NaN fails the comparison and becomes 0. The cap keeps the cast in range, so a huge or
    // infinite request ends up in the refusal below.
    const int streams = numStreams >= 1.0 ? static_cast<int>(std::min(numStreams, 2147483647.0)) : 0;
    // V of each subcarrier has min(tx, rx) columns: only those can be steered.
    const int vectors = std::min(tx, rx);
    // Checked before out is resized, so a refused request leaves out as it was.
    if (streams > vectors) {
        throw std::invalid_argument("precoding: " + std::to_string(streams) + " streams from CSI of " +
                                    std::to_string(tx) + " transmit and " + std::to_string(rx) +
                                    " receive antennas, which gives at most " + std::to_string(vectors));
    }
    out.set_size(subcarriers, streams, tx);
    ZD::coder::array<creal_T, 2> h;
    ZD::coder::array<creal_T, 2> u;
    ZD::coder::array<double, 2> s;
    ZD::coder::array<creal_T, 2> v;
    h.set_size(rx, tx);
    for (int sc = 0; sc < subcarriers; ++sc) {
        // csi is indexed subcarrier, transmit, receive, while h needs receive antennas as rows.
        // Only then do the rows of V stand for transmit antennas, as the copy into out expects.
        for (int b = 0; b < tx; ++b) {
            for (int c = 0; c < rx; ++c) h.at(c, b) = csi.at(sc, b, c);
        }
        ZD::svd(h, u, s, v);
        for (int l = 0; l < streams; ++l) {
            for (int b = 0; b < tx; ++b) out.at(sc, l, b) = v.at(b, l);
        }
    }
}

// Scales the antenna positions by each subcarrier's inverse wavelength, so that one steering call
// covers all antenna and subcarrier pairs and the angle is applied to lengths counted in
// wavelengths.
void PrecodingParameters::computerSteeringMatrixForPhasedArray(const ZD::coder::array<double, 2>& positions,
                                                               double angle, double carrierFrequency,
                                                               double spacing,
                                                               const ZD::coder::array<double, 1>& indices,
                                                               ZD::coder::array<creal_T, 3>& out)
{
    const int n = indices.numel();
    ZD::coder::array<double, 2> waves;
    waves.set_size(1, n);
    for (int k = 0; k < n; ++k) {
        const double f = indices[k] * spacing + carrierFrequency;
        const double lambda = kSpeedOfLight / f;
        waves[k] = 1.0 / lambda;
    }
    ZD::coder::array<double, 2> scaled;
    // The Kronecker product puts all subcarriers of antenna 0 first, then those of antenna 1, and
    // so on. With 3 subcarriers, antenna 2 at subcarrier 1 is column 2 * 3 + 1 = 7, which is the a
    // * n + k used to read sv.
    ZD::kron(positions, waves, scaled);
    ZD::coder::array<creal_T, 1> sv;
    if (positions.size(0) == 1) {
        steervec1(scaled, angle, sv);
    } else if (positions.size(0) == 2) {
        steervec2(scaled, angle, sv);
    } else {
        // Taken for any other row count; with more than three rows steerColumns uses the first
        // three coordinates.
        steervec3(scaled, angle, sv);
    }
    const int antennas = positions.size(1);
    out.set_size(n, 1, antennas);
    for (int a = 0; a < antennas; ++a) {
        for (int k = 0; k < n; ++k) {
            const creal_T e = sv[a * n + k];
            // The conjugate of the steering vector is stored, which reverses the sign of each
            // antenna's phase.
            out.at(k, 0, a) = {e.re, -e.im};
        }
    }
}

void PrecodingParameters::steervec1(const ZD::coder::array<double, 2>& positions, double angle,
                                    ZD::coder::array<creal_T, 1>& sv)
{
    steerColumns(positions, 1, angle, sv);
}

void PrecodingParameters::steervec2(const ZD::coder::array<double, 2>& positions, double angle,
                                    ZD::coder::array<creal_T, 1>& sv)
{
    steerColumns(positions, 2, angle, sv);
}

void PrecodingParameters::steervec3(const ZD::coder::array<double, 2>& positions, double angle,
                                    ZD::coder::array<creal_T, 1>& sv)
{
    steerColumns(positions, 3, angle, sv);
}
