#include "frame/csi_preprocessor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr float kPiF = 3.1415927F;
constexpr float kTwoPiF = 6.2831855F;
constexpr double kPi = 3.141592653589793;
constexpr float kEpsF = 1.1920929e-7F;

// Cyclic shift of each space-time stream, nanoseconds, by stream count.
std::vector<double> cyclicShiftsNs(int streams)
{
    static const double table[8] = {0, -400, -200, -600, -350, -650, -100, -750};
    if (streams < 1 || streams > 8) return {0.0};
    return std::vector<double>(table, table + streams);
}

float phaseOf(std::complex<float> v)
{
    const float re = v.real();
    const float im = v.imag();
    if (std::isnan(re) || std::isnan(im)) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(re) && std::isinf(im)) return std::atan2(std::copysign(1.0F, im), std::copysign(1.0F, re));
    if (re == 0.0F) {
        if (im > 0.0F) return kPiF / 2.0F;
        if (im < 0.0F) return -kPiF / 2.0F;
        return 0.0F;
    }
    return std::atan2(im, re);
}

float magnitudeOf(std::complex<float> v)
{
    float a = std::fabs(v.real());
    float b = std::fabs(v.imag());
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<float>::quiet_NaN();
    if (a < b) std::swap(a, b);
    if (a == b) return a * 1.41421354F;
    const float y = b / a;
    return a * std::sqrt(1.0F + y * y);
}

// Unwraps one curve in place with the cutoff pi.
void unwrap(float* x, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && !std::isfinite(x[i])) ++i;
    if (i == n) return;
    float prev = x[i];
    float acc = 0.0F;
    for (++i; i < n; ++i) {
        const float value = x[i];
        if (!std::isfinite(value)) continue;
        const float dp = value - prev;
        if (std::fabs(dp) >= kPiF) {
            const float q = dp / kTwoPiF;
            float f = std::fmod(q, 1.0F);
            if (std::fabs(q - std::round(q)) <= kEpsF * std::fabs(q)) f = 0.0F;
            acc += std::fabs(f) <= 0.5F ? std::trunc(q) : std::round(q);
        }
        x[i] = value - kTwoPiF * acc;
        prev = value;
    }
}

// Linear interpolation of the samples y at the ascending positions k onto the
// integer grid first..first+m-1.
void interpolateOntoGrid(const std::vector<double>& k, const float* y, double first, std::size_t m, float* out)
{
    std::size_t i = 0;
    for (std::size_t j = 0; j < m; ++j) {
        const double g = first + static_cast<double>(j);
        while (i + 2 < k.size() && k[i + 1] < g) ++i;
        const double w = (g - k[i]) / (k[i + 1] - k[i]);
        if (w == 0.0) out[j] = y[i];
        else if (w == 1.0) out[j] = y[i + 1];
        else if (y[i] == y[i + 1]) out[j] = y[i];
        else {
            const float wf = static_cast<float>(w);
            out[j] = (1.0F - wf) * y[i] + wf * y[i + 1];
        }
    }
}

float moduloTwoPi(float u)
{
    if (!std::isfinite(u)) return std::numeric_limits<float>::quiet_NaN();
    if (u == 0.0F) return 0.0F;
    const float h = std::fabs(u / kTwoPiF);
    if (std::fabs(h - std::round(h)) <= kEpsF * h) return 0.0F;
    float m = std::fmod(u, kTwoPiF);
    if (m < 0.0F) m += kTwoPiF;
    return m;
}

