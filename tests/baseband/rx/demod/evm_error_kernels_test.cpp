#include "baseband/rx/demod/evm_error_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using zdtest::bitsOf;

namespace wi = ZD::wlan::internal;

// Every kernel the processor runs gives the generic kernel's errors to the
// bit, for the grids of BPSK up to 4096 points and a grid of an unknown order
// (no step), over points near the levels, exactly halfway between two levels
// and on them, beyond the outer levels, zeros of both signs, subnormals,
// infinities and not-a-number, in counts around the vector widths and the
// road's tone counts (a not-a-number error only as not-a-number).
TEST(EvmErrorKernels, EveryKernelGivesTheGenericErrors)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Grid {
        int levels;  // per axis (BPSK: 2 x 1)
        float step;
    };
    const Grid grids[] = {{2, 2.0F}, {2, 1.4142135F}, {4, 0.6324555F}, {8, 0.3086067F}, {16, 0.1533930F},
                          {32, 0.0766965F}, {64, 0.0383482F}, {64, kNaN}, {8, 0.0F}};
    std::mt19937 rng(11);
    for (const auto& kernel : wi::evmErrorKernels().available()) {
        for (const Grid& grid : grids) {
            const bool bpsk = grid.levels == 2 && grid.step == 2.0F;
            wi::EvmGrid g{grid.levels, bpsk ? 1 : grid.levels, (grid.levels - 1) * grid.step / 2.0F,
                          bpsk ? 0.0F : (grid.levels - 1) * grid.step / 2.0F, grid.step};
            std::uniform_real_distribution<float> u(-g.offsetRe - 2.0F * grid.step, g.offsetRe + 2.0F * grid.step);
            for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
                                  std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{52},
                                  std::size_t{234}, std::size_t{301}}) {
                std::vector<creal32_T> points(n);
                for (std::size_t i = 0; i < n; ++i) {
                    const float k = static_cast<float>(static_cast<int>(i % (2 * grid.levels + 3))) - 1.0F;
                    switch (i % 5) {
                    case 0: points[i] = {u(rng), u(rng)}; break;
                    case 1: points[i] = {(k + 0.5F) * g.step - g.offsetRe, (k - 0.5F) * g.step - g.offsetIm}; break;
                    case 2: points[i] = {k * g.step - g.offsetRe, -k * g.step + g.offsetIm}; break;
                    case 3: points[i] = {u(rng) * 1e6F, -u(rng) * 1e6F}; break;
                    default: break;
                    }
                }
                const float specials[] = {0.0F, -0.0F, 1e-42F, -1e-42F, kInf, -kInf, kNaN, 3e38F};
                for (std::size_t i = 4, s = 0; i < n; i += 5, ++s) {
                    points[i] = {specials[s % 8], specials[(s + 3) % 8]};
                }
                std::vector<float> expected(n), got(n, 7.0F);
                wi::evmErrorsGeneric(g, points.data(), n, expected.data());
                kernel.function(g, points.data(), n, got.data());
                for (std::size_t i = 0; i < n; ++i) {
                    // Where two not-a-number values meet in one step, which
                    // one's sign and payload the result keeps is the
                    // compiler's choice of operand order, in either kernel.
                    if (std::isnan(got[i]) && std::isnan(expected[i])) continue;
                    ASSERT_EQ(bitsOf(got[i]), bitsOf(expected[i]))
                        << kernel.name << " levels " << grid.levels << " step " << grid.step << " point "
                        << points[i].re << " " << points[i].im;
                }
            }
        }
    }
}

// The generic error is the distance to the nearest level of each axis:
// within the grid, beyond its edges and for a coordinate that is not a
// number (which takes the first level).
TEST(EvmErrorKernels, GenericErrorIsTheDistanceToTheNearestPoint)
{
    const wi::EvmGrid qam16{4, 4, 1.5F, 1.5F, 1.0F};  // levels -1.5, -0.5, 0.5, 1.5
    const creal32_T points[] = {{0.4F, -1.4F}, {2.0F, -3.0F}, {-0.5F, 0.5F}, {NAN, 0.0F}};
    float errors[4];
    wi::evmErrorsGeneric(qam16, points, 4, errors);
    EXPECT_FLOAT_EQ(errors[0], 0.1F * 0.1F + 0.1F * 0.1F);
    EXPECT_FLOAT_EQ(errors[1], 0.5F * 0.5F + 1.5F * 1.5F);
    EXPECT_EQ(errors[2], 0.0F);
    EXPECT_TRUE(std::isnan(errors[3]));
}

}  // namespace
