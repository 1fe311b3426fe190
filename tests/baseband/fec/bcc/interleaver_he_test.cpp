/*
 * Checks the HE interleaver and deinterleaver entry points from three sides: the block geometry
 * for a given RU size, the agreement of interleaving with bccInterleaveCore, and the return of the
 * input after both directions. Data flows as signed bytes into an interleaver, is copied into
 * floats and goes through the matching deinterleaver. A round trip cannot see an error that both
 * directions share, so fixed positions and results built by hand with the core stand beside it.
 * Inputs come from fixed seeds, and small integers are exact as floats, so the comparisons need no
 * tolerance.
 */
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/fec/bcc/interleaver_he.h"
#include "baseband/fec/bcc/interleaver_he_deinterleave.h"

#include "../fec_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using fec_test::column;
using fec_test::values;
namespace wi = ZD::wlan::internal;

// Uses the whole signed char range instead of 0 and 1, so a value that lands in a wrong place is
// unlikely to equal the one expected there.
std::vector<signed char> randomBytes(int n, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<signed char> v(static_cast<std::size_t>(n));
    // The cast to int comes before the subtraction: the remainder is unsigned, and taking 128 from
    // it directly would wrap for values below 128.
    for (auto& x : v) x = static_cast<signed char>(static_cast<int>(rng() % 256) - 128);
    return v;
}

// Columns times rows is the block size: RU 106 with b = 4 and DCM gives 17 x 12 = 204, which is 51
// tones times 4 bits.
TEST(HeInterleaverGeometry, ColumnsRowsAndRotationByRuSize)
{
    struct Case {
        double ru, b;
        bool dcm;
        double columns, rows, rotation;
    };
    const double nan = std::nan("");
    // The rows also fix the edge cases: 106.9 counts as 106, the unlisted size 20 gets the row of
    // 242, and RU 78 under DCM keeps 3 rows for b = 1 and b = 4 alike.
    const Case cases[] = {
        {26, 2, false, 8, 6, 2},     {26, 1, true, 4, 3, 2},      {52, 4, true, 8, 12, 2},
        {52, 2, false, 16, 6, 11},   {56, 2, true, 13, 4, nan},   {56, 1, false, 13, 4, nan},
        {78, 1, true, 12, 3, nan},   {78, 4, true, 12, 3, nan},   {78, 2, false, 18, 8, 18},
        {106, 4, true, 17, 12, 11},  {106, 1, false, 17, 6, 29},  {106.9, 1, false, 17, 6, 29},
        {132, 6, false, 21, 36, 31}, {132, 1, true, 21, 3, nan},  {242, 8, false, 26, 72, 58},
        {242, 1, true, 13, 9, 29},   {484, 2, false, 26, 18, 58}, {20, 1, false, 26, 9, 58},
    };
    for (const Case& c : cases) {
        double rows = 0;
        double rotation = 0;
        EXPECT_EQ(wi::heBCCInterleaveParameters(c.ru, c.b, c.dcm, rows, rotation), c.columns) << c.ru;
        EXPECT_EQ(rows, c.rows) << c.ru;
        // NaN compares unequal to itself, so EXPECT_EQ could not confirm a rotation that is
        // expected to be NaN.
        if (std::isnan(c.rotation)) {
            EXPECT_TRUE(std::isnan(rotation)) << c.ru;
        } else {
            EXPECT_EQ(rotation, c.rotation) << c.ru;
        }
        double rows2 = 0;
        double rotation2 = 0;
        // This form takes DCM as a double. Passing NaN for true checks that it selects the DCM row
        // just as a nonzero number would.
        EXPECT_EQ(wi::b_heBCCInterleaveParameters(c.ru, c.b, c.dcm ? nan : 0.0, rows2, rotation2), c.columns);
        EXPECT_EQ(rows2, rows);
    }
}

TEST(HeInterleaverGeometry, BlockHoldsTheDataTonesOfTheRu)
{
    // Data subcarriers of each RU (halved under DCM) times the coded bits per subcarrier.
    struct Case {
        double ru;
        int dataTones;
    };
    const Case cases[] = {{26, 24}, {52, 48}, {56, 52}, {78, 72}, {106, 102}, {132, 126}, {242, 234}};
    for (const Case& c : cases) {
        for (int b : {1, 2, 4}) {
            double rows = 0;
            double rotation = 0;
            const double columns = wi::heBCCInterleaveParameters(c.ru, b, false, rows, rotation);
            EXPECT_EQ(columns * rows, c.dataTones * b) << c.ru;
        }
        // DCM is checked with one bit per subcarrier because the rows do not grow with b for all
        // sizes: RU 78 stays at 12 x 3 = 36, which equals half its 72 tones for b = 1 but not for
        // b = 4.
        double rows = 0;
        double rotation = 0;
        const double columns = wi::heBCCInterleaveParameters(c.ru, 1, true, rows, rotation);
        EXPECT_EQ(columns * rows, c.dataTones / 2) << c.ru << " with DCM";
    }
}