// Least-squares line y ~ slope*g + intercept through a Householder QR
// factorisation of [g 1] with column pivoting (double) applied to y (single).
void fitLine(const std::vector<double>& grid, const float* y, float& slope, float& intercept)
{
    const std::size_t m = grid.size();
    slope = 0.0F;
    intercept = 0.0F;
    if (m == 0) return;

    std::vector<double> a(2 * m);
    for (std::size_t i = 0; i < m; ++i) {
        a[i] = grid[i];
        a[m + i] = 1.0;
    }
    double normGrid = 0.0;
    for (std::size_t i = 0; i < m; ++i) normGrid += grid[i] * grid[i];
    normGrid = std::sqrt(normGrid);
    const double normOnes = std::sqrt(static_cast<double>(m));
    const bool onesFirst = normOnes > normGrid;
    if (onesFirst) std::swap_ranges(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(m), a.begin() + static_cast<std::ptrdiff_t>(m));

    std::vector<float> b(y, y + m);
    double r[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    for (std::size_t col = 0; col < 2 && col < m; ++col) {
        double* v = a.data() + col * m;
        double norm = 0.0;
        for (std::size_t i = col; i < m; ++i) norm += v[i] * v[i];
        norm = std::sqrt(norm);
        if (norm == 0.0) {
            r[col][col] = 0.0;
            continue;
        }
        const double alpha = v[col] > 0.0 ? -norm : norm;
        v[col] -= alpha;
        double vnorm2 = 0.0;
        for (std::size_t i = col; i < m; ++i) vnorm2 += v[i] * v[i];
        const double tau = 2.0 / vnorm2;
        if (col == 0) {
            double* other = a.data() + m;
            double dot = 0.0;
            for (std::size_t i = 0; i < m; ++i) dot += v[i] * other[i];
            for (std::size_t i = 0; i < m; ++i) other[i] -= tau * dot * v[i];
            r[0][1] = other[0];
        }
        r[col][col] = alpha;
        float dot = 0.0F;
        for (std::size_t i = col; i < m; ++i) dot += static_cast<float>(v[i]) * b[i];
        const float scale = static_cast<float>(tau) * dot;
        for (std::size_t i = col; i < m; ++i) b[i] -= scale * static_cast<float>(v[i]);
    }
    float x1 = 0.0F;
    if (m > 1 && r[1][1] != 0.0) x1 = b[1] / static_cast<float>(r[1][1]);
    float x0 = 0.0F;
    if (r[0][0] != 0.0) x0 = (b[0] - static_cast<float>(r[0][1]) * x1) / static_cast<float>(r[0][0]);
    slope = onesFirst ? x1 : x0;
    intercept = onesFirst ? x0 : x1;
}

void checkInputs(const CSIValueBlock& csi, const std::vector<std::int16_t>& k, double numRx, double numCSI)
{
    const auto [t, s, r, c] = csi.dims;
    if (t < 2 || k.size() != t)
        throw std::invalid_argument("CSI preprocessing needs at least two tones, one subcarrier number per tone (tones=" +
                                    std::to_string(t) + ", subcarrier numbers=" + std::to_string(k.size()) + ").");
    if (s == 0 || r == 0 || c == 0 || csi.values.size() != t * s * r * c)
        throw std::invalid_argument("CSI preprocessing found " + std::to_string(csi.values.size()) +
                                    " values, which does not match its dimensions.");
    if (static_cast<double>(r) != numRx || static_cast<double>(c) != numCSI)
        throw std::invalid_argument("CSI preprocessing found receive chains or measurements that differ from the array.");
    const bool ascending = k[1] > k[0];
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (ascending ? k[i] <= k[i - 1] : k[i] >= k[i - 1])
            throw std::invalid_argument("CSI preprocessing needs a strictly ascending or strictly descending tone list.");
    }
    if (ascending && k.back() - k.front() + 1 > 65535)
        throw std::invalid_argument("CSI preprocessing cannot count a grid of more than 65535 tones.");
}

}  // namespace

