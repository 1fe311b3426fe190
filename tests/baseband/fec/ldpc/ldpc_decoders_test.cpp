// The check-node rules, the four decoders and the decoding dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_decode.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "tests/baseband/fec/ldpc_test_channel.h"

namespace {

namespace ldpc = ZD::comm::internal::ldpc;
using ZD::ldpcDecoderConfig;
using namespace ZD::wlan::internal;

// The rule works on raw pointers, so the output must already have the length of the input. Each
// edge receives the product of the other edges' signs times their smallest magnitude, less the
// offset and never below zero.
std::vector<float> minSum(const std::vector<float>& v, float offset)
{
    std::vector<float> m(v.size());
    ldpc::minSumCheckRule(v.data(), m.data(), static_cast<int>(v.size()), offset);
    return m;
}

// Besides the output, the rule needs a work array with one element per edge, supplied by the
// caller.
std::vector<float> tanhRule(const std::vector<float>& v)
{
    std::vector<float> m(v.size());
    std::vector<float> scratch(v.size());
    ldpc::tanhCheckRule(v.data(), m.data(), scratch.data(), static_cast<int>(v.size()));
    return m;
}

TEST(LdpcCheckRules, MinSum)
{
    struct Case {
        const char* name;
        std::vector<float> v;
        float offset;
        std::vector<float> expected;
    };
    // In the plain case edge 1 holds the smallest magnitude itself, so it gets the second
    // smallest, 2, with a minus sign from -5. The other edges get magnitude 1. With offset 1.5
    // these become max(1 - 1.5, 0) = 0 and edge 1 keeps -(2 - 1.5) = -0.5.
    const Case cases[] = {
        {"plain", {3, -1, 2, 4, -5, 6}, 0.0f, {1, -2, 1, 1, -1, 1}},
        {"offset below the smallest", {3, -1, 2, 4, -5, 6}, 0.5f, {0.5f, -1.5f, 0.5f, 0.5f, -0.5f, 0.5f}},
        {"offset above the smallest", {3, -1, 2, 4, -5, 6}, 1.5f, {0, -0.5f, 0, 0, 0, 0}},
        {"equal smallest magnitudes", {2, -2, 5}, 0.0f, {-2, 2, -2}},
        {"one zero", {3, 0, -2, 4}, 0.0f, {0, -2, 0, 0}},
        {"one zero, offset eats the rest", {3, 0, -2, 4}, 2.0f, {0, 0, 0, 0}},
        {"two zeros", {0, 3, 0, -1}, 0.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto m = minSum(c.v, c.offset);
        // The float comparison takes -0 and +0 as equal, so the sign of a message cut to zero does
        // not matter here.
        for (std::size_t k = 0; k < m.size(); ++k) EXPECT_FLOAT_EQ(m[k], c.expected[k]) << c.name << " edge " << k;
    }
}

TEST(LdpcCheckRules, TanhRule)
{
    // Three messages of 2: 2 atanh(tanh(1)^2) to each edge.
    const float expected = static_cast<float>(2.0 * std::atanh(std::tanh(1.0) * std::tanh(1.0)));
    // tanh(1) squared is about 0.5800, and twice its atanh is about 1.3250. The single-check
    // decoder test below uses the same number.
    for (float m : tanhRule({2, 2, 2})) EXPECT_NEAR(m, expected, 1e-5f);
    EXPECT_NEAR(expected, 1.3250f, 1e-4f);
    // Others certain: the product over them is exactly +-1 and saturates.
    const auto saturated = tanhRule({100, -100, 100, 1});
    // atanh(-1) would be minus infinity. The rule gives a finite limit instead, and the single
    // -100 among the other edges makes it negative.
    EXPECT_EQ(saturated[3], -38.14f);
    EXPECT_TRUE(std::isfinite(saturated[0]));
    // With two zeros every edge has a zero among the others, so nothing is passed on to any of
    // them.
    EXPECT_EQ(tanhRule({0, 0, 3}), (std::vector<float>{0, 0, 0}));
    const auto oneZero = tanhRule({3, 0, -2});
    EXPECT_EQ(oneZero[0], 0.0f);
    EXPECT_EQ(oneZero[2], 0.0f);
    // The edge with the only zero still hears 3 and -2, whose signs multiply to minus. A rule that
    // divides the full product by each edge's own factor would meet 0/0 here.
    EXPECT_LT(oneZero[1], 0.0f);
    // The smallest denormal halves to zero: it is a zero, not a divisor giving NaN.
    EXPECT_EQ(tanhRule({3, 1e-45f, -2}), oneZero);
    EXPECT_EQ(tanhRule({1e-45f, -1e-45f, 3}), (std::vector<float>{0, 0, 0}));
}

// A small code: H = [1 1 1] (one check of degree 3).
ldpcDecoderConfig singleCheck()
{
    // The sparse form is one-based: column j has its entries from colStart[j] to colStart[j + 1] -
    // 1. One entry per column gives the starts 1, 2, 3.
    ZD::b_sparse h;
    h.rowCount = 1;
    h.colCount = 3;
    h.values.set_size(3);
    h.rowIndex.set_size(3);
    h.colStart.set_size(4);
    for (int j = 0; j < 3; ++j) {
        h.values[j] = true;
        h.rowIndex[j] = 1;
        h.colStart[j] = j + 1;
    }
    // The closing start is one past the last entry, so colStart has one element more than there
    // are columns.
    h.colStart[3] = 4;
    ldpcDecoderConfig c;
    c.init(h);
    return c;
}

TEST(LdpcFloodingBP, OneIterationOnOneCheck)
{
    const ldpcDecoderConfig c = singleCheck();
    coder::array<float, 1> llr;
    llr.set_size(3);
    for (float& v : llr) v = 2.0f;
    coder::array<float, 1> posterior;
    coder::array<double, 1> parity;
    // After the iteration limit come the numbers of columns, checks and edges, which must agree
    // with the two tables. The 0 before the outputs turns early termination off.
    const double it = ldpc::BPDecode(llr, 1, 3, 1, 3, c.nodeTable, c.edgeTable, 0, posterior, parity);
    EXPECT_EQ(it, 1.0);
    // The posterior is the channel LLR plus the check's message, 2 + 1.3250.
    for (float p : posterior) EXPECT_NEAR(p, 2.0f + 1.3250f, 1e-4f);

    // An LLR whose half rounds to zero is a zero message: the edge hears the
    // others and the others hear nothing, never NaN.
    llr[1] = 1e-45f;
    ldpc::BPDecode(llr, 1, 3, 1, 3, c.nodeTable, c.edgeTable, 0, posterior, parity);
    EXPECT_EQ(posterior[0], 2.0f);
    EXPECT_NEAR(posterior[1], 1.3250f, 1e-4f);
    EXPECT_EQ(posterior[2], 2.0f);
}

TEST(LdpcDecoders, NoIterationGivesTheChannelDecisions)
{
    const ldpcDecoderConfig c = singleCheck();
    coder::array<float, 1> llr;
    llr.set_size(3);
    const float channel[3] = {-0.5f, 3e10f, 0.25f};
    std::copy(channel, channel + 3, llr.begin());
    coder::array<float, 1> posterior;
    coder::array<double, 1> parity;
    // The limit is cut to a whole number, so 0.9 means no iteration, and a negative limit means
    // none as well.
    for (double maxIterations : {0.0, 0.9, -3.0}) {
        EXPECT_EQ(ldpc::BPDecode(llr, maxIterations, 3, 1, 3, c.nodeTable, c.edgeTable, 1, posterior, parity), 0.0);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(posterior[j], channel[j]);
    }
    // The layered decoders overwrite the LLRs they are given with the posteriors, so each one
    // works on its own copy and llr stays as set.
    coder::array<float, 1> layered = llr;
    EXPECT_EQ(ldpc::LayeredBPDecode(layered, 0, 1, 3, c.nodeTable, c.edgeTable, 1, parity), 0.0);
    EXPECT_EQ(layered[1], 3e10f);  // not clamped
    coder::array<float, 1> minSumLlr = llr;
    EXPECT_EQ(ldpc::LayeredBPNormMSDecode(minSumLlr, 0, 1, 3, c.nodeTable, c.edgeTable, 1, 0.75, parity), 0.0);
    EXPECT_EQ(minSumLlr[1], 1e10f);  // clamped before the first iteration
    EXPECT_EQ(minSumLlr[0], -0.5f);
}

TEST(LdpcDecoders, NamedFormsRefuseTablesThatDoNotFit)
{
    const ldpcDecoderConfig c = singleCheck();
    coder::array<float, 1> llr;
    llr.set_size(3);
    for (float& v : llr) v = 1.0f;
    coder::array<float, 1> shortLlr;
    shortLlr.set_size(2);
    coder::array<float, 1> posterior;
    coder::array<double, 1> parity;
    // The table has three edges, so an edge count of 2 does not describe it.
    EXPECT_THROW(ldpc::BPDecode(llr, 2, 3, 1, 2, c.nodeTable, c.edgeTable, 0, posterior, parity), std::invalid_argument);
    EXPECT_THROW(ldpc::BPDecode(shortLlr, 2, 3, 1, 3, c.nodeTable, c.edgeTable, 0, posterior, parity),
                 std::invalid_argument);
    // Two checks and three columns would need 2 * 2 + 2 * 3 = 10 node table entries, but one check
    // gives only 8.
    EXPECT_THROW(ldpc::BPDecode(llr, 2, 3, 2, 3, c.nodeTable, c.edgeTable, 0, posterior, parity), std::invalid_argument);
    // Two LLRs cannot hold the columns 0 .. 2 of the check.
    EXPECT_THROW(ldpc::LayeredBPDecode(shortLlr, 2, 1, 3, c.nodeTable, c.edgeTable, 0, parity), std::invalid_argument);
    coder::array<int, 1> degrees;
    coder::array<int, 1> starts;
    coder::array<int, 1> columns;
    degrees.set_size(1);
    starts.set_size(1);
    columns.set_size(3);
    degrees[0] = 3;
    starts[0] = 0;
    // computeParityChecks takes one-based columns with zero-based starts, unlike the decoder
    // tables, where both are zero-based.
    for (int k = 0; k < 3; ++k) columns[k] = k + 1;
    // The result tells whether some check fails. Positive LLRs decide 0, so the only check is even
    // and the answer is false.
    EXPECT_FALSE(ldpc::computeParityChecks(llr, 1, degrees, starts, columns, parity));
    columns[2] = 4;  // one-based column beyond the codeword
    EXPECT_THROW(ldpc::computeParityChecks(llr, 1, degrees, starts, columns, parity), std::invalid_argument);
}

TEST(LdpcDecoders, ParityCheckStopsAtTheFirstFailingCheck)
{
    LdpcDecoderCache cache;
    const auto& c = ldpcDecoderConfigFor(cache, 0.5, 648);
    coder::array<float, 1> llr;
    llr.set_size(648);
    for (float& v : llr) v = 1.0f;  // the all-zero codeword
    const int m = 324;
    const int e = c.edgeCount();
    coder::array<int, 1> degrees;
    coder::array<int, 1> starts;
    coder::array<int, 1> columns;
    degrees.set_size(m);
    starts.set_size(m);
    columns.set_size(e);
    for (int i = 0; i < m; ++i) {
        starts[i] = c.nodeTable[i];
        degrees[i] = c.nodeTable[m + i];
    }
    // The decoder table counts columns from 0, so they are shifted by one for computeParityChecks.
    // The starts are passed on unchanged.
    for (int i = 0; i < e; ++i) columns[i] = c.edgeTable[i] + 1;
    coder::array<double, 1> parity;
    EXPECT_FALSE(ldpc::computeParityChecks(llr, m, degrees, starts, columns, parity));
    // Flip one variable of check 5 only? Column 0 sits in checks 0, 32, ...: the first failing is 0.
    llr[c.edgeTable[5 * 7]] = 0.0f;  // zero decides 1
    // Index 5 * 7 is the first edge of check 5, because the checks at the top of this code have
    // seven edges each. That check now sums to 1.
    EXPECT_TRUE(ldpc::computeParityChecks(llr, m, degrees, starts, columns, parity));
    int first = -1;
    for (int i = 0; i < m; ++i) {
        if (parity[i] != 0.0) {
            first = i;
            break;
        }
    }
    ASSERT_GE(first, 0);
    // Check 5 contains the changed column, so the first failure can come no later than there.
    EXPECT_LE(first, 5);
    // Entries after the first failure must read 0 even where a later check also holds the changed
    // column, so they say nothing about those checks.
    for (int i = first + 1; i < m; ++i) EXPECT_EQ(parity[i], 0.0);
}

// The parameter is the algorithm index: 0 flooding BP, 1 layered BP, 2 normalised and 3 offset
// min-sum.
class LdpcAlgorithm : public ::testing::TestWithParam<int> {};

TEST_P(LdpcAlgorithm, CleanCodewordsDecodeInOneIteration)
{
    LdpcCodecCache cache;
    for (double rate : {0.5, 5.0 / 6.0, 0.8125}) {
        const int n = rate == 0.8125 ? 672 : 1944;
        const auto words = ldpc_test::randomCodewords(cache.encoder, rate, n, 3, 11);
        const auto llr = ldpc_test::cleanLlrs(words);
        // This is a copy and not a reference, so that setting the algorithm index leaves the
        // cached configuration alone.
        ldpcDecoderConfig config = ldpcDecoderConfigFor(cache.decoder, rate, n);
        config.algorithmIndex = GetParam();
        coder::array<float, 2> block;
        block.set_size(n, words.count);
        // The LLRs lie codeword after codeword, which matches the column order of the N x count
        // block: column c is codeword c.
        std::copy(llr.begin(), llr.end(), block.begin());
        coder::array<signed char, 2> bits;
        coder::array<double, 2> iterations;
        ZD::ldpcDecode(block, config, 10, "Early", 0.75, 0.5, bits, iterations);
        ASSERT_EQ(bits.size(0), words.k);
        for (int c = 0; c < words.count; ++c) {
            // Even a clean word takes one iteration, because the count is 1 and not 0 when early
            // termination stops the decoder.
            EXPECT_EQ(iterations[c], 1.0);
            for (int i = 0; i < words.k; ++i) ASSERT_EQ(bits.at(i, c), words.bits[c * n + i]) << rate;
        }
        // With any text that is not early termination the decoder runs to the limit, which 2.9
        // sets to 2, although the words are already right after one iteration.
        ZD::ldpcDecode(block, config, 2.9, "max", 0.75, 0.5, bits, iterations);
        for (int c = 0; c < words.count; ++c) EXPECT_EQ(iterations[c], 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(AllFour, LdpcAlgorithm, ::testing::Values(0, 1, 2, 3));

TEST(LdpcDispatcher, ParameterReachesOnlyItsDecoder)
{
    LdpcCodecCache cache;
    const auto words = ldpc_test::randomCodewords(cache.encoder, 0.75, 648, 4, 5);
    // Noisy LLRs give the comparisons below their force. On clean words all decoders return the
    // same bits whatever the scale and offset.
    const auto llr = ldpc_test::awgnLlrs(words, 0.75, 2.0, 9);
    coder::array<float, 2> block;
    block.set_size(648, words.count);
    std::copy(llr.begin(), llr.end(), block.begin());
    ldpcDecoderConfig config = ldpcDecoderConfigFor(cache.decoder, 0.75, 648);
    // The lambda changes the shared config, so the index from the last call stays in it. The fixed
    // three iterations with "max" keep early stopping out of the comparison.
    const auto decodeWith = [&](double index, double scale, double offset) {
        config.algorithmIndex = index;
        coder::array<signed char, 2> bits;
        coder::array<double, 2> iterations;
        ZD::ldpcDecode(block, config, 3, "max", scale, offset, bits, iterations);
        return std::vector<signed char>(bits.begin(), bits.end());
    };
    EXPECT_EQ(decodeWith(1, 0.75, 0.5), decodeWith(1, 0.1, 9.0));  // layered BP ignores both
    EXPECT_EQ(decodeWith(0, 0.75, 0.5), decodeWith(0, 0.1, 9.0));
    // A scale of 1 and an offset of 0 both leave the smallest magnitude as it is. The values of 7
    // sit in the argument that the chosen decoder must ignore.
    EXPECT_EQ(decodeWith(2, 1.0, 7.0), decodeWith(3, 7.0, 0.0));    // both plain min-sum
    EXPECT_EQ(decodeWith(2, 0.75, 0.5), decodeWith(2, 0.75, 9.0));  // the offset is not a scale
    // The valid indices are 0 to 3, and the dispatcher throws for 4 instead of falling back to one
    // of its decoders.
    config.algorithmIndex = 4;
    coder::array<signed char, 2> bits;
    coder::array<double, 2> iterations;
    EXPECT_THROW(ZD::ldpcDecode(block, config, 3, "max", 0.75, 0.5, bits, iterations), std::invalid_argument);
}

TEST(LdpcDispatcher, TerminationTexts)
{
    struct Case {
        const char* text;
        bool early;
    };
    // Case is ignored and a single letter is enough. A text that does not ask for early
    // termination, the empty one included, is not refused as an unknown method text is, but
    // selects the full number of iterations.
    for (Case c : {Case{"early", true}, Case{"Early", true}, Case{"e", true}, Case{"E", true}, Case{"max", false},
                   Case{"", false}, Case{"xearly", false}}) {
        EXPECT_EQ(ZD::ldpcEarlyTermination(c.text), c.early) << c.text;
    }
}

}  // namespace
