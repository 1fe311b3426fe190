/*
 * Checks how coded bits become constellation points, from plain mapping through the table-driven
 * modulator and the dual-carrier mapper to mapping through interleaver positions. The early tests
 * pin the points to axis labels and levels worked out here, and the later ones mostly compare one
 * route through the mapper with another on the same bits. A label splits into halves, the first
 * choosing the real level and the second the imaginary one. Comparisons between routes are exact,
 * while those with computed levels allow a small tolerance.
 */
#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/constellation_map_he.h"
#include "baseband/fec/bcc/interleaver_bcc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using ZD::coder::array;

// The standard's Gray labelling of the amplitude levels of one axis, lowest
// level first: the bits of one half of a QAM label, first bit first.
const std::map<int, std::vector<std::string>> kAxisLabels = {
    {1, {"0", "1"}},
    {2, {"00", "01", "11", "10"}},
    {3, {"000", "001", "011", "010", "110", "111", "101", "100"}},
    {4, {"0000", "0001", "0011", "0010", "0110", "0111", "0101", "0100", "1100", "1101", "1111", "1110",
         "1010", "1011", "1001", "1000"}},
};

// The binary reflected code of the wider orders, built by reflection.
std::vector<std::string> reflected(int bits)
{
    // The single empty string is the seed that lets the first round give "0" and "1". Each round
    // doubles the list, so the result holds 2^bits codes.
    std::vector<std::string> code = {""};
    for (int b = 0; b < bits; ++b) {
        std::vector<std::string> next;
        for (const std::string& c : code) next.push_back("0" + c);
        // Walking the old list backwards puts equal codes side by side at the join, where they
        // then differ in the new leading bit alone. From {"0", "1"} this gives 00, 01, 11, 10.
        for (auto it = code.rbegin(); it != code.rend(); ++it) next.push_back("1" + *it);
        code = next;
    }
    return code;
}

// Fills the array in linear order from a string of 0s and 1s. The string must hold at least d1 *
// d2 * d3 characters, as the loop is bounded by the array and not by the string. A zero dimension
// leaves the loop with nothing to do.
array<signed char, 3> bitArray(const std::string& bits, int d1, int d2, int d3)
{
    array<signed char, 3> a;
    a.set_size(d1, d2, d3);
    for (int i = 0; i < a.numel(); ++i) a[i] = static_cast<signed char>(bits[i] - '0');
    return a;
}

TEST(ConstellationMapTest, EveryLabelOfEveryOrderLandsOnItsGrayLevels)
{
    // The factors bring the mean power to 1. For 16-QAM the levels -3, -1, 1, 3 have a mean square
    // of 5 on one axis, so 10 over both, hence 1 / sqrt(10).
    const std::map<int, double> kScale = {{2, 1 / std::sqrt(2.0)},    {4, 1 / std::sqrt(10.0)},
                                          {6, 1 / std::sqrt(42.0)},    {8, 1 / std::sqrt(170.0)},
                                          {10, 1 / std::sqrt(682.0)},  {12, 1 / std::sqrt(2730.0)}};
    for (const auto& [nbpscs, c] : kScale) {
        const int half = nbpscs / 2;
        const std::vector<std::string> axis = half <= 4 ? kAxisLabels.at(half) : reflected(half);
        // Where a written-out table exists it also vouches for the generator, which is the sole
        // source of labels for 5 and 6 bits an axis.
        if (half <= 4) {
            EXPECT_EQ(axis, reflected(half));
        }
        const int side = static_cast<int>(axis.size());
        std::string bits;
        for (int i = 0; i < side; ++i) {
            // Writes the labels so that point i * side + q has real level i and imaginary level q.
            // With 16-QAM, i = 0 and q = 3 give "00" + "10", the label 0010.
            for (int q = 0; q < side; ++q) bits += axis[i] + axis[q];
        }
        array<creal_T, 3> points;
        ZD::wlanConstellationMap(bitArray(bits, nbpscs * side * side, 1, 1), nbpscs, points);
        ASSERT_EQ(points.size(0), side * side);
        double power = 0.0;
        for (int i = 0; i < side; ++i) {
            for (int q = 0; q < side; ++q) {
                const creal_T p = points[i * side + q];
                // Four levels give 2 * i - 3, that is -3, -1, 1, 3. As side is even the factor is
                // odd and never zero, so neither part of a point can vanish.
                EXPECT_NEAR(p.re, c * (2 * i - (side - 1)), 1e-12) << nbpscs << " " << axis[i] << axis[q];
                EXPECT_NEAR(p.im, c * (2 * q - (side - 1)), 1e-12) << nbpscs << " " << axis[i] << axis[q];
                // The grid fill skips products by unit factors on this ground.
                EXPECT_TRUE(std::isnormal(p.re) && std::isnormal(p.im)) << nbpscs << " " << axis[i] << axis[q];
                power += p.re * p.re + p.im * p.im;
            }
        }
        EXPECT_NEAR(power / (side * side), 1.0, 1e-12) << nbpscs;
    }
}

