// Deinterleaving as a transposition: it is recognised exactly for the lists
// of one unrotated stream, and every kernel moves every value (by its bits,
// NaN payloads, signed zeros and infinities included), alone or times the
// factor of its received position, to the place the position lists give,
// for every bit count of the Non-HT, HT and VHT geometries, writing nothing
// past the blocks it is given.
#include "baseband/fec/bcc/interleaver_column_transpose.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "baseband/fec/bcc/interleaver_permutation.h"

namespace {

namespace il = ZD::wlan::internal::interleave;

// The received position of every encoder position, from the lists.
std::vector<int> sourcesOf(const il::Geometry& g, int rotationFactor)
{
    std::vector<int> dest(static_cast<std::size_t>(g.n)), from(static_cast<std::size_t>(g.n), -1);
    il::deinterleavedPositions(g, rotationFactor, dest.data());
    for (int r = 0; r < g.n; ++r) from[static_cast<std::size_t>(dest[static_cast<std::size_t>(r)])] = r;
    return from;
}

std::uint32_t bitsOf(float v)
{
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

struct Plan {
    const char* name;
    int columns, rowsPerBit;  // rows = rowsPerBit x bits per subcarrier
};

constexpr Plan kPlans[] = {{"Non-HT", 16, 3}, {"HT 20 MHz", 13, 4}, {"HT 40 MHz", 18, 6}, {"VHT 80 MHz", 26, 9}};
constexpr int kBits[] = {1, 2, 4, 6, 8, 10, 12};

TEST(ColumnTranspose, EveryKernelMovesEveryValueWhereTheListsDo)
{
    for (const auto& kernel : il::columnTransposeKernels().available()) {
        for (const Plan& p : kPlans) {
            for (const int bits : kBits) {
                const int rows = p.rowsPerBit * bits;
                const int n = p.columns * rows;
                const il::Geometry g = il::makeGeometry(bits, n, p.columns, rows, 0.0);
                ASSERT_TRUE(g.valid);
                const std::vector<int> from = sourcesOf(g, 0);
                const il::ColumnTranspose t = il::columnTransposeOf(n, p.columns, g.s, from.data());
                ASSERT_TRUE(t.usable) << p.name << " " << bits;
                for (const int blocks : {0, 1, 3}) {
                    std::vector<float> in(static_cast<std::size_t>(n) * blocks);
                    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i) - 0.25F;
                    if (blocks > 0) {
                        in[0] = -0.0F;
                        in[1] = std::numeric_limits<float>::infinity();
                        in[in.size() - 1] = std::numeric_limits<float>::quiet_NaN();
                        const std::uint32_t payload = 0x7FC01234U;
                        std::memcpy(&in[in.size() / 2], &payload, sizeof payload);
                    }
                    // Factors of every sign and size, a zero and a subnormal among them.
                    std::vector<float> factors(static_cast<std::size_t>(n));
                    for (int r = 0; r < n; ++r) factors[static_cast<std::size_t>(r)] = 0.37F * static_cast<float>(r % 7 - 3);
                    factors[1] = 1.0e-41F;
                    for (const bool scaled : {false, true}) {
                        // Sentinels after the blocks stay as they are.
                        std::vector<float> out(in.size() + 40, 9.5F);
                        kernel.function(t, in.data(), scaled ? factors.data() : nullptr, out.data(), blocks);
                        for (int b = 0; b < blocks; ++b) {
                            for (int k = 0; k < n; ++k) {
                                const std::size_t at = static_cast<std::size_t>(b) * n;
                                const std::size_t r = static_cast<std::size_t>(from[static_cast<std::size_t>(k)]);
                                const float expected = scaled ? in[at + r] * factors[r] : in[at + r];
                                ASSERT_EQ(bitsOf(out[at + k]), bitsOf(expected))
                                    << kernel.name << " " << p.name << " bits " << bits << " block " << b << " at " << k
                                    << " scaled " << scaled;
                            }
                        }
                        for (std::size_t i = in.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 9.5F) << kernel.name;
                    }
                }
            }
        }
    }
}

TEST(ColumnTranspose, OnlyTheListsOfThatFormAreTakenForOne)
{
    const il::Geometry g = il::makeGeometry(6, 312, 13, 24, 11);
    std::vector<int> from = sourcesOf(g, 0);
    EXPECT_TRUE(il::columnTransposeOf(312, 13, 3, from.data()).usable);
    // A rotated stream, a column count or group size of another geometry,
    // one swapped pair, and a block that is no whole number of columns.
    EXPECT_FALSE(il::columnTransposeOf(312, 13, 3, sourcesOf(g, 1).data()).usable);
    EXPECT_FALSE(il::columnTransposeOf(312, 12, 3, from.data()).usable);
    EXPECT_FALSE(il::columnTransposeOf(312, 13, 2, from.data()).usable);
    EXPECT_FALSE(il::columnTransposeOf(311, 13, 3, from.data()).usable);
    std::swap(from[5], from[6]);
    EXPECT_FALSE(il::columnTransposeOf(312, 13, 3, from.data()).usable);
    // Rows that are not whole groups of s have another form.
    const il::Geometry uneven = il::makeGeometry(8, 24, 4, 6, 0.0);
    ASSERT_TRUE(uneven.valid);
    EXPECT_FALSE(il::columnTransposeOf(24, 4, uneven.s, sourcesOf(uneven, 0).data()).usable);
}

}  // namespace
