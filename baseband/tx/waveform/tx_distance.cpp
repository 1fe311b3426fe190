#include "baseband/tx/waveform/tx_distance.h"

#include "baseband/dsp/fft.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/scalar_math.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr double kSpeedOfLight = 299792458.0;

void requireFinite(const char* what, double v, bool positive)
{
    if (!std::isfinite(v) || (positive ? !(v > 0.0) : v < 0.0)) {
        throw std::invalid_argument(std::string("transmit distance: ") + what + " " + std::to_string(v) +
                                    (positive ? " is not a positive finite number" : " is negative or not finite"));
    }
}

}  // namespace

void simulateTxDistance(FftPlanState& plans, const ZD::coder::array<creal_T, 2>& x, double sampleRate,
                        double resampleRatio, double distance, ZD::coder::array<creal_T, 2>& y)
{
    requireFinite("distance", distance, false);
    requireFinite("sample rate", sampleRate, true);
    requireFinite("resample ratio", resampleRatio, true);
    const double delay = distance / kSpeedOfLight * sampleRate / resampleRatio;
    requireFinite("delay in samples", delay, false);
    delayBySamples(plans, x, delay, y);
}

void delayBySamples(FftPlanState& plans, const ZD::coder::array<creal_T, 2>& x, double delay,
                    ZD::coder::array<creal_T, 2>& y)
{
    // The transform length, a power of two at or above the output rows, must stay within 2^30.
    if (!std::isfinite(delay) || delay < 0.0 || delay > 1073741824.0 - x.size(0)) {
        throw std::invalid_argument("transmit distance: delay of " + std::to_string(delay) +
                                    " samples is negative, not finite or too long");
    }
    const double whole = std::round(delay);
    const double fraction = delay - whole;
    const int lead = static_cast<int>(whole);
    const int n = x.size(0);
    const int cols = x.size(1);
    y.set_size(n + lead, cols);
    for (int i = 0; i < y.numel(); ++i) y[i] = {0.0, 0.0};
    if (fraction == 0.0) {
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < n; ++r) y.at(lead + r, c) = x.at(r, c);
        }
        return;
    }
    double p = 1.0;
    while (p < static_cast<double>(n + lead)) p *= 2.0;
    const int len = static_cast<int>(p);
    ZD::coder::array<creal_T, 2> spectrum;
    ZD::fft(plans, x, p, spectrum);
    // Bins 0 .. P/2 - 1 are the non-negative frequencies, the rest negative.
    for (int k = 0; k < len; ++k) {
        const double f = k < len / 2 ? static_cast<double>(k) : static_cast<double>(k - len);
        const double angle = -(delay * (f * 6.283185307179586 / p));
        const double cr = std::cos(angle);
        const double ci = std::sin(angle);
        for (int c = 0; c < cols; ++c) {
            creal_T& v = spectrum.at(k, c);
            v = {v.re * cr - v.im * ci, v.re * ci + v.im * cr};
        }
    }
    ZD::coder::array<creal_T, 1> column;
    ZD::coder::array<creal_T, 1> delayed;
    column.set_size(len);
    for (int c = 0; c < cols; ++c) {
        for (int k = 0; k < len; ++k) column[k] = spectrum.at(k, c);
        ZD::ifft(plans, column, delayed);
        for (int r = 0; r < n; ++r) y.at(lead + r, c) = delayed[lead + r];
    }
}

void simulateTxDistance(ZuvevuriruZedudored* inst, const ZD::coder::array<creal_T, 2>& x, double sampleRate,
                        double resampleRatio, double distance, ZD::coder::array<creal_T, 2>& y)
{
    simulateTxDistance(*inst->getStackData()->pd, x, sampleRate, resampleRatio, distance, y);
}

void delayBySamples(ZuvevuriruZedudored* inst, const ZD::coder::array<creal_T, 2>& x, double delay,
                    ZD::coder::array<creal_T, 2>& y)
{
    delayBySamples(*inst->getStackData()->pd, x, delay, y);
}