// Any non-zero bit element counts as 1, whichever of its bits are set, in the
// points read a word at a time and in the last ones alike.
TEST(ConstellationMapTest, NonZeroElementsOtherThanOneCountAsOne)
{
    // Several of these values, such as 2, 16 and -128, have the lowest bit clear, so a mapper that
    // looked at that bit alone would read them as 0. The negative ones cover the sign bit.
    const signed char ones[] = {1, 2, 16, 127, -1, -128, 64, 8};
    for (int nbpscs : {1, 2, 4, 6, 8, 10, 12}) {
        // 37 points leave a remainder after groups of 2, 4, 8 or 16, so the handling of the last
        // points is reached as well.
        const int count = 37;
        std::vector<signed char> plain(static_cast<std::size_t>(nbpscs * count));
        std::vector<signed char> odd(plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            plain[i] = static_cast<signed char>((i * 7 + i / 3) % 3 == 0 ? 0 : 1);
            odd[i] = plain[i] != 0 ? ones[i % 8] : 0;
        }
        std::vector<creal_T> expected(count), got(count);
        ZD::wlan::internal::mapConstellation(plain, nbpscs, expected);
        ZD::wlan::internal::mapConstellation(odd, nbpscs, got);
        for (int j = 0; j < count; ++j) {
            EXPECT_EQ(got[j].re, expected[j].re) << nbpscs << " point " << j;
            EXPECT_EQ(got[j].im, expected[j].im) << nbpscs << " point " << j;
        }
    }
}

TEST(ConstellationMapTest, LabelTablesBeginAsTheStandardListsThem)
{
    // Entry k is the label of the point at position k, running down from the highest imaginary
    // level and then on to the next real level. For 16-QAM it starts with 2, or 0010, which is
    // real -3 and imaginary +3, and the fourth entry is 0, or 0000, at the foot of that column.
    const std::map<int, std::vector<double>> kFirst = {
        {2, {1, 0, 3, 2}},
        {4, {2, 3, 1, 0, 6, 7, 5, 4, 14, 15, 13, 12, 10, 11, 9, 8}},
        {6, {4, 5, 7, 6, 2, 3, 1, 0, 12, 13, 15, 14}},
        {8, {8, 9, 11, 10, 14, 15, 13, 12, 4, 5, 7, 6, 2, 3, 1, 0}},
        {10, {16, 17, 19, 18, 22, 23, 21, 20, 28, 29, 31, 30}},
        {12, {32, 33, 35, 34, 38, 39, 37, 36, 44, 45, 47, 46}}};
    for (const auto& [nbpscs, first] : kFirst) {
        const std::span<const double> table = ZD::wlan::internal::qamLabelTable(nbpscs);
        // This must hold before the prefix is copied, since the iterator range below would
        // otherwise run past a short table.
        ASSERT_EQ(table.size(), static_cast<std::size_t>(1) << nbpscs);
        EXPECT_EQ(std::vector<double>(table.begin(), table.begin() + first.size()), first) << nbpscs;
    }
}

TEST(ConstellationMapTest, BpskShapesAndTheFourDimensionalForm)
{
    array<creal_T, 3> points;
    ZD::wlanConstellationMap(bitArray("01", 2, 1, 1), 1, points);
    ASSERT_EQ(points.size(0), 2);
    EXPECT_EQ(points[0].re, -1.0);
    EXPECT_EQ(points[1].re, 1.0);
    EXPECT_EQ(points[1].im, 0.0);

    // With no bits there are no points, yet the other two dimensions must still be carried over to
    // the output.
    ZD::wlanConstellationMap(bitArray("", 0, 3, 2), 4, points);
    EXPECT_EQ(points.size(0), 0);
    EXPECT_EQ(points.size(1), 3);
    EXPECT_EQ(points.size(2), 2);

    // Two segments of [8 x 2 x 1] bits, 16-QAM: each half maps as its 3-D slice.
    const std::string first = "0010101011010000", second = "1111000001011100";
    array<signed char, 4> four;
    // 32 bits make eight points, four to a segment, so point i of segment s is found at 4 * s + i.
    four.set_size(8, 2, 1, 2);
    const std::string all = first + second;
    for (int i = 0; i < four.numel(); ++i) four[i] = static_cast<signed char>(all[i] - '0');
    array<creal_T, 4> mapped;
    ZD::wlanConstellationMap(four, 4, mapped);
    ASSERT_EQ(mapped.numel(), 8);
    for (int s = 0; s < 2; ++s) {
        ZD::wlanConstellationMap(bitArray(s == 0 ? first : second, 8, 2, 1), 4, points);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mapped[4 * s + i].re, points[i].re);
            EXPECT_EQ(mapped[4 * s + i].im, points[i].im);
        }
    }
    // 0010 and 1010 and 1101 as the standard's examples give them.
    const double c = 1 / std::sqrt(10.0);
    // The first string starts 0010 1010 1101. In the last of these, 11 is level +1 and 01 is level
    // -1, which gives the signs expected of point 2.
    EXPECT_NEAR(mapped[0].re, -3 * c, 1e-15);
    EXPECT_NEAR(mapped[0].im, 3 * c, 1e-15);
    EXPECT_NEAR(mapped[1].re, 3 * c, 1e-15);
    EXPECT_NEAR(mapped[2].re, c, 1e-15);
    EXPECT_NEAR(mapped[2].im, -c, 1e-15);
}

