/*
 * Checks the convolutional decoders in two ways. Noisy input is compared with the general stream
 * decoder run at a stated depth and puncture pattern, and clean encoded messages must come back
 * unchanged. Soft input carries bits as signs, negative for 1, and hard input as 0 and 1;
 * functions for both kinds are tested side by side. Guard bytes and an allocation count check the
 * versions that write to a caller's buffer.
 */
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/viterbi_decoder.h"

#include "../../support/allocation_count.h"
#include "../fec_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using fec_test::column;
using fec_test::values;

// The signs are random and not a codeword, so there is no right message to recover. The values
// serve only to compare two decoders, and the strong noise makes them take many close decisions.
std::vector<float> noisySoft(int count, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> n(0.0f, 1.3f);
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        const float bit = rng() & 1 ? 1.0f : -1.0f;  // drawn before its noise
        x = bit + n(rng);
    }
    return v;
}

// Slices the same noisy values, so a negative one becomes bit 1 as in the soft convention.
std::vector<float> noisyHard(int count, std::uint32_t seed)
{
    std::vector<float> v;
    for (float s : noisySoft(count, seed)) v.push_back(s < 0 ? 1.0f : 0.0f);
    return v;
}

// The independent side of the comparisons. It keeps the first wanted bits of the decoded stream,
// so the caller must not ask for more than the decoder returns.
std::vector<signed char> viaStreamDecoder(const std::vector<float>& in, bool soft, double depth,
                                          const std::vector<double>& pattern, std::size_t wanted)
{
    coder::array<float, 2> decoded;
    if (soft) {
        ZD::b_vitdec(column(in), depth, column(pattern), decoded);
    } else {
        ZD::vitdec(column(in), depth, column(pattern), decoded);
    }
    std::vector<signed char> out;
    for (std::size_t i = 0; i < wanted; ++i) out.push_back(static_cast<signed char>(decoded[static_cast<int>(i)]));
    return out;
}

using VectorMember = void (*)(const coder::array<float, 1>&, coder::array<signed char, 1>&);

// Every fixed member gives the bits of the stream decoder run with its depth.
TEST(BccDecode, FixedMembersMatchTheStreamDecoder)
{
    // The depth is part of what is checked: the L-SIG functions must match a depth of 24, the
    // others 30.
    struct Case {
        const char* name;
        VectorMember member;
        bool soft;
        double depth;
    };
    const Case cases[] = {
        {"L-SIG hard", ZD::wlanBCCDecode, false, 24},
        {"L-SIG soft", ZD::b_wlanBCCDecode, true, 24},
        {"depth-30 hard", ZD::d_wlanBCCDecode, false, 30},
        {"depth-30 soft", ZD::c_wlanBCCDecode, true, 30},
    };
    for (const Case& c : cases) {
        for (int count : {48, 52, 104, 300}) {
            const std::vector<float> in = c.soft ? noisySoft(count, 17u + static_cast<std::uint32_t>(count))
                                                 : noisyHard(count, 17u + static_cast<std::uint32_t>(count));
            coder::array<signed char, 1> bits;
            c.member(column(in), bits);
            // Rate 1/2 without puncturing yields one bit for two inputs, so 48 values give 24
            // bits.
            EXPECT_EQ(values(bits), viaStreamDecoder(in, c.soft, c.depth, {1, 1}, static_cast<std::size_t>(count / 2)))
                << c.name << " " << count;
        }
        coder::array<signed char, 1> bits;
        // Empty input must give an empty result.
        c.member(coder::array<float, 1>(), bits);
        EXPECT_EQ(bits.numel(), 0) << c.name;
    }

    for (bool soft : {false, true}) {
        const std::vector<float> in = soft ? noisySoft(100, 5) : noisyHard(100, 5);
        signed char buffer[49];
        // 77 is no bit value, so a write past the 48th entry would be noticed.
        buffer[48] = 77;
        if (soft) {
            ZD::b_wlanBCCDecode(column(in), buffer);
        } else {
            ZD::wlanBCCDecode(column(in), buffer);
        }
        // Of the 100 values only the first 96 may count, as 48 bits at rate 1/2 need no more. The
        // expected bits are therefore decoded from those 96 alone.
        const std::vector<float> first96(in.begin(), in.begin() + 96);
        EXPECT_EQ(std::vector<signed char>(buffer, buffer + 48), viaStreamDecoder(first96, soft, 30, {1, 1}, 48));
        EXPECT_EQ(buffer[48], 77) << "exactly 48 bits are written";
    }
}

