#include "baseband/rx/frontend/frequency_shift.h"

#include <cmath>

#include "baseband/rx/frontend/rx_accelerators.h"

namespace {

bool isQuarterOrHalf(double r) { return std::fabs(r) == 0.5 || std::fabs(r) == 0.25; }

// out(n, c) = x(n, c) p(n), the ramp value computed once per row.
template <typename C, typename Ramp>
void applyRamp(const coder::array<C, 2>& x, coder::array<C, 2>& out, Ramp ramp)
{
    const int rows = x.size(0);
    const int cols = x.size(1);
    out.set_size(rows, cols);
    for (int n = 0; n < rows; ++n) {
        const auto [c, s] = ramp(n);
        for (int k = 0; k < cols; ++k) {
            const C& v = x[k * rows + n];
            out[k * rows + n] = {v.re * c - v.im * s, v.re * s + v.im * c};
        }
    }
}

template <typename F>
struct Rotation {
    F c;
    F s;
};

// The shift of a block that starts at stream sample `first`: the phase of
// sample n is taken from the fraction of cycles shift n / rate in double
// precision, so it depends on n alone and not on where the blocks were cut.
void streamShift(const coder::array<creal32_T, 2>& x, double sampleRate, double shift, std::int64_t first,
                 coder::array<creal32_T, 2>& out)
{
    const double r = shift / sampleRate;
    if (isQuarterOrHalf(r)) {
        out.set_size(x.size(0), x.size(1));
        RxAcceleratorsShimming::frequencyShiftHalfQuarterBand(x.data(), static_cast<std::uint64_t>(x.size(0)),
                                                              static_cast<std::uint64_t>(x.size(1)), r, out.data(),
                                                              static_cast<std::uint64_t>(first));
        return;
    }
    applyRamp(x, out, [&](int n) {
        const double cycles = std::fmod(r * static_cast<double>(first + n), 1.0);
        const double theta = 6.2831853071795862 * cycles;
        return Rotation<float>{static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta))};
    });
}

}  // namespace

void frequencyShift(const coder::array<creal32_T, 2>& x, double shift, coder::array<creal32_T, 2>& out)
{
    const double r = shift / 20e6;
    if (isQuarterOrHalf(r)) {
        streamShift(x, 20e6, shift, 0, out);
        return;
    }
    const auto w = static_cast<float>(6.2831853071795862 * shift);
    applyRamp(x, out, [&](int n) {
        const float theta = w * static_cast<float>(n / 20e6);
        return Rotation<float>{std::cos(theta), std::sin(theta)};
    });
}

void frequencyShift(const coder::array<creal32_T, 2>& x, double shift, std::int64_t firstSample,
                    coder::array<creal32_T, 2>& out)
{
    streamShift(x, 20e6, shift, firstSample, out);
}

void frequencyShift(const coder::array<creal32_T, 2>& x, double sampleRate, float shift,
                    coder::array<creal32_T, 2>& out)
{
    const float r = shift / static_cast<float>(sampleRate);
    if (isQuarterOrHalf(r)) {
        streamShift(x, 1.0, r, 0, out);
        return;
    }
    const float w = shift * 6.2831855F;
    applyRamp(x, out, [&](int n) {
        const float theta = w * static_cast<float>(n / sampleRate);
        return Rotation<float>{std::cos(theta), std::sin(theta)};
    });
}

void frequencyShift(const coder::array<creal32_T, 2>& x, double sampleRate, float shift, std::int64_t firstSample,
                    coder::array<creal32_T, 2>& out)
{
    streamShift(x, sampleRate, shift, firstSample, out);
}