coder::array<signed char, 3> asColumn3(const std::vector<signed char>& bits)
{
    coder::array<signed char, 3> a;
    a.set_size(static_cast<int>(bits.size()), 1, 1);
    for (std::size_t i = 0; i < bits.size(); ++i) a[static_cast<int>(i)] = bits[i];
    return a;
}

// The DCM block of RU 106 has 17 x 3 = 51 places, but a padded symbol takes 50 input bits and a
// zero. The expected output is made by inserting those zeros by hand and running the core on the
// result.
TEST(HeInterleaver, DcmWithBpskInsertsOnePadBitPerSymbol)
{
    struct Case {
        const char* name;
        int length;
        double lastSymbolBits;
        std::vector<int> padAfter;  // input counts after which a zero is inserted
    };
    // A last-symbol count of 51 means that the last symbol is padded too, a smaller one that it is
    // not. Inputs of 100, 101 and 51 bits thus become 102, 102 and 51, whole blocks in all three
    // cases.
    const Case cases[] = {
        {"two full symbols", 100, 51, {50, 100}},
        {"short last symbol", 101, 12, {50}},
        {"a single symbol with a short last symbol", 51, 7, {}},
    };
    for (const Case& c : cases) {
        const std::vector<signed char> bits = randomBytes(c.length, 5);
        std::vector<signed char> padded;
        for (int i = 0; i < c.length; ++i) {
            padded.push_back(bits[static_cast<std::size_t>(i)]);
            // padAfter counts input bits from one, so the zero follows bit number p. With {50,
            // 100} the zeros stand at indexes 50 and 101 of the padded list.
            for (int p : c.padAfter) {
                if (i + 1 == p) padded.push_back(0);
            }
        }
        coder::array<signed char, 3> expected;
        wi::bccInterleaveCore(asColumn3(padded), 1, 51, 17, 3, 11, expected);
        coder::array<signed char, 3> out;
        wi::heBCCInterleave(asColumn3(bits), 106, 1, 51, true, c.lastSymbolBits, out);
        EXPECT_EQ(values(out), values(expected)) << c.name;

        coder::array<signed char, 2> bits2;
        bits2.set_size(c.length, 1);
        for (int i = 0; i < c.length; ++i) bits2[i] = bits[static_cast<std::size_t>(i)];
        coder::array<signed char, 2> out2;
        wi::c_heBCCInterleave(bits2, 106, 1, 51, true, c.lastSymbolBits, out2);
        EXPECT_EQ(values(out2), values(expected)) << c.name;

        // And the receiver drops the pad bits again.
        coder::array<float, 3> soft;
        soft.set_size(out.numel(), 1, 1);
        for (int i = 0; i < out.numel(); ++i) soft[i] = out[i];
        coder::array<float, 3> restored;
        wi::heBCCDeinterleave(soft, 106, 1, 51, 1.0, c.lastSymbolBits, restored);
        // Comparing whole vectors checks the length as well: the second case must shrink from 102
        // soft values to 101.
        EXPECT_EQ(values(restored), std::vector<float>(bits.begin(), bits.end())) << c.name;
        coder::array<double, 2> sizes;
        sizes.set_size(1, 1);
        sizes[0] = 106;
        wi::b_heBCCDeinterleave(soft, sizes, 1, 51, true, c.lastSymbolBits, restored);
        EXPECT_EQ(values(restored), std::vector<float>(bits.begin(), bits.end())) << c.name;
    }
}