TEST(ConstellationMapTest, QamModulateAndProcessSymbolsFollowTheGivenTable)
{
    array<double, 1> table;
    table.set_size(16);
    const std::span<const double> t = ZD::wlan::internal::qamLabelTable(4);
    for (int i = 0; i < 16; ++i) table[i] = t[i];
    array<signed char, 1> bits;
    bits.set_size(9);  // two points; the ninth bit is ignored
    // Groups of four give 0010 and 1010. The ninth bit starts a group that is never completed, so
    // the direct mapping below is given just the first eight.
    const std::string b = "001010101";
    for (int i = 0; i < 9; ++i) bits[i] = static_cast<signed char>(b[i] - '0');
    array<creal_T, 1> points;
    ZD::comm::internal::qam::modulate(bits, 16, table, points);
    ASSERT_EQ(points.size(0), 2);
    array<creal_T, 3> direct;
    ZD::wlanConstellationMap(bitArray("00101010", 8, 1, 1), 4, direct);
    EXPECT_EQ(points[0].re, direct[0].re);
    EXPECT_EQ(points[1].im, direct[1].im);

    array<unsigned int, 3> labels, positions;
    labels.set_size(2, 1, 1);
    labels[0] = 2;
    labels[1] = 8;
    // This is the table read in reverse, from label to position: label 2 stands first in the
    // 16-QAM table and label 8 last, hence 0 and 15.
    ZD::comm::internal::qam::processSymbols(labels, 16, table, positions);
    EXPECT_EQ(positions[0], 0u);
    EXPECT_EQ(positions[1], 15u);
}

// With the dual-carrier flag set, the output holds the mapped points followed by an equally long
// second set derived from them, so the point count doubles.
TEST(HeConstellationMapTest, DualCarrierCopiesForBpskQpskAndSixteenQam)
{
    array<creal_T, 3> p;
    ZD::wlan::internal::b_heConstellationMap(bitArray("10", 2, 1, 1), 1, true, p);
    ASSERT_EQ(p.size(0), 4);
    // Bits 1, 0 map to 1, -1. The second set repeats them with the sign of its second point
    // turned, giving 1, 1.
    const double expected[4] = {1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p[i].re, expected[i], 1e-12) << i;
        EXPECT_NEAR(p[i].im, 0.0, 1e-12) << i;
    }

    const double r = 1 / std::sqrt(2.0);
    ZD::wlan::internal::b_heConstellationMap(bitArray("01", 2, 1, 1), 2, true, p);
    ASSERT_EQ(p.size(0), 2);
    // The second point is the conjugate of the first: same real part, opposite imaginary part.
    EXPECT_NEAR(p[0].re, -r, 1e-15);
    EXPECT_NEAR(p[0].im, r, 1e-15);
    EXPECT_NEAR(p[1].re, -r, 1e-15);
    EXPECT_NEAR(p[1].im, -r, 1e-15);

    const double c = 1 / std::sqrt(10.0);
    // Both widths must give the same 16-QAM points here. 0000 and 0101 map to -3 and -1 on both
    // axes, and the second set is what the labels give with the two bits of each half swapped:
    // 0000 stays at -3, while 0101 becomes 1010, at +3.
    for (double nbpscs : {4.0, 6.0}) {
        ZD::wlan::internal::b_heConstellationMap(bitArray("00000101", 8, 1, 1), nbpscs, true, p);
        ASSERT_EQ(p.size(0), 4) << nbpscs;
        const double re[4] = {-3, -1, -3, 3};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(p[i].re, re[i] * c, 1e-15) << i;
            EXPECT_NEAR(p[i].im, re[i] * c, 1e-15) << i;
        }
    }

    // Without DCM the plain mapper; the 4-D form per segment as the 3-D one.
    array<signed char, 4> bits;
    // Four bits a segment are two QPSK points, doubled to four, which is why segment seg starts at
    // 4 * seg both in the bit string and in the output.
    bits.set_size(4, 1, 1, 2);
    const std::string s = "01101001";
    for (int i = 0; i < 8; ++i) bits[i] = static_cast<signed char>(s[i] - '0');
    array<creal_T, 4> four;
    ZD::wlan::internal::heConstellationMap(bits, 2, true, four);
    ASSERT_EQ(four.size(0), 4);
    for (int seg = 0; seg < 2; ++seg) {
        ZD::wlan::internal::b_heConstellationMap(bitArray(s.substr(4 * seg, 4), 4, 1, 1), 2, true, p);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(four[4 * seg + i].im, p[i].im);
    }
    // The same output array is reused, so its first dimension must shrink from four to two.
    ZD::wlan::internal::heConstellationMap(bits, 2, false, four);
    EXPECT_EQ(four.size(0), 2);
}

