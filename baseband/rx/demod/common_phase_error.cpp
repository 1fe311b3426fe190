/*
 * Estimates one phase per OFDM symbol from received and expected pilots and rotates symbols back
 * by such phases. The estimate functions first have the expected pilots built from channel and
 * reference, then correlate the received pilots with them and take the angle of the sum; the
 * correct functions multiply by exp(-j phase). The functions outside the namespace do related
 * steps apart: two return the raw complex correlation per symbol and antenna, one multiplies
 * symbols by ready phasors. Arrays are indexed column-major as (tone, symbol, antenna), and in
 * many places an extent of 1 is stretched to match the other operand.
 */
#include "baseband/rx/demod/common_phase_error.h"

#include <cmath>
#include <limits>
#include <utility>

#include "baseband/rx/demod/rx_pilots_estimate.h"

namespace ZD::wlan::internal {

namespace {

// Angle of a pilot correlation sum: +-pi/2 on the imaginary axis, 0 at the
// origin, NaN for a NaN part.
float angleOf(float im, float re)
{
    // Has to come first: with re == 0 and im NaN, both comparisons below would be false and the
    // result 0 instead of NaN.
    if (std::isnan(im) || std::isnan(re)) return std::numeric_limits<float>::quiet_NaN();
    // Two infinite parts count as equal in size, so only their signs matter: im = -inf, re = +inf
    // gives atan2(-1, 1) = -pi/4.
    if (std::isinf(im) && std::isinf(re)) return std::atan2(im > 0 ? 1.0F : -1.0F, re > 0 ? 1.0F : -1.0F);
    // Ignores the sign of a zero re: atan2(0, -0.0) would return pi, while a sum without any
    // energy gives phase 0 here.
    if (re == 0.0F) return im > 0.0F ? 1.5707964F : (im < 0.0F ? -1.5707964F : 0.0F);
    return std::atan2(im, re);
}

// phases[n] = angle of sum over pilots and antennas of Y conj(E); a single
// symbol or pilot row of either side serves the other's extent.
void estimateFrom(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& expected, int symbols,
                  float* phases)
{
    const int yRows = pilots.size(0), ySym = pilots.size(1), yAnt = pilots.size(2);
    const int eRows = expected.size(0), eSym = expected.size(1), eAnt = expected.size(2);
    // The expected side sets the extent unless it is 1. Any other extent of the received side must
    // then match or be 1, as nothing here checks the index.
    const int rows = eRows != 1 ? eRows : yRows;
    const int antennas = eAnt != 1 ? eAnt : yAnt;
    for (int n = 0; n < symbols; ++n) {
        float tr = 0.0F, ti = 0.0F;
        for (int r = 0; r < antennas; ++r) {
            float sr = 0.0F, si = 0.0F;
            for (int k = 0; k < rows; ++k) {
                const creal32_T y = pilots[(yRows == 1 ? 0 : k) + yRows * ((ySym == 1 ? 0 : n) + ySym * (yAnt == 1 ? 0 : r))];
                const creal32_T e =
                    expected[(eRows == 1 ? 0 : k) + eRows * ((eSym == 1 ? 0 : n) + eSym * (eAnt == 1 ? 0 : r))];
                // Real and imaginary part of y conj(e). For y = j and e = 1 they are 0 and 1, so
                // the angle is +pi/2, the rotation of y against e.
                sr += y.re * e.re + y.im * e.im;
                si += y.im * e.re - y.re * e.im;
            }
            // Antennas are joined as complex sums before the angle is taken, so stronger ones
            // weigh more and no averaging of wrapped angles is needed.
            tr += sr;
            ti += si;
        }
        phases[n] = angleOf(ti, tr);
    }
}

// One phase per symbol of the wider side.
void arrayPhases(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& expected,
                 coder::array<float, 2>& phases)
{
    const int symbols = expected.size(1) != 1 ? expected.size(1) : pilots.size(1);
    // Sized before data() is taken, since estimateFrom writes through the bare pointer.
    phases.set_size(1, symbols);
    estimateFrom(pilots, expected, symbols, phases.data());
}

// out(k, n, r) = exp(-j phase(n)) X(k, n', r) for `count` phases; n' = n
// unless X has one symbol.
void correct(const coder::array<creal32_T, 3>& symbols, const float* phases, int count, int outSymbols,
             coder::array<creal32_T, 3>& out)
{
    const int tones = symbols.size(0), nsym = symbols.size(1), nr = symbols.size(2);
    // Resized before symbols is read, so out must be a separate array whenever the symbol count
    // changes.
    out.set_size(tones, outSymbols, nr);
    for (int s = 0; s < outSymbols; ++s) {
        const float phi = phases[count == 1 ? 0 : s];
        // The conjugate rotation undoes the estimated one: phase pi/2 gives c = -j, which turns a
        // received j back into 1.
        creal32_T c{std::cos(-phi), std::sin(-phi)};
        if (!std::isfinite(phi)) c = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
        const int from = nsym == 1 ? 0 : s;
        for (int r = 0; r < nr; ++r) {
            for (int k = 0; k < tones; ++k) {
                const creal32_T v = symbols[k + tones * (from + nsym * r)];
                out[k + tones * (s + outSymbols * r)] = {c.re * v.re - c.im * v.im, c.re * v.im + c.im * v.re};
            }
        }
    }
}

}  // namespace

void c_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases)
{
    coder::array<creal32_T, 3> expected;
    c_commonPhaseErrorEstimate(pilots, channel, reference, phases, expected);
}

