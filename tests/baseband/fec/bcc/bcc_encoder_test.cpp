#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/bcc_trellis.h"

#include "../fec_test_support.h"

#include <gtest/gtest.h>

namespace {

using fec_test::column;
using fec_test::values;

// The encoder as the standard draws it: a shift register of the six previous
// inputs x(n-1) .. x(n-6); output A = x(n)+x(n-2)+x(n-3)+x(n-5)+x(n-6),
// output B = x(n)+x(n-1)+x(n-2)+x(n-3)+x(n-6) (mod 2).
std::vector<signed char> referenceEncode(const std::vector<signed char>& bits)
{
    int x[7] = {};
    std::vector<signed char> out;
    for (signed char b : bits) {
        for (int k = 6; k > 0; --k) x[k] = x[k - 1];
        x[0] = b;
        out.push_back(static_cast<signed char>(x[0] ^ x[2] ^ x[3] ^ x[5] ^ x[6]));
        out.push_back(static_cast<signed char>(x[0] ^ x[1] ^ x[2] ^ x[3] ^ x[6]));
    }
    return out;
}

// Keeps the transmitted bits of the standard's puncturing over A1 B1 A2 B2 ...
std::vector<signed char> referencePuncture(const std::vector<signed char>& coded, const std::vector<int>& keep)
{
    std::vector<signed char> out;
    const std::size_t period = keep.size();
    const std::size_t whole = coded.size() / period * period;
    for (std::size_t i = 0; i < whole; ++i) {
        if (keep[i % period]) out.push_back(coded[i]);
    }
    return out;
}

TEST(BccTrellis, RowsFollowTheGeneratorsAndTheStateShift)
{
    const int row0[64] = {0, 3, 2, 1, 0, 3, 2, 1, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 0, 3, 2, 1, 0, 3, 2, 1,
                          1, 2, 3, 0, 1, 2, 3, 0, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0, 3, 1, 2, 3, 0, 1, 2, 3, 0};
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(ZD::bccTrellis[s], row0[s]) << "state " << s;
        EXPECT_EQ(ZD::bccTrellis[64 + s], row0[s] ^ 3) << "state " << s;
        EXPECT_EQ(ZD::bccTrellis[128 + s], s >> 1);
        EXPECT_EQ(ZD::bccTrellis[192 + s], (s >> 1) | 32);
        for (int u = 0; u < 2; ++u) {
            // state bit 5 is x(n-1), bit 0 is x(n-6)
            int x[7] = {u};
            for (int k = 1; k <= 6; ++k) x[k] = (s >> (6 - k)) & 1;
            const int a = x[0] ^ x[2] ^ x[3] ^ x[5] ^ x[6];
            const int b = x[0] ^ x[1] ^ x[2] ^ x[3] ^ x[6];
            EXPECT_EQ(ZD::bccTrellis[u * 64 + s], (a << 1) | b) << "state " << s << " input " << u;
        }
    }
}

TEST(BccEncoder, ParametersPerRate)
{
    struct Case {
        double rate;
        std::vector<double> pattern;
        double depth;
    };
    const Case cases[] = {
        {0.5, {}, 30},
        {2.0 / 3.0, {1, 1, 1, 0}, 45},
        {0.75, {1, 1, 1, 0, 0, 1}, 60},
        {5.0 / 6.0, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 90},
        {0.8, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 90},
    };
    for (const Case& c : cases) {
        coder::array<double, 1> pattern;
        double depth = 0;
        EXPECT_EQ(ZD::wlan::internal::bccEncodeParameters(c.rate, pattern, depth), c.rate);
        EXPECT_EQ(values(pattern), c.pattern) << c.rate;
        EXPECT_EQ(depth, c.depth) << c.rate;
        coder::array<double, 1> again;
        ZD::wlan::internal::bccEncodeParameters(c.rate, again);
        EXPECT_EQ(values(again), c.pattern);
    }
}