// Each case breaks one condition for padding: one bit per subcarrier, one stream, and an RU whose
// DCM block is odd (51 for RU 106, but 24 for RU 52).
TEST(HeInterleaver, NoPadBitsOutsideDcmWithBpskOnOddRus)
{
    struct Case {
        const char* name;
        double ru, b, n;
        int streams;
    };
    const Case cases[] = {
        {"DCM with QPSK", 106, 2, 102, 1},
        {"DCM with two streams", 106, 1, 51, 2},
        {"DCM on a 52-tone RU", 52, 1, 24, 1},
    };
    for (const Case& c : cases) {
        double rows = 0;
        double rotation = 0;
        const double columns = wi::heBCCInterleaveParameters(c.ru, c.b, true, rows, rotation);
        coder::array<signed char, 3> in;
        // Two full blocks per stream go in, so an inserted pad bit would show as a longer first
        // dimension as well as in shifted values.
        in.set_size(static_cast<int>(2 * c.n), c.streams, 1);
        const std::vector<signed char> bits = randomBytes(in.numel(), 9);
        for (int i = 0; i < in.numel(); ++i) in[i] = bits[static_cast<std::size_t>(i)];
        coder::array<signed char, 3> expected;
        wi::bccInterleaveCore(in, c.b, c.n, columns, rows, rotation, expected);
        coder::array<signed char, 3> out;
        wi::heBCCInterleave(in, c.ru, c.b, c.n, true, c.n, out);
        EXPECT_EQ(values(out), values(expected)) << c.name;
        EXPECT_EQ(out.size(0), in.size(0)) << c.name;
    }
}

TEST(HeInterleaver, RoundTripForEveryRuSizeWithAndWithoutDcm)
{
    struct Case {
        double ru;
        int dataTones;
    };
    const Case cases[] = {{26, 24}, {52, 48}, {78, 72}, {106, 102}, {132, 126}, {242, 234}};
    for (const Case& c : cases) {
        for (bool dcm : {false, true}) {
            for (int b : {1, 2, 4, 6, 8, 10}) {
                const bool constantRows = c.ru == 78 || c.ru == 132;
                // RUs 78 and 132 are left out for DCM with b above 1, since their block would not
                // match n: for RU 78 and b = 4, n is 144 while columns times rows is 36, and the
                // assertion below would end the test.
                if (dcm && (b > 4 || (constantRows && b > 1))) continue;  // DCM is used up to 16-QAM
                // Half of 102, 126 and 234 tones is 51, 63 and 117, all odd, so these sizes get a
                // pad bit.
                const bool padded = dcm && b == 1 && (c.ru == 106 || c.ru == 132 || c.ru == 242);
                const int n = (dcm ? c.dataTones / 2 : c.dataTones) * b;
                double rows = 0;
                double rotation = 0;
                ASSERT_EQ(wi::heBCCInterleaveParameters(c.ru, b, dcm, rows, rotation) * rows, n);
                const int streams = (dcm || constantRows) ? 1 : 4;
                // A padded symbol takes one input bit less than its block holds: for RU 106, 3 x
                // 50 = 150 bits go in and 153 come out.
                const int perSymbol = padded ? n - 1 : n;
                coder::array<signed char, 3> in;
                in.set_size(3 * perSymbol, streams, 1);
                const std::vector<signed char> bits = randomBytes(in.numel(), static_cast<std::uint32_t>(n));
                for (int i = 0; i < in.numel(); ++i) in[i] = bits[static_cast<std::size_t>(i)];
                coder::array<signed char, 3> out;
                // Passing n as the last-symbol count marks the last symbol as full, so it is
                // padded like the others. Both deinterleavers must get the same count to drop the
                // same bits.
                wi::heBCCInterleave(in, c.ru, b, n, dcm, n, out);
                coder::array<float, 3> soft;
                soft.set_size(out.size(0), out.size(1), out.size(2));
                for (int i = 0; i < out.numel(); ++i) soft[i] = out[i];
                coder::array<float, 3> restored;
                wi::heBCCDeinterleave(soft, c.ru, b, n, dcm ? 1.0 : 0.0, n, restored);
                EXPECT_EQ(values(restored), std::vector<float>(bits.begin(), bits.end()))
                    << "RU " << c.ru << " B " << b << (dcm ? " DCM" : "");
                coder::array<double, 2> sizes;
                sizes.set_size(1, 1);
                sizes[0] = c.ru;
                wi::b_heBCCDeinterleave(soft, sizes, b, n, dcm, n, restored);
                EXPECT_EQ(values(restored), std::vector<float>(bits.begin(), bits.end()))
                    << "EHT form, RU " << c.ru << " B " << b << (dcm ? " DCM" : "");
            }
        }
    }
}

