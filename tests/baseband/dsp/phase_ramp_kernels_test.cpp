#include "baseband/dsp/phase_ramp_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using zdtest::bitsOf;

// Every kernel the processor runs gives the generic kernel's phases to the
// bit, and finds a real part where it does: counts around the vector width,
// runs that start anywhere in the stream, offsets of both signs, zero, huge
// and not finite, and rates that are odd, tiny or zero (a not-a-number phase
// only as not-a-number).
TEST(PhaseRampKernels, EveryKernelGivesTheGenericPhases)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int first;
        float rate;
        float df;
    };
    const Case cases[] = {{0, 20e6F, 312.5F},      {1, 20e6F, -48211.7F}, {16777215, 40e6F, 1e4F}, {7, 3.0F, 0.0F},
                          {-9, 20e6F, -0.0F},      {100, 1e-40F, 5.0F},   {3, 0.0F, 1.0F},          {0, 20e6F, kInf},
                          {5, 20e6F, -kInf},       {2, 20e6F, kNaN},      {123456, 80e6F, 3e38F}};
    for (const auto& kernel : ZD::phaseRampKernels().available()) {
        for (const Case& c : cases) {
            for (const int n : {0, 1, 7, 8, 9, 16, 31, 512}) {
                const float omega = c.df * 6.2831855F;
                const float zeroRate = c.df * 0.0F, zeroTurn = omega * 0.0F;
                std::vector<float> re(static_cast<std::size_t>(n)), im(re.size()), wantRe(re.size()), wantIm(re.size());
                const bool want = ZD::phaseRampGeneric(c.first, n, c.rate, omega, zeroRate, zeroTurn, wantRe.data(),
                                                       wantIm.data());
                const bool got = kernel.function(c.first, n, c.rate, omega, zeroRate, zeroTurn, re.data(), im.data());
                EXPECT_EQ(got, want) << kernel.name << " df " << c.df << " rate " << c.rate << " n " << n;
                const auto same = [](float a, float b) { return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b)); };
                for (std::size_t i = 0; i < re.size(); ++i) {
                    ASSERT_TRUE(same(re[i], wantRe[i])) << kernel.name << " df " << c.df << " n " << n << " at " << i;
                    ASSERT_TRUE(same(im[i], wantIm[i])) << kernel.name << " df " << c.df << " n " << n << " at " << i;
                }
            }
        }
    }
}

// The generic phases: the sample times over the rate, times the turn rate,
// with zero real parts for a finite offset and real parts for one that is not.
TEST(PhaseRampKernels, GenericPhasesAreTheTurnsAtTheSampleTimes)
{
    float re[3], im[3];
    EXPECT_FALSE(ZD::phaseRampGeneric(2, 3, 4.0F, 8.0F, 0.0F, 0.0F, re, im));
    EXPECT_EQ(im[0], 4.0F);
    EXPECT_EQ(im[2], 8.0F);
    EXPECT_EQ(re[1], 0.0F);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(ZD::phaseRampGeneric(0, 3, 4.0F, inf, inf * 0.0F, inf * 0.0F, re, im));
}

}  // namespace