// Mapping through the interleaver's positions gives the points of the
// interleaved copy: BCC geometries of one to four streams and every order
// they carry; geometries that do not fit are left to the copy.
TEST(InterleavedConstellationMapTest, PointsOfTheInterleavedCopy)
{
    // n counts the bits of one stream in one block and equals columns * rows, as in 13 * 24 = 312.
    // The rotation is held in units of nbpscs bits and multiplied out at the calls.
    struct Case {
        int nbpscs, n, columns, rows, rotation, streams, symbols;
    };
    const Case cases[] = {
        {1, 48, 16, 3, 0, 1, 3},       // Non-HT BPSK
        {2, 96, 16, 6, 0, 1, 2},       // Non-HT QPSK
        {4, 192, 16, 12, 0, 1, 4},     // Non-HT 16-QAM
        {6, 288, 16, 18, 0, 1, 5},     // Non-HT 64-QAM
        {6, 312, 13, 24, 11, 2, 3},    // HT 20 MHz, two streams
        {4, 432, 18, 24, 29, 3, 2},    // HT 40 MHz, three streams
        {8, 936, 26, 36, 58, 4, 2},    // VHT 80 MHz 256-QAM, four streams
    };
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nbpscs << " bits, N " << c.n << ", " << c.streams << " streams");
        array<signed char, 2> bits;
        // Blocks follow one another down a column, with one column per stream.
        bits.set_size(c.n * c.symbols, c.streams);
        for (signed char& b : bits) b = static_cast<signed char>(rng() & 1);
        ZD::wlan::internal::InterleaverPositionCache cache;
        array<signed char, 2> interleaved;
        ZD::wlan::internal::bccInterleaveCore(cache, bits, c.nbpscs, c.n, c.columns, c.rows, c.rotation * c.nbpscs,
                                              interleaved);
        std::vector<creal_T> expected(static_cast<std::size_t>(bits.numel() / c.nbpscs));
        ZD::wlan::internal::mapConstellation(std::span<const signed char>(interleaved.data(), interleaved.numel()),
                                             c.nbpscs, expected);
        const std::span<const int> sources = ZD::wlan::internal::bccInterleaverSources(
            cache, c.nbpscs, c.n, c.columns, c.rows, c.rotation * c.nbpscs, c.streams);
        // The positions cover one block of every stream, 312 * 2 = 624 for the first two-stream
        // case, and serve all symbols.
        ASSERT_EQ(sources.size(), static_cast<std::size_t>(c.n * c.streams));
        std::vector<creal_T> got(expected.size());
        // The mapper reports by its return value whether it took the geometry, so the points are
        // compared only after a true result.
        ASSERT_TRUE(ZD::wlan::internal::mapInterleavedConstellation(
            std::span<const signed char>(bits.data(), bits.numel()), bits.size(0), c.streams, sources, c.nbpscs, got));
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].re, expected[i].re) << i;
            ASSERT_EQ(got[i].im, expected[i].im) << i;
        }
        // A column that ends inside a block, and a group width that does not
        // divide the block, are refused.
        EXPECT_FALSE(ZD::wlan::internal::mapInterleavedConstellation(
            std::span<const signed char>(bits.data(), bits.numel()), bits.size(0) - 1, c.streams, sources, c.nbpscs,
            got));
        // None of the block lengths above is a multiple of 5, so the width is refused in every
        // case.
        EXPECT_FALSE(ZD::wlan::internal::mapInterleavedConstellation(
            std::span<const signed char>(bits.data(), bits.numel()), bits.size(0), c.streams, sources, 5, got));
    }
    // A geometry that is not a permutation has no positions.
    ZD::wlan::internal::InterleaverPositionCache cache;
    // 16 * 17 is 272, short of the 288 bits in the block, and an empty span is how that is
    // reported.
    EXPECT_TRUE(ZD::wlan::internal::bccInterleaverSources(cache, 6, 288, 16, 17, 0, 1).empty());
}

}  // namespace
