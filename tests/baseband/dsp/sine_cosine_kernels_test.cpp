#include "baseband/dsp/sine_cosine_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using zdtest::bitsOf;
using zdtest::fromBits;

// Each kernel over `phases` against the generic kernel, bit for bit; the
// phases are taken in every length up to a few blocks from each start, so
// that every phase lands in each lane and in the tail.
void expectEveryKernelAsGeneric(const std::vector<float>& phases, const char* what)
{
    const int n = static_cast<int>(phases.size());
    std::vector<creal32_T> expected(phases.size()), got(phases.size());
    ZD::sineCosineGeneric(phases.data(), n, expected.data());
    for (const auto& kernel : ZD::sineCosineKernels().available()) {
        for (int start = 0; start < 4 && start < n; ++start) {
            std::fill(got.begin(), got.end(), creal32_T{7.0F, 7.0F});
            kernel.function(phases.data() + start, n - start, got.data() + start);
            for (int i = start; i < n; ++i) {
                ASSERT_EQ(bitsOf(got[i].re), bitsOf(expected[i].re))
                    << kernel.name << " " << what << " cos of " << phases[i] << " (start " << start << ")";
                ASSERT_EQ(bitsOf(got[i].im), bitsOf(expected[i].im))
                    << kernel.name << " " << what << " sin of " << phases[i] << " (start " << start << ")";
            }
        }
    }
}

// The borders of the classes the vector forms tell apart (tiny, plain,
// reduced, beyond the reduction; each exponent border and its neighbours),
// the quarter turns and the halfway points between them where the reduction
// rounds, zeros of both signs, subnormals, the largest finite, infinities and
// not-a-number, all of both signs.
TEST(SineCosineKernels, EveryKernelGivesTheGenericValuesAtTheBorders)
{
    std::vector<float> phases;
    const auto withNeighbours = [&](float v) {
        for (float w : {std::nextafter(v, 0.0F), v, std::nextafter(v, 2.0F * v + 1.0F)}) {
            phases.push_back(w);
            phases.push_back(-w);
        }
    };
    for (std::uint32_t top : {0x000u, 0x001u, 0x397u, 0x398u, 0x3f3u, 0x3f4u, 0x42eu, 0x42fu, 0x7f7u}) {
        withNeighbours(fromBits(top << 20));
        withNeighbours(fromBits((top << 20) | 0xfffffu));
    }
    for (int k = 1; k <= 80; ++k) {
        withNeighbours(static_cast<float>(k * M_PI / 2));
        withNeighbours(static_cast<float>((k + 0.5) * M_PI / 2));
    }
    for (float v : {0.0F, 1e-45F, 1e-39F, std::numeric_limits<float>::min(), 0.7853982F, 119.99999F, 120.0F,
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
        withNeighbours(v);
    }
    expectEveryKernelAsGeneric(phases, "border");
}

// A sweep over the bits of every phase below 2^7 in magnitude (one in 1021),
// of both signs.
TEST(SineCosineKernels, EveryKernelGivesTheGenericValuesOverASweep)
{
    std::vector<float> phases;
    for (std::uint32_t b = 0; b < 0x43000000u; b += 1021u) {
        phases.push_back(fromBits(b));
        phases.push_back(-fromBits(b));
    }
    expectEveryKernelAsGeneric(phases, "sweep");
}

// Every count class of both vector widths (8 and 16 phases): one, one short
// of a vector, a whole one, one over, several and a leftover, and the lengths
// the receive road turns (a band's occupied tones); nothing written past the
// count.
TEST(SineCosineKernels, EveryKernelGivesTheGenericValuesAtEveryCount)
{
    const int counts[] = {1, 7, 8, 9, 15, 16, 17, 29, 53, 56, 242, 484, 996};
    std::vector<float> phases;
    for (int i = 0; i < 996; ++i) phases.push_back(static_cast<float>(i) * 0.37F - 150.0F);
    const creal32_T guard{7.0F, 7.0F};
    for (const auto& kernel : ZD::sineCosineKernels().available()) {
        for (int n : counts) {
            std::vector<creal32_T> expected(static_cast<std::size_t>(n)), got(static_cast<std::size_t>(n) + 1, guard);
            ZD::sineCosineGeneric(phases.data(), n, expected.data());
            kernel.function(phases.data(), n, got.data());
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(bitsOf(got[i].re), bitsOf(expected[i].re)) << kernel.name << " count " << n << " at " << i;
                ASSERT_EQ(bitsOf(got[i].im), bitsOf(expected[i].im)) << kernel.name << " count " << n << " at " << i;
            }
            EXPECT_EQ(bitsOf(got[n].re), bitsOf(guard.re)) << kernel.name << " wrote past count " << n;
        }
    }
}

// The generic kernel is the library's cosine and sine.
TEST(SineCosineKernels, GenericIsTheLibrarysCosineAndSine)
{
    const float phases[] = {0.0F, -0.0F, 0.5F, -3.0F, 100.0F, 1e6F};
    creal32_T out[6];
    ZD::sineCosineGeneric(phases, 6, out);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bitsOf(out[i].re), bitsOf(std::cos(phases[i]))) << phases[i];
        EXPECT_EQ(bitsOf(out[i].im), bitsOf(std::sin(phases[i]))) << phases[i];
    }
}

}  // namespace