// The 52-bit head of a depth-30 rate-1/2 decode (HE-SIG-A, U-SIG) written into
// a caller's span: the first bits of the whole decode, zeros where the decode is
// shorter, nothing past the span, and no array taken from the heap.
TEST(BccDecode, HalfRateHeadIsTheStartOfTheWholeDecode)
{
    using ZD::wlan::internal::ViterbiMetric;
    for (bool soft : {false, true}) {
        // The lengths lie on both sides of 104, the input needed for 52 bits, and include 0 and 1,
        // where the zero fill must supply most or all of the output.
        for (int count : {0, 1, 51, 103, 104, 105, 300}) {
            const std::vector<float> in = soft ? noisySoft(count, 60u + static_cast<std::uint32_t>(count))
                                               : noisyHard(count, 60u + static_cast<std::uint32_t>(count));
            coder::array<signed char, 1> whole;
            if (soft) {
                ZD::c_wlanBCCDecode(column(in), whole);
            } else {
                ZD::d_wlanBCCDecode(column(in), whole);
            }
            std::vector<signed char> expected(52, 0);
            for (int i = 0; i < 52 && i < whole.numel(); ++i) expected[static_cast<std::size_t>(i)] = whole[i];
            signed char head[53];
            // Filling with 77 also shows that the zeros after a short decode are really written
            // and were not there before.
            std::fill(head, head + 53, static_cast<signed char>(77));
            // Only the decode itself is counted; the input and the expected bits are built
            // beforehand.
            const long allocations = zdtest::allocationsOf([&] {
                ZD::wlan::internal::bccDecodeHalfRate(soft ? ViterbiMetric::soft : ViterbiMetric::hard, in, 30.0,
                                                      {head, 52});
            });
            EXPECT_EQ(std::vector<signed char>(head, head + 52), expected) << soft << " " << count;
            EXPECT_EQ(head[52], 77) << "exactly 52 bits are written";
            EXPECT_EQ(allocations, 0) << soft << " " << count;
        }
    }
}

