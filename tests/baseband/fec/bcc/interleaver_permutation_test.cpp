// The block permutation moves each value of a block to its listed position
// (out[dest[k]] = in[k]), whether it reads the kept sources or writes through
// the lists: for the standard geometries, for geometries whose lists repeat a
// position (the last value written wins, positions never written keep what
// they held) and with one workspace going from geometry to geometry.
#include "baseband/fec/bcc/interleaver_permutation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace il = ZD::wlan::internal::interleave;

struct Shape {
    double bits, n, columns, rows, rotation;
    int rowsOfArray, streams, segments;
};

// The permutation written out from the position lists.
std::vector<float> byTheLists(const il::Geometry& g, const std::vector<float>& in, std::vector<float> out, int rows,
                              int streams, int segments, bool inverse)
{
    std::vector<int> dest(static_cast<std::size_t>(g.n));
    for (int m = 0; m < streams; ++m) {
        const int j = il::streamRotation(m + 1, streams);
        if (inverse) {
            il::deinterleavedPositions(g, j, dest.data());
        } else {
            il::interleavedPositions(g, j, dest.data());
        }
        for (int seg = 0; seg < segments; ++seg) {
            const std::size_t column = static_cast<std::size_t>(rows) * (m + static_cast<std::size_t>(streams) * seg);
            for (int t = 0; t < rows / g.n; ++t) {
                for (int k = 0; k < g.n; ++k) {
                    const std::size_t block = column + static_cast<std::size_t>(t) * g.n;
                    out[block + static_cast<std::size_t>(dest[k])] = in[block + static_cast<std::size_t>(k)];
                }
            }
            for (int r = rows / g.n * g.n; r < rows; ++r) out[column + r] = in[column + r];
        }
    }
    return out;
}

TEST(InterleaverPermutation, EveryValueGoesToItsListedPosition)
{
    const Shape shapes[] = {
        {1, 48, 16, 3, 0, 96, 1, 1},        // Non-HT BPSK, two symbols
        {6, 288, 16, 18, 0, 600, 1, 1},     // Non-HT 64-QAM and a partial block
        {6, 312, 13, 24, 11, 624, 2, 1},    // HT 20 MHz, two streams rotated
        {8, 936, 26, 36, 58, 936, 4, 2},    // VHT 80 MHz, four streams, two segments
        {4, 2, 2, 1, 0, 6, 1, 1},           // lists that repeat a position
        {6, 24, 4, 6, 0.37, 48, 3, 1},      // repeated positions, rotated streams
    };
    il::InterleaverWorkspace ws;  // one workspace for every shape, in turn
    for (int pass = 0; pass < 2; ++pass) {
        for (const Shape& s : shapes) {
            for (bool inverse : {true, false}) {
                const il::Geometry g = il::makeGeometry(s.bits, s.n, s.columns, s.rows, s.rotation);
                ASSERT_TRUE(g.valid) << s.n;
                const std::size_t total = static_cast<std::size_t>(s.rowsOfArray) * s.streams * s.segments;
                std::vector<float> in(total);
                for (std::size_t i = 0; i < total; ++i) in[i] = static_cast<float>(i) + 0.5F;
                const std::vector<float> before(total, -7.0F);
                std::vector<float> out = before;
                il::permuteBlocks(ws, in.data(), out.data(), s.rowsOfArray, s.streams, s.segments, g, inverse);
                EXPECT_EQ(out, byTheLists(g, in, before, s.rowsOfArray, s.streams, s.segments, inverse))
                    << s.n << " " << s.columns << " inverse " << inverse << " pass " << pass;
            }
        }
    }
}

// With factors, each value of a whole block moves as its product with the
// factor of its position in its stream's and segment's block (the same float
// as multiplying first); the rows past the last block stay as they came.
TEST(InterleaverPermutation, FactorsScaleTheValuesOfWholeBlocksOnTheirWay)
{
    const Shape shapes[] = {
        {6, 288, 16, 18, 0, 600, 1, 1},     // Non-HT 64-QAM (a transposition) and a partial block
        {6, 312, 13, 24, 11, 624, 2, 1},    // HT 20 MHz, two streams rotated
        {8, 936, 26, 36, 58, 936, 1, 2},    // VHT 160 MHz, one stream in two segments
        {4, 2, 2, 1, 0, 6, 1, 1},           // lists that repeat a position
    };
    il::InterleaverWorkspace ws;
    for (const Shape& s : shapes) {
        const il::Geometry g = il::makeGeometry(s.bits, s.n, s.columns, s.rows, s.rotation);
        const std::size_t groups = static_cast<std::size_t>(s.streams) * s.segments;
        const std::size_t total = static_cast<std::size_t>(s.rowsOfArray) * groups;
        std::vector<float> in(total), factors(static_cast<std::size_t>(g.n) * groups);
        for (std::size_t i = 0; i < total; ++i) in[i] = static_cast<float>(i) * 0.1F - 3.0F;
        for (std::size_t i = 0; i < factors.size(); ++i) factors[i] = 1.0F / static_cast<float>(i + 3);
        std::vector<float> scaled = in;
        const int whole = s.rowsOfArray / g.n * g.n;
        for (std::size_t c = 0; c < groups; ++c) {
            for (int r = 0; r < whole; ++r) {
                scaled[c * s.rowsOfArray + r] = in[c * s.rowsOfArray + r] * factors[c * g.n + r % g.n];
            }
        }
        const std::vector<float> before(total, -7.0F);
        for (bool inverse : {true, false}) {
            std::vector<float> out = before;
            il::permuteBlocks(ws, in.data(), out.data(), s.rowsOfArray, s.streams, s.segments, g, inverse,
                              factors.data());
            EXPECT_EQ(out, byTheLists(g, scaled, before, s.rowsOfArray, s.streams, s.segments, inverse))
                << s.n << " inverse " << inverse;
        }
    }
}

}  // namespace
