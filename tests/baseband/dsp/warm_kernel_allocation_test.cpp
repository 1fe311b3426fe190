// The transforms, the correlation and the cached-filter resampler allocate
// nothing on a call that repeats the shapes of the one before. Every global
// allocation of the process is counted while a call runs armed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "../support/allocation_count.h"

namespace {

using zdtest::allocationsOf;

// N must equal the number of dimensions passed. The values repeat with small periods, real parts
// from -3 to 3 and imaginary parts from 0 to 4, so the input is finite and the same on each run.
template <typename Complex, int N, typename... Dims>
coder::array<Complex, N> signal(Dims... dims)
{
    coder::array<Complex, N> a;
    a.set_size(dims...);
    for (int i = 0; i < a.numel(); ++i) a[i] = {static_cast<float>(i % 7) - 3.0F, static_cast<float>(i % 5)};
    return a;
}

struct Case {
    std::string name;
    std::function<void()> call;
};

// Each case runs twice in a row: the first call may allocate plans, filters and output storage,
// and the second is counted and must find them all in place.
TEST(WarmKernels, SecondCallAllocatesNothing)
{
    // One engine serves all the cases, so a case may meet state left by another shape; its own
    // first call has to settle that.
    ZuvevuriruZedudored inst;
    const auto x1 = signal<creal32_T, 1>(50);
    const auto x3 = signal<creal32_T, 3>(64, 3, 2);
    const auto d2 = signal<creal_T, 2>(40, 3);
    const auto d1 = signal<creal_T, 1>(128);
    const auto d3 = signal<creal_T, 3>(64, 2, 3);
    const auto d3col = signal<creal_T, 3>(64, 1, 4);
    const auto longer = signal<creal32_T, 1>(300);
    const auto other = signal<creal32_T, 1>(280);
    const auto tiny = signal<creal32_T, 1>(3);
    const auto s2 = signal<creal32_T, 2>(1000, 1);
    const auto r2 = signal<creal_T, 2>(1, 1000);
    // The outputs live outside the lambdas, which hold them by reference. Fresh outputs inside a
    // call would need storage each time and the count could not reach zero.
    coder::array<creal32_T, 1> y1;
    coder::array<creal32_T, 3> y3;
    coder::array<creal_T, 2> e2;
    coder::array<creal_T, 1> e1;
    coder::array<creal_T, 3> e3;
    coder::array<creal32_T, 1> r;
    coder::array<creal32_T, 2> ys;
    coder::array<creal_T, 2> yd;

    const std::vector<Case> cases = {
        {"fft single, padded", [&] { ZD::fft(&inst, x1, 64, y1); }},
        {"fft single, truncated", [&] { ZD::fft(&inst, x1, 32, y1); }},
        {"fft single, columns", [&] { ZD::fft(&inst, x3, y3); }},
        {"fft double, padded columns", [&] { ZD::fft(&inst, d2, 64, e2); }},
        {"fft double, truncated columns", [&] { ZD::fft(&inst, d2, 16, e2); }},
        {"ifft double, columns", [&] { ZD::b_ifft(&inst, d3, e3); }},
        {"ifft double, vector", [&] { ZD::ifft(&inst, d1, e1); }},
        {"ifft double, symbols", [&] { ZD::ifft(&inst, d3col, e3); }},
        {"xcorr through the FFT", [&] { ZD::xcorr(&inst, longer, other, r); }},
        {"xcorr by direct sums", [&] { ZD::xcorr(&inst, tiny, longer, r); }},
        {"resample single, cached ratio", [&] { resampleWithCachedFilters(&inst, s2, 0.8, ys); }},
        {"resample single, designed ratio", [&] { resampleWithCachedFilters(&inst, s2, 7.0 / 9.0, ys); }},
        {"resample double, cached ratio of a row", [&] { resampleWithCachedFilters(&inst, r2, 2.0, yd); }},
    };
    for (const Case& c : cases) {
        // Not counted. Without it the next line would measure the cost of setting up.
        c.call();
        EXPECT_EQ(allocationsOf(c.call), 0) << c.name;
    }
}

TEST(WarmKernels, TheCountSeesArrayStorage)
{
    // The check above means something only if array growth is counted.
    coder::array<creal_T, 1> a;
    // At least one, not exactly one, since how many allocations the growth takes is not the point.
    EXPECT_GE(allocationsOf([&] { a.set_size(1000); }), 1);
}

}  // namespace