void c_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases,
                                coder::array<creal32_T, 3>& expected)
{
    // Must run before arrayPhases, which takes the number of phases from the symbol extent of
    // expected. The caller gets expected back as a second result.
    rxPilotsEstimate(channel, reference, expected);
    arrayPhases(pilots, expected, phases);
}

void c_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, float phases[2])
{
    coder::array<creal32_T, 3> expected;
    rxPilotsEstimate(channel, reference, expected);
    // Always writes two phases, so each side needs either one symbol, used for both, or at least
    // two.
    estimateFrom(pilots, expected, 2, phases);
}

void d_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases)
{
    coder::array<creal32_T, 3> expected;
    d_commonPhaseErrorEstimate(pilots, channel, reference, phases, expected);
}

// Differs from the c_ variant only in the routine that builds the expected pilots.
void d_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases,
                                coder::array<creal32_T, 3>& expected)
{
    b_rxPilotsEstimate(channel, reference, expected);
    arrayPhases(pilots, expected, phases);
}

void commonPhaseErrorCorrect(const coder::array<creal32_T, 3>& symbols, const coder::array<float, 2>& phases,
                             coder::array<creal32_T, 3>& out)
{
    const int count = phases.numel();
    // One phase is spread over all symbols, and one symbol over all phases: 1 phase with 4
    // symbols, or 4 phases with 1 symbol, both give 4 output symbols.
    const int outSymbols = count == symbols.size(1) ? count : (count == 1 ? symbols.size(1) : count);
    correct(symbols, phases.data(), count, outSymbols, out);
}

void commonPhaseErrorCorrect(const coder::array<creal32_T, 3>& symbols, const float phases[2],
                             coder::array<creal32_T, 3>& out)
{
    correct(symbols, phases, 2, 2, out);
}

}  // namespace ZD::wlan::internal

namespace {

// Sums X conj(E) over the pilot rows picked by idx, keeping symbols and antennas apart and leaving
// the result complex. With perSymbol each symbol n meets column n of expected; without it, or when
// expected has one symbol, column 0 serves all of them.
void correlate(coder::array<creal32_T, 3>& out, const coder::array<creal32_T, 3>& symbols,
               const coder::array<double, 1>& idx, const coder::array<creal32_T, 3>& expected, bool perSymbol)
{
    const int eRows = expected.size(0), eSym = expected.size(1), eAnt = expected.size(2);
    const int xRows = symbols.size(0), xSym = symbols.size(1), xAnt = symbols.size(2);
    const int pilots = eRows != 1 ? eRows : idx.numel();
    const int symbolsOut = perSymbol && eSym != 1 ? eSym : xSym;
    const int antennas = eAnt != 1 ? eAnt : xAnt;
    out.set_size(1, symbolsOut, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int n = 0; n < symbolsOut; ++n) {
            float sr = 0.0F, si = 0.0F;
            for (int k = 0; k < pilots; ++k) {
                // Indices are one-based doubles, so index 1 is row 0. They must lie within 1 to
                // xRows; a single index is reused for every pilot.
                const int row = static_cast<int>(idx[idx.numel() == 1 ? 0 : k]) - 1;
                const creal32_T x = symbols[row + xRows * ((xSym == 1 ? 0 : n) + xSym * (xAnt == 1 ? 0 : r))];
                const int en = perSymbol && eSym != 1 ? n : 0;
                const creal32_T e = expected[(eRows == 1 ? 0 : k) + eRows * (en + eSym * (eAnt == 1 ? 0 : r))];
                sr += x.re * e.re + x.im * e.im;
                si += x.im * e.re - x.re * e.im;
            }
            out[n + symbolsOut * r] = {sr, si};
        }
    }
}

}  // namespace

void binary_expand_op_147(coder::array<creal32_T, 3>& out, const coder::array<creal32_T, 3>& symbols,
                          const coder::array<double, 1>& pilotIndices, const coder::array<creal32_T, 3>& expected)
{
    correlate(out, symbols, pilotIndices, expected, false);
}

void binary_expand_op_170(coder::array<creal32_T, 3>& out, const coder::array<creal32_T, 3>& symbols,
                          const coder::array<double, 1>& pilotIndices, const coder::array<creal32_T, 3>& expected)
{
    correlate(out, symbols, pilotIndices, expected, true);
}

// Multiplies by the phasors as given, without conjugating them, and applies the same phasor matrix
// to every antenna. The tone and symbol extents of symbols may grow to those of phasors.
void binary_expand_op_146(coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 2>& phasors)
{
    const int xRows = symbols.size(0), xSym = symbols.size(1), antennas = symbols.size(2);
    const int cRows = phasors.size(0), cCols = phasors.size(1);
    const int rows = cRows != 1 ? cRows : xRows;
    const int cols = cCols != 1 ? cCols : xSym;
    // A separate result is needed because a stretched row or column of symbols is read several
    // times; writing in place would overwrite it after its first use.
    coder::array<creal32_T, 3> out;
    out.set_size(rows, cols, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int n = 0; n < cols; ++n) {
            for (int k = 0; k < rows; ++k) {
                const creal32_T c = phasors[(cRows == 1 ? 0 : k) + cRows * (cCols == 1 ? 0 : n)];
                const creal32_T v = symbols[(xRows == 1 ? 0 : k) + xRows * ((xSym == 1 ? 0 : n) + xSym * r)];
                out[k + rows * (n + cols * r)] = {c.re * v.re - c.im * v.im, c.re * v.im + c.im * v.re};
            }
        }
    }
    symbols = std::move(out);
}