// An input of all zeros favours neither bit, so every path scores the same and the result comes
// from the tie rules alone. The expected pattern is zeros with six ones at the end; a change in
// how ties are broken may show here first.
TEST(BccDecode, AllTieInputsOfTheSigMembers)
{
    coder::array<signed char, 1> lsig;
    ZD::b_wlanBCCDecode(column(std::vector<float>(48, 0.0f)), lsig);
    std::vector<signed char> expected(24, 0);
    for (int i = 18; i < 24; ++i) expected[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(values(lsig), expected);

    signed char htsig[48];
    ZD::b_wlanBCCDecode(column(std::vector<float>(96, 0.0f)), htsig);
    std::vector<signed char> expected48(48, 0);
    for (int i = 42; i < 48; ++i) expected48[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(std::vector<signed char>(htsig, htsig + 48), expected48);
}

TEST(BccDecode, RateMembersDecodeNoiselessStreams)
{
    struct Case {
        double rate;
        int messageBits;
    };
    // The message lengths fit whole puncture periods. The last case has only 24 bits, fewer than
    // the depth of 60 used at rate 3/4, and must still come back complete.
    const Case cases[] = {{0.5, 120}, {2.0 / 3.0, 120}, {0.75, 120}, {5.0 / 6.0, 120}, {0.75, 24}};
    for (const Case& c : cases) {
        const std::vector<signed char> message = fec_test::randomBits(c.messageBits, 31);
        coder::array<double, 1> pattern;
        ZD::wlan::internal::bccEncodeParameters(c.rate, pattern);
        coder::array<signed char, 2> coded;
        ZD::convenc(column(message), pattern, coded);
        std::vector<float> hard;
        std::vector<float> soft;
        for (signed char b : values(coded)) {
            // The same coded bits feed both decoders, as 0 and 1 for the hard one and as -1 for
            // bit 1, +1 for bit 0 for the soft one.
            hard.push_back(b);
            soft.push_back(b ? -1.0f : 1.0f);
        }
        coder::array<signed char, 1> bits;
        ZD::wlanBCCDecode(column(hard), c.rate, bits);
        EXPECT_EQ(values(bits), message) << "hard " << c.rate;
        ZD::b_wlanBCCDecode(column(soft), c.rate, bits);
        EXPECT_EQ(values(bits), message) << "soft " << c.rate;
    }
    coder::array<signed char, 1> bits;
    ZD::wlanBCCDecode(coder::array<float, 1>(), 0.75, bits);
    EXPECT_EQ(bits.numel(), 0);
}

TEST(BccDecode, RateMembersUseTheRatePatternAndDepth)
{
    struct Case {
        double rate;
        std::vector<double> pattern;
        double depth;
        int count;
    };
    // A pattern covers the encoder's output pairs, with 0 marking a dropped bit. For rate 2/3, two
    // message bits give four coded bits and three are kept. Each count is a multiple of the kept
    // bits: 3, 4 and 6 for the punctured rates.
    const Case cases[] = {{0.5, {1, 1}, 30, 200},
                          {2.0 / 3.0, {1, 1, 1, 0}, 45, 201},
                          {0.75, {1, 1, 1, 0, 0, 1}, 60, 200},
                          {5.0 / 6.0, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 90, 204}};
    for (const Case& c : cases) {
        const std::vector<float> soft = noisySoft(c.count, 3);
        // Rounds because 2/3 and 5/6 are not exact in binary; cutting off the fraction could lose
        // a bit. 201 inputs at rate 2/3 give 134.
        const std::size_t wanted = static_cast<std::size_t>(std::lround(c.count * c.rate));
        coder::array<signed char, 1> bits;
        ZD::b_wlanBCCDecode(column(soft), c.rate, bits);
        EXPECT_EQ(values(bits), viaStreamDecoder(soft, true, c.depth, c.pattern, wanted)) << c.rate;
        const std::vector<float> hard = noisyHard(c.count, 4);
        ZD::wlanBCCDecode(column(hard), c.rate, bits);
        EXPECT_EQ(values(bits), viaStreamDecoder(hard, false, c.depth, c.pattern, wanted)) << c.rate;
    }
}

TEST(BccDecode, MatrixColumnsDecodeIndependently)
{
    const int rows = 240;
    const std::vector<float> a = noisySoft(rows, 40);
    const std::vector<float> b = noisySoft(rows, 41);
    coder::array<float, 2> ab;
    coder::array<float, 2> ba;
    ab.set_size(rows, 2);
    ba.set_size(rows, 2);
    for (int r = 0; r < rows; ++r) {
        // The second matrix holds the same columns in swapped order. If state leaked from one
        // column to the next, the outputs would not simply swap too.
        ab.at(r, 0) = ba.at(r, 1) = a[static_cast<std::size_t>(r)];
        ab.at(r, 1) = ba.at(r, 0) = b[static_cast<std::size_t>(r)];
    }
    coder::array<signed char, 2> outAb;
    coder::array<signed char, 2> outBa;
    ZD::b_wlanBCCDecode(ab, 0.75, outAb);
    ZD::b_wlanBCCDecode(ba, 0.75, outBa);
    // 240 inputs at rate 3/4 give 180 bits in each column.
    ASSERT_EQ(outAb.size(0), 180);
    ASSERT_EQ(outAb.size(1), 2);
    coder::array<signed char, 1> single;
    ZD::b_wlanBCCDecode(column(a), 0.75, single);
    for (int r = 0; r < 180; ++r) {
        EXPECT_EQ(outAb.at(r, 0), outBa.at(r, 1));
        EXPECT_EQ(outAb.at(r, 1), outBa.at(r, 0));
        // Swapping alone would not catch an error common to both columns, so one is also compared
        // with the vector version.
        EXPECT_EQ(outAb.at(r, 0), single[r]);
    }

    coder::array<float, 2> empty;
    // With no columns to decode, the output keeps the input's four rows and is not cut to the two
    // that the rate would give.
    empty.set_size(4, 0);
    coder::array<signed char, 2> out;
    ZD::wlanBCCDecode(empty, 0.5, out);
    EXPECT_EQ(out.size(0), 4);
    EXPECT_EQ(out.size(1), 0);
}

}  // namespace
