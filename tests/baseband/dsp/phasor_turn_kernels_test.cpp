#include "baseband/dsp/phasor_turn_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using zdtest::bitsOf;
using zdtest::fromBits;

// Every kernel the processor runs gives the generic kernel's samples to the
// bit, apart and in place: counts around the vector width, unit phasors and
// samples of any size, zeros of both signs, subnormals, infinities and
// not-a-number values of differing signs and payloads in phasors and samples
// alike (a not-a-number part only as not-a-number).
TEST(PhasorTurnKernels, EveryKernelTurnsAsTheGenericOne)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float specials[] = {0.0F,  -0.0F, 1e-41F, -3e-39F, kInf, -kInf, fromBits(0x7fc00001u), fromBits(0xffc00000u),
                              fromBits(0x7fd00abcu), 3e38F, -1.0F};
    std::mt19937 rng(17);
    std::normal_distribution<float> g(0.0F, 1000.0F);
    std::uniform_real_distribution<float> angle(-3.2F, 3.2F);
    for (const auto& kernel : ZD::phasorTurnKernels().available()) {
        for (int n : {0, 1, 7, 8, 9, 16, 23, 200}) {
            std::vector<creal32_T> p(static_cast<std::size_t>(n)), x(p.size());
            for (int i = 0; i < n; ++i) {
                const float t = angle(rng);
                p[static_cast<std::size_t>(i)] = {std::cos(t), std::sin(t)};
                x[static_cast<std::size_t>(i)] = {g(rng), g(rng)};
            }
            for (int i = 2, s = 0; i < n; i += 3, ++s) {
                creal32_T& v = (s % 2 == 0 ? x : p)[static_cast<std::size_t>(i)];
                v = {specials[s % 11], specials[(s * 5 + 3) % 11]};
                if (s % 4 == 1) x[static_cast<std::size_t>(i)] = {specials[(s + 7) % 11], specials[(s + 1) % 11]};
            }
            std::vector<creal32_T> expected(p.size()), apart(p.size()), inPlace = x;
            ZD::phasorTurnGeneric(p.data(), x.data(), n, expected.data());
            kernel.function(p.data(), x.data(), n, apart.data());
            kernel.function(p.data(), inPlace.data(), n, inPlace.data());
            // Where two not-a-number values meet in one step, which one's
            // sign and payload the result keeps is the compiler's choice of
            // operand order, in either kernel: such parts compare only as
            // not-a-number.
            const auto same = [](float a, float b) { return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b)); };
            for (std::size_t i = 0; i < p.size(); ++i) {
                for (const auto* got : {&apart, &inPlace}) {
                    ASSERT_TRUE(same((*got)[i].re, expected[i].re)) << kernel.name << " n " << n << " at " << i;
                    ASSERT_TRUE(same((*got)[i].im, expected[i].im)) << kernel.name << " n " << n << " at " << i;
                }
            }
        }
    }
}

// The generic turn is the complex product.
TEST(PhasorTurnKernels, GenericTurnIsTheComplexProduct)
{
    const creal32_T p[] = {{0.0F, 1.0F}, {0.6F, -0.8F}};
    const creal32_T x[] = {{2.0F, 3.0F}, {1.0F, 1.0F}};
    creal32_T y[2];
    ZD::phasorTurnGeneric(p, x, 2, y);
    EXPECT_EQ(y[0].re, -3.0F);
    EXPECT_EQ(y[0].im, 2.0F);
    EXPECT_FLOAT_EQ(y[1].re, 1.4F);
    EXPECT_FLOAT_EQ(y[1].im, -0.2F);
}

}  // namespace