// This form gets no RU size. Each spot {k, p} says that bit k of a block goes to place p; cases
// without spots rest on the round trip.
TEST(HeInterleaver, SigContentChannelForm)
{
    struct Case {
        double b;
        bool dcm;
        int n;
        std::vector<std::pair<int, int>> spots;
    };
    // With n = 208 the 13 columns have 16 rows, so bit k starts from 16k, and in the listed odd
    // columns it lands one place further: bit 1 at 17, bit 2 at 32, bit 3 at 49.
    const Case cases[] = {
        {1, false, 52, {{1, 4}, {13, 1}}},
        {1, true, 26, {{1, 2}, {13, 1}}},
        {4, false, 208, {{0, 0}, {1, 17}, {2, 32}, {3, 49}, {4, 64}, {5, 81}}},
        {2, true, 52, {}},
        {6, false, 312, {}},
    };
    for (const Case& c : cases) {
        for (const auto& [k, p] : c.spots) {
            std::vector<signed char> one(static_cast<std::size_t>(2 * c.n), 0);
            // Setting the bit in the second block also checks that the block offset is kept.
            one[static_cast<std::size_t>(c.n + k)] = 1;  // in the second block
            coder::array<signed char, 1> out;
            wi::b_heBCCInterleave(column(one), c.b, c.n, c.dcm, out);
            ASSERT_EQ(out.numel(), 2 * c.n);
            EXPECT_EQ(out[c.n + p], 1) << "B " << c.b << " bit " << k;
        }
        const std::vector<signed char> bits = randomBytes(3 * c.n, 2);
        coder::array<signed char, 1> out;
        wi::b_heBCCInterleave(column(bits), c.b, c.n, c.dcm, out);
        std::vector<float> soft(out.begin(), out.end());
        coder::array<float, 1> restored;
        wi::heBCCDeinterleave(column(soft), c.b, c.n, c.dcm ? 1.0 : 0.0, restored);
        EXPECT_EQ(values(restored), std::vector<float>(bits.begin(), bits.end())) << "B " << c.b;
    }
}

TEST(HeDeinterleaver, USigBlocks)
{
    // Each input equals its own index, so an output value names the position it was read from. For
    // k = 14 that is 4 x 1 + 1 = 5.
    std::vector<float> ramp(104);
    for (int i = 0; i < 104; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i);
    coder::array<float, 1> out;
    wi::heBCCDeinterleave(column(ramp), out);
    ASSERT_EQ(out.numel(), 104);
    for (int blk = 0; blk < 2; ++blk) {
        for (int k = 0; k < 52; ++k) {
            EXPECT_EQ(out[52 * blk + k], static_cast<float>(52 * blk + 4 * (k % 13) + k / 13));
        }
    }
    EXPECT_EQ(out[1], 4.0f);
    EXPECT_EQ(out[13], 1.0f);
}

// The input is interleaved by the core with the columns and rows expected for the sizes, so it
// comes back only if the deinterleaver picks a matching geometry. An empty size list must give the
// 26 x 9 block.
TEST(HeDeinterleaver, EhtGeometryRowFromTheRuSizeRow)
{
    struct Case {
        std::vector<double> sizes;
        bool dcm;
        double b, n, columns, rows;
    };
    const Case cases[] = {
        {{78}, true, 1, 36, 12, 3},
        {{26, 26}, false, 2, 48, 8, 6},
        {{}, false, 1, 234, 26, 9},
        {{52, 26}, false, 1, 234, 26, 9},  // a multiple RU given by components takes the widest row
    };
    for (const Case& c : cases) {
        coder::array<double, 2> sizes;
        sizes.set_size(1, static_cast<int>(c.sizes.size()));
        for (std::size_t i = 0; i < c.sizes.size(); ++i) sizes[static_cast<int>(i)] = c.sizes[i];
        // Build what the geometry's inverse would give and compare.
        const int n = static_cast<int>(c.n);
        coder::array<signed char, 3> in;
        in.set_size(n, 1, 1);
        const std::vector<signed char> bits = randomBytes(n, 4);
        for (int i = 0; i < n; ++i) in[i] = bits[static_cast<std::size_t>(i)];
        coder::array<signed char, 3> out;
        // Rotation 0 serves all cases because a single stream is not rotated, whatever rotation
        // its RU has.
        wi::bccInterleaveCore(in, c.b, c.n, c.columns, c.rows, 0, out);
        coder::array<float, 3> soft;
        soft.set_size(n, 1, 1);
        for (int i = 0; i < n; ++i) soft[i] = out[i];
        coder::array<float, 3> restored;
        wi::b_heBCCDeinterleave(soft, sizes, c.b, c.n, c.dcm, c.n, restored);
        EXPECT_EQ(values(restored), std::vector<float>(bits.begin(), bits.end())) << c.sizes.size();
    }

    coder::array<bool, 2> flags;
    coder::array<double, 2> one;
    one.set_size(1, 1);
    one[0] = 132;
    const unsigned char padded[3] = {106, 132, 242};
    // The one size is compared with all three entries, so flags must grow from empty to three
    // elements, true just at 132.
    ZD::binary_expand_op_176(flags, one, padded);
    ASSERT_EQ(flags.numel(), 3);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    EXPECT_FALSE(flags[2]);
}

}  // namespace