TEST(BccEncoder, UnpuncturedOutputMatchesTheShiftRegister)
{
    const std::vector<signed char> bits = fec_test::randomBits(200, 7);
    coder::array<signed char, 2> coded;
    ZD::convenc(column(bits), coder::array<double, 1>(), coded);
    ASSERT_EQ(coded.size(0), 400);
    ASSERT_EQ(coded.size(1), 1);
    EXPECT_EQ(values(coded), referenceEncode(bits));

    coder::array<signed char, 1> vectorCoded;
    ZD::wlanBCCEncode(column(bits), vectorCoded);
    EXPECT_EQ(values(vectorCoded), referenceEncode(bits));

    // The impulse response of the two generators.
    ZD::convenc(column<signed char>({1, 0, 0, 0, 0, 0, 0}), coder::array<double, 1>(), coded);
    EXPECT_EQ(values(coded), (std::vector<signed char>{1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 1}));
}

TEST(BccEncoder, PuncturingKeepsTheStandardPositions)
{
    struct Case {
        double rate;
        std::vector<int> keep;
        int messageBits;
        std::size_t codedBits;
    };
    // 2/3 sends A1 B1 A2; 3/4 sends A1 B1 A2 B3; 5/6 sends A1 B1 A2 B3 A4 B5.
    const Case cases[] = {
        {2.0 / 3.0, {1, 1, 1, 0}, 12, 18},
        {0.75, {1, 1, 1, 0, 0, 1}, 9, 12},
        {0.75, {1, 1, 1, 0, 0, 1}, 7, 8},  // 14 coded bits: the last two fall outside whole periods
        {5.0 / 6.0, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 10, 12},
        {5.0 / 6.0, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 300, 360},
    };
    for (const Case& c : cases) {
        const std::vector<signed char> bits = fec_test::randomBits(c.messageBits, 11);
        coder::array<double, 1> pattern;
        ZD::wlan::internal::bccEncodeParameters(c.rate, pattern);
        coder::array<signed char, 2> coded;
        ZD::convenc(column(bits), pattern, coded);
        EXPECT_EQ(coded.size(1), 1);
        EXPECT_EQ(values(coded).size(), c.codedBits) << c.rate << " " << c.messageBits;
        EXPECT_EQ(values(coded), referencePuncture(referenceEncode(bits), c.keep)) << c.rate;
    }
}

TEST(BccEncoder, ShapesOfShortMessages)
{
    coder::array<double, 1> noPattern;
    coder::array<double, 1> threeQuarters;
    ZD::wlan::internal::bccEncodeParameters(0.75, threeQuarters);
    coder::array<signed char, 2> coded;

    ZD::convenc(coder::array<signed char, 1>(), noPattern, coded);
    EXPECT_EQ(coded.size(0), 0);
    EXPECT_EQ(coded.size(1), 0);

    ZD::convenc(column<signed char>({1}), noPattern, coded);
    EXPECT_EQ(coded.size(0), 1);
    EXPECT_EQ(coded.size(1), 2);
    EXPECT_EQ(values(coded), (std::vector<signed char>{1, 1}));

    ZD::convenc(column<signed char>({1}), threeQuarters, coded);
    EXPECT_EQ(coded.size(1), 1);
    EXPECT_EQ(coded.numel(), 0);

    coder::array<signed char, 1> vectorCoded;
    ZD::wlanBCCEncode(coder::array<signed char, 1>(), vectorCoded);
    EXPECT_EQ(vectorCoded.numel(), 0);
}

TEST(BccEncoder, OneElementThirdArgumentIsTheInitialState)
{
    // State 5 holds x(n-4) = x(n-6) = 1: the same as feeding 1 0 1 0 0 0 first.
    const std::vector<signed char> bits = fec_test::randomBits(20, 3);
    std::vector<signed char> primed = {1, 0, 1, 0, 0, 0};  // x(n-6) .. x(n-1) of state 5 = 0b000101
    std::vector<signed char> full = primed;
    full.insert(full.end(), bits.begin(), bits.end());
    std::vector<signed char> expected = referenceEncode(full);
    expected.erase(expected.begin(), expected.begin() + 12);

    coder::array<signed char, 2> coded;
    ZD::convenc(column(bits), column<double>({5.0}), coded);
    EXPECT_EQ(values(coded), expected);
}