void CSIPreprocessor::InterpolateCSIAndRemoveCSD(CSIValueBlock& csi, const std::vector<std::int16_t>& subcarriers,
                                                 double numTx, double numRx, double numCSI, double packetFormat,
                                                 double cbw, std::uint8_t removeCSD,
                                                 CSIPreprocessingResult& out) const
{
    checkInputs(csi, subcarriers, numRx, numCSI);
    const auto [numTones, numStreams, numChains, numMeasurements] = csi.dims;
    const std::size_t columns = numStreams * numChains * numMeasurements;

    // 1. CSD removal.
    if (removeCSD != 0) {
        const std::vector<double> csd = cyclicShiftsNs(static_cast<int>(numTx));
        double fftLength = cbw / 20.0 * 64.0;
        if (packetFormat >= 3.0) fftLength *= 4.0;
        for (std::size_t s = 0; s < numStreams && s < csd.size(); ++s) {
            const double shift = csd[s] * cbw * 0.001;
            for (std::size_t t = 0; t < numTones; ++t) {
                const double angle = 2.0 * kPi * subcarriers[t] * shift / fftLength;
                const float fr = static_cast<float>(std::cos(angle));
                const float fi = static_cast<float>(std::sin(angle));
                for (std::size_t rc = 0; rc < numChains * numMeasurements; ++rc) {
                    std::complex<float>& v = csi.values[t + numTones * (s + numStreams * rc)];
                    const float a = v.real();
                    const float b = v.imag();
                    v = {a * fr - b * fi, a * fi + b * fr};
                }
            }
        }
    }

    // 2. The new grid.
    const int first = subcarriers.front();
    const int last = subcarriers.back();
    const std::size_t gridLength = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
    std::vector<double> grid(gridLength);
    for (std::size_t j = 0; j < gridLength; ++j) grid[j] = first + static_cast<double>(j);
    std::vector<double> tones(subcarriers.begin(), subcarriers.end());

    // 3. Phase and magnitude of every value.
    std::vector<float> phase(csi.values.size());
    std::vector<float> magnitude(csi.values.size());
    for (std::size_t i = 0; i < csi.values.size(); ++i) {
        phase[i] = phaseOf(csi.values[i]);
        magnitude[i] = magnitudeOf(csi.values[i]);
    }

    // 4. Reference tone: the first one nearest DC.
    std::size_t refTone = 0;
    for (std::size_t t = 1; t < numTones; ++t) {
        if (std::abs(subcarriers[t]) < std::abs(subcarriers[refTone])) refTone = t;
    }
    const std::size_t refGrid = gridLength > 0 ? static_cast<std::size_t>(subcarriers[refTone] - first) : 0;
    const bool gridHasZero = gridLength > 0 && first <= 0 && last >= 0;
    const std::size_t zeroGrid = gridHasZero ? static_cast<std::size_t>(-first) : 0;

    out.values.assign(gridLength * columns, {});
    out.magnitudes.assign(gridLength * columns, 0.0F);
    out.phases.assign(gridLength * columns, 0.0F);
    out.phaseSlopes.assign(columns, 0.0F);
    out.phaseIntercepts.assign(columns, 0.0F);
    out.subcarriers.resize(gridLength);
    for (std::size_t j = 0; j < gridLength; ++j) out.subcarriers[j] = static_cast<std::int16_t>(first + static_cast<int>(j));

    for (std::size_t col = 0; col < columns; ++col) {
        float* ph = phase.data() + col * numTones;
        const float reference = ph[refTone];
        // 5. Unwrap along the tones.
        unwrap(ph, numTones);
        if (gridLength == 0) continue;
        float* p = out.phases.data() + col * gridLength;
        // 6. Interpolate the phase.
        interpolateOntoGrid(tones, ph, first, gridLength, p);
        // 7. Pass through the measured phase of the reference tone.
        const float offset = p[refGrid] - reference;
        for (std::size_t j = 0; j < gridLength; ++j) p[j] -= offset;
        // 8. Bring the phase at subcarrier 0 into [-pi, pi].
        if (gridHasZero) {
            const float v = p[zeroGrid];
            if (static_cast<double>(v) < -kPi || static_cast<double>(v) > kPi) {
                const float u = v + kPiF;
                float mod = moduloTwoPi(u);
                if (mod == 0.0F && u > 0.0F) mod = kTwoPiF;
                const float shift = v - (mod - kPiF);
                for (std::size_t j = 0; j < gridLength; ++j) p[j] -= shift;
            }
        }
        // 9. Line fit.
        fitLine(grid, p, out.phaseSlopes[col], out.phaseIntercepts[col]);
        // 10. Interpolate the magnitude.
        float* mag = out.magnitudes.data() + col * gridLength;
        interpolateOntoGrid(tones, magnitude.data() + col * numTones, first, gridLength, mag);
        // 11. Rebuild the values.
        std::complex<float>* v = out.values.data() + col * gridLength;
        for (std::size_t j = 0; j < gridLength; ++j) v[j] = {mag[j] * std::cos(p[j]), mag[j] * std::sin(p[j])};
    }
}