TEST(BccEncoder, MatrixFormEncodesColumnsOnTheirOwn)
{
    const int rows = 30;
    const std::vector<signed char> a = fec_test::randomBits(rows, 21);
    const std::vector<signed char> b = fec_test::randomBits(rows, 22);
    coder::array<signed char, 2> bits;
    bits.set_size(rows, 2);
    for (int r = 0; r < rows; ++r) {
        bits.at(r, 0) = a[static_cast<std::size_t>(r)];
        bits.at(r, 1) = b[static_cast<std::size_t>(r)];
    }
    struct Case {
        double rate;
        std::vector<int> keep;
    };
    const Case cases[] = {{0.5, {1, 1}}, {2.0 / 3.0, {1, 1, 1, 0}}, {0.75, {1, 1, 1, 0, 0, 1}},
                          {5.0 / 6.0, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}}};
    for (const Case& c : cases) {
        coder::array<signed char, 2> coded;
        ZD::wlanBCCEncode(bits, c.rate, coded);
        const std::vector<signed char> ea = referencePuncture(referenceEncode(a), c.keep);
        const std::vector<signed char> eb = referencePuncture(referenceEncode(b), c.keep);
        ASSERT_EQ(coded.size(0), static_cast<int>(ea.size())) << c.rate;
        ASSERT_EQ(coded.size(1), 2);
        for (int r = 0; r < coded.size(0); ++r) {
            EXPECT_EQ(coded.at(r, 0), ea[static_cast<std::size_t>(r)]);
            EXPECT_EQ(coded.at(r, 1), eb[static_cast<std::size_t>(r)]);
        }
    }
    coder::array<signed char, 2> empty;
    empty.set_size(0, 3);
    coder::array<signed char, 2> coded;
    ZD::wlanBCCEncode(empty, 0.75, coded);
    EXPECT_EQ(coded.size(0), 0);
    EXPECT_EQ(coded.size(1), 3);
}

// Every message length from 1 to 70 bits, so that each way through the encoder
// (whole pattern periods, groups of four bits, the last bits one by one) ends
// at every place, and lengths around the ends of the encoder's 64-bit words:
// the standard rates, an unpunctured code, and a pattern of
// the caller's own (eight elements, one of them 2, which counts as kept);
// each message also with its ones written as other non-zero values.
TEST(BccEncoder, EveryLengthMatchesTheShiftRegister)
{
    struct Case {
        std::vector<double> pattern;
        std::vector<int> keep;
    };
    const Case cases[] = {
        {{}, {1, 1}},
        {{1, 1, 1, 0}, {1, 1, 1, 0}},
        {{1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}},
        {{1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}},
        {{1, 0, 2, 1, 0, 1, 1, 1}, {1, 0, 1, 1, 0, 1, 1, 1}},
    };
    std::vector<int> lengths;
    for (int n = 1; n <= 70; ++n) lengths.push_back(n);
    for (const int n : {127, 128, 129, 190, 191, 192, 193, 255, 256, 257, 320, 1001}) lengths.push_back(n);
    for (const Case& c : cases) {
        for (const int n : lengths) {
            const std::vector<signed char> bits = fec_test::randomBits(n, 100 + n);
            coder::array<double, 1> pattern;
            pattern.set_size(static_cast<int>(c.pattern.size()));
            for (std::size_t i = 0; i < c.pattern.size(); ++i) pattern[static_cast<int>(i)] = c.pattern[i];
            coder::array<signed char, 2> coded;
            ZD::convenc(column(bits), pattern, coded);
            const auto expected = referencePuncture(referenceEncode(bits), c.keep);
            EXPECT_EQ(values(coded), expected) << c.pattern.size() << "-element pattern, " << n << " bits";
            // Any non-zero element is a 1, whichever of its bits are set.
            std::vector<signed char> odd = bits;
            const signed char ones[] = {2, -1, -128, 64, 1, 16};
            for (std::size_t i = 0; i < odd.size(); ++i) {
                if (odd[i] != 0) odd[i] = ones[i % 6];
            }
            ZD::convenc(column(odd), pattern, coded);
            EXPECT_EQ(values(coded), expected) << c.pattern.size() << "-element pattern, " << n << " odd ones";
        }
    }
}

}  // namespace
