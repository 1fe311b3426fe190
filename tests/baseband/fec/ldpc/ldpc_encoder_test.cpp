// Encoder configurations of the sixteen codes and the codewords they produce,
// checked with a parity check built from the test data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "baseband/fec/ldpc/ldpc_encoder.h"
#include "baseband/fec/ldpc/ldpc_parity_check.h"
#include "tests/baseband/fec/ldpc_reference_codes.h"
#include "tests/baseband/fec/ldpc_sparse_from_ones.h"

namespace {

using ldpc_test::ReferenceCode;
using ZD::ldpcEncoderConfig;
using ZD::sparse;
using namespace ZD::wlan::internal;

// H = [I | P] for a square parity part P: one information column per row.
sparse withIdentityInfo(int order, const std::vector<std::pair<int, int>>& parityOnes)
{
    // Rows and columns count from 1. The information part takes columns 1 to order, so a parity
    // one moves right by order: with order 4, (3, 1) becomes (3, 5).
    std::vector<std::pair<int, int>> ones;
    for (int i = 1; i <= order; ++i) ones.push_back({i, i});
    for (auto [r, c] : parityOnes) ones.push_back({r, c + order});
    return ldpc_test::fromOnes(2 * order, std::move(ones));
}

std::vector<int> toVector(const coder::array<int, 1>& a) { return {a.begin(), a.end()}; }
std::vector<int> toVector(const coder::array<int, 2>& a) { return {a.begin(), a.end()}; }

// The test parameter is the position of a code in the reference data, not an index into the
// encoder's own code list. findLdpcCode translates by rate and length.
class LdpcCodeEncoder : public ::testing::TestWithParam<int> {
protected:
    static const std::vector<ReferenceCode>& codes()
    {
        // The data file is read on first use and kept for all tests of the suite. ref() can
        // therefore hand out references into it.
        static const std::vector<ReferenceCode> all = ldpc_test::readReferenceCodes();
        return all;
    }
    const ReferenceCode& ref() const { return codes().at(static_cast<std::size_t>(GetParam())); }
};

TEST_P(LdpcCodeEncoder, EveryCodeIsFactorisedWithAPermutation)
{
    const int index = findLdpcCode(ref().rate(), ref().n);
    sparse h;
    buildParityCheckMatrix(index, h);
    ldpcEncoderConfig config;
    config.derive(h, ref().k(), ref().m());
    const auto& e = config.encoding;
    // Method 0 means that the parity part is not triangular, even with its rows reversed, and has
    // been split into triangular factors with a row order.
    EXPECT_EQ(e.method, 0);
    ASSERT_EQ(e.rowOrder.numel(), ref().m());
    std::vector<int> order = toVector(e.rowOrder);
    std::sort(order.begin(), order.end());
    // Sorted, the row order must give 0 to M - 1. A missing or repeated row would make the encoder
    // lose one parity equation.
    for (int i = 0; i < ref().m(); ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(e.infoColStart.size(1), ref().k());
    EXPECT_EQ(e.parityColStart.size(1), ref().m());
    EXPECT_EQ(e.lowerColSum.size(1), ref().m());
    // Column starts are one-based, so the start of the first parity column less 1 is the number of
    // ones in the information part.
    EXPECT_EQ(e.infoRowIndex.numel(), h.colStart[ref().k()] - 1);
    EXPECT_EQ(config.infoBitCount + config.parityBitCount, ref().n);
}

TEST_P(LdpcCodeEncoder, SeededMessagesEncodeToCodewords)
{
    LdpcEncoderCache cache;
    ldpcEncodeCore_init(cache);
    std::mt19937 rng(1234 + GetParam());
    const int codewords = 20;
    coder::array<signed char, 2> info;
    info.set_size(ref().k(), codewords);
    for (signed char& b : info) b = static_cast<signed char>(rng() & 1u);
    coder::array<signed char, 2> parity;
    // No code index is passed: the code follows from the rate and the number of rows of info.
    ldpcEncodeCore(cache, info, ref().rate(), parity);
    ASSERT_EQ(parity.size(0), ref().m());
    ASSERT_EQ(parity.size(1), codewords);
    for (int c = 0; c < codewords; ++c) {
        std::vector<signed char> word(static_cast<std::size_t>(ref().n));
        for (int i = 0; i < ref().k(); ++i) word[static_cast<std::size_t>(i)] = info.at(i, c);
        for (int i = 0; i < ref().m(); ++i) word[static_cast<std::size_t>(ref().k() + i)] = parity.at(i, c);
        // The syndrome comes from the reference data and not from the matrix the encoder was
        // derived from, so a wrong matrix in the encoder is caught as well.
        ASSERT_EQ(ref().syndromeWeight(word), 0) << ref().name() << " codeword " << c;
    }
}

// Any non-zero information element counts as a 1, as in the sparse encoder
// that walks the columns of H one by one.
TEST_P(LdpcCodeEncoder, BlockwiseEncodingMatchesTheColumnWalk)
{
    LdpcEncoderCache cache;
    ldpcEncodeCore_init(cache);
    std::mt19937 rng(77 + GetParam());
    const signed char values[4] = {0, 1, -3, 7};
    coder::array<signed char, 2> info;
    info.set_size(ref().k(), 3);
    for (signed char& b : info) b = values[rng() % 4];
    coder::array<signed char, 2> blockwise;
    ldpcEncodeCore(cache, info, ref().rate(), blockwise);
    const ldpcEncoderConfig& config = ldpcEncoderConfigFor(cache, findLdpcCode(ref().rate(), ref().n));
    coder::array<signed char, 2> walked;
    // The walk uses the same cached configuration as the blockwise encoder, so a difference points
    // to the blockwise arithmetic and not to the factorisation.
    ZD::ldpcEncode(info, config, walked);
    ASSERT_EQ(blockwise.size(0), walked.size(0));
    ASSERT_EQ(blockwise.size(1), walked.size(1));
    for (int i = 0; i < walked.numel(); ++i) ASSERT_EQ(blockwise[i], walked[i]) << ref().name() << " parity " << i;
}

// Payloads read where they lie, shorter than K (down to none) after a full
// one, so that words left from an earlier codeword would show: the parity of
// each payload padded with zeros to K, as the column walk gives it.
TEST_P(LdpcCodeEncoder, PayloadsInPlaceEncodeAsZeroPaddedColumns)
{
    LdpcEncoderCache cache;
    ldpcEncodeCore_init(cache);
    std::mt19937 rng(91 + GetParam());
    const signed char values[4] = {0, 1, -3, 7};
    const int k = ref().k();
    // The lengths lie around word borders: 65 puts one bit into a second 64-bit word, and k - 64
    // is one word short of full. The empty payload follows a nearly full one, and the last, full
    // one follows a single bit.
    const std::vector<int> payloads = {k, k - 1, 0, 65, k / 2, k - 64, 1, k};
    const int codewords = static_cast<int>(payloads.size());
    std::vector<signed char> data;
    coder::array<signed char, 2> padded;
    padded.set_size(k, codewords);
    for (int c = 0; c < codewords; ++c) {
        for (int i = 0; i < k; ++i) {
            const signed char b = i < payloads[static_cast<std::size_t>(c)] ? values[rng() % 4] : 0;
            padded.at(i, c) = b;
            // The payloads are packed end to end without padding, so each one starts where the
            // previous ends. The encoder finds the starts by adding up the lengths.
            if (i < payloads[static_cast<std::size_t>(c)]) data.push_back(b);
        }
    }
    const int index = findLdpcCode(ref().rate(), ref().n);
    // The fill value 9 is no parity bit, so an element that the encoder does not write fails the
    // comparison.
    std::vector<signed char> parity(static_cast<std::size_t>(ref().m() * codewords), 9);
    // The parity goes out as M elements per codeword, one codeword after another, which is the
    // column order of the walked array.
    ldpcEncodePayloads(cache, index, data.data(), payloads.data(), codewords, parity.data());
    coder::array<signed char, 2> walked;
    ZD::ldpcEncode(padded, ldpcEncoderConfigFor(cache, index), walked);
    ASSERT_EQ(walked.numel(), static_cast<int>(parity.size()));
    for (int i = 0; i < walked.numel(); ++i) {
        ASSERT_EQ(parity[static_cast<std::size_t>(i)], walked[i]) << ref().name() << " parity " << i;
    }
}

// The end of the range is not included, so the parameters are 0 to 15.
INSTANTIATE_TEST_SUITE_P(AllCodes, LdpcCodeEncoder, ::testing::Range(0, 16));

TEST(LdpcEncoderConfig, ParityEntryCountsOfTheDerivation)
{
    // Entries of P (the last M columns of H) per code, in code order.
    const int expected[16] = {675, 1350, 2025, 840, 459, 918, 1377, 351, 702, 1053, 378, 243, 486, 729, 546, 252};
    for (int i = 0; i < 16; ++i) {
        sparse h;
        buildParityCheckMatrix(i, h);
        const auto& code = ldpcCode(i);
        // Both starts are one-based, so their difference is the plain number of ones in the last M
        // columns.
        EXPECT_EQ(h.colStart[code.codewordLength] - h.colStart[code.infoBits()], expected[i]) << i;
    }
}

TEST(LdpcEncoderConfig, TriangularAndReversedParityParts)
{
    const int m = 4;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> parity;
        int method;
        std::vector<int> rowOrder;
        // These are the zero-based rows of the ones off the diagonal, column by column. The ones
        // on the diagonal are implied and not listed.
        std::vector<int> parityRows;
        std::vector<int> paritySums;
    };
    const Case cases[] = {
        {"identity", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 1, {-2}, {0}, {0, 0, 0, 0}},
        {"lower", {{1, 1}, {3, 1}, {2, 2}, {3, 3}, {4, 3}, {4, 4}}, 1, {-2}, {2, 3}, {1, 0, 1, 0}},
        {"upper", {{1, 1}, {2, 2}, {1, 3}, {3, 3}, {2, 4}, {4, 4}}, -1, {-2}, {0, 1}, {0, 0, 1, 1}},
        {"anti-identity", {{4, 1}, {3, 2}, {2, 3}, {1, 4}}, 1, {3, 2, 1, 0}, {0}, {0, 0, 0, 0}},
        // Reversed, this is the upper triangular matrix with one more one at (1, 2).
        {"reversed upper", {{4, 1}, {4, 2}, {3, 2}, {2, 3}, {1, 4}}, -1, {3, 2, 1, 0}, {0}, {0, 1, 0, 0}},
    };
    // For "lower", the ones (3, 1) and (4, 3) lie off the diagonal and give rows 2 and 3 with
    // column sums 1, 0, 1, 0. For "reversed upper", row r becomes 5 - r, so (4, 2) moves to (1, 2)
    // and gives row 0 in the second column.
    for (const Case& c : cases) {
        ldpcEncoderConfig config;
        config.derive(withIdentityInfo(m, c.parity), m, m);
        const auto& e = config.encoding;
        // 1 stands for a lower and -1 for an upper triangular parity part, possibly after
        // reversing the rows. The identity is both and counts as lower.
        EXPECT_EQ(e.method, c.method) << c.name;
        // A single -2 means that the rows keep their order. Otherwise the list names the row to
        // take at each place.
        EXPECT_EQ(toVector(e.rowOrder), c.rowOrder) << c.name;
        EXPECT_EQ(toVector(e.lowerRowIndex), std::vector<int>{0}) << c.name;
        // An empty list is stored as a single 0, so "identity" and "reversed upper" both show {0}
        // here. Only the column sums tell no entry from one entry in row 0.
        EXPECT_EQ(toVector(e.parityRowIndex), c.parityRows) << c.name;
        EXPECT_EQ(toVector(e.parityColSum), c.paritySums) << c.name;
        EXPECT_TRUE(config.isEncodable());
    }
}

TEST(LdpcEncoderConfig, SingularParityPartLeavesNoEncoder)
{
    const std::vector<std::vector<std::pair<int, int>>> singular = {
        {{1, 1}, {2, 2}, {4, 4}},  // identity without one diagonal entry
        {},                        // no parity entries at all
    };
    for (const auto& parity : singular) {
        ldpcEncoderConfig config;
        // A first, good derivation must not leave anything behind.
        config.derive(withIdentityInfo(4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}), 4, 4);
        config.derive(withIdentityInfo(4, parity), 4, 4);
        // The method is 0 here just as after a successful factorisation, so it does not tell
        // whether the configuration can be used. That is what isEncodable is for.
        EXPECT_EQ(config.encoding.method, 0);
        EXPECT_FALSE(config.isEncodable());
        // The lists are truly empty here, unlike the single 0 that stands for no entries in a
        // usable configuration.
        EXPECT_EQ(config.encoding.rowOrder.numel(), 0);
        EXPECT_EQ(config.encoding.infoRowIndex.numel(), 0);
        EXPECT_EQ(config.encoding.parityColSum.numel(), 0);
        coder::array<signed char, 2> info;
        info.set_size(4, 1);
        coder::array<signed char, 2> out;
        EXPECT_THROW(ZD::ldpcEncode(info, config, out), std::runtime_error);
    }
}

TEST(LdpcEncoderConfig, FactorisedSmallMatrixSolvesItsChecks)
{
    // P with rows [0 1 1 0], [1 1 0 0], [1 0 1 1], [0 0 1 1]: neither triangular form.
    const std::vector<std::pair<int, int>> parity = {{1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}, {3, 3}, {3, 4}, {4, 3}, {4, 4}};
    ldpcEncoderConfig config;
    config.derive(withIdentityInfo(4, parity), 4, 4);
    EXPECT_EQ(config.encoding.method, 0);
    // Row 0 has no one in the first column, so row 1 is the first pivot. Adding it to row 2 gives
    // [0 1 1 1], and row 0 then serves the second column. Row 2 is left with [0 0 0 1], so row 3
    // comes before it in the third.
    EXPECT_EQ(toVector(config.encoding.rowOrder), (std::vector<int>{1, 0, 3, 2}));
    coder::array<signed char, 2> info;
    info.set_size(4, 16);
    // The sixteen columns are all possible messages of four bits, bit i of the column number being
    // information bit i.
    for (int c = 0; c < 16; ++c)
        for (int i = 0; i < 4; ++i) info.at(i, c) = static_cast<signed char>((c >> i) & 1);
    coder::array<signed char, 2> out;
    ZD::ldpcEncode(info, config, out);
    for (int c = 0; c < 16; ++c) {
        for (int r = 1; r <= 4; ++r) {
            // The information part is the identity, so check r holds information bit r - 1 and the
            // parity bits listed for row r. Their sum modulo 2 must be 0.
            int check = info.at(r - 1, c);
            for (auto [pr, pc] : parity) if (pr == r) check ^= out.at(pc - 1, c);
            EXPECT_EQ(check, 0) << "message " << c << " check " << r;
        }
    }
}

TEST(LdpcEncodeCore, SelectsCodesByRateAndInformationLength)
{
    LdpcEncoderCache cache;
    ldpcEncodeCore_init(cache);
    coder::array<signed char, 2> info;
    coder::array<signed char, 2> parity;
    // Without any codewords the row count still selects the code: 1296 bits at rate 2/3 belong to
    // 1944, so the parity has 648 rows and no columns.
    info.set_size(1296, 0);
    ldpcEncodeCore(cache, info, 2.0 / 3.0, parity);  // exact 2/3 from a division
    EXPECT_EQ(parity.size(0), 648);
    EXPECT_EQ(parity.size(1), 0);
    EXPECT_TRUE(cache.parityFormExamined[6]);  // the code of index 6 was the one taken

    struct Refused {
        double rate;
        int k;
    };
    // Rates are not rounded to the nearest code, so 0.5000001 and 0.6667 are refused with row
    // counts that would fit. In the last pair the rate is known, but 672 bits at 0.8125 carry 546
    // information bits and not 540.
    for (Refused r : {Refused{0.5000001, 324}, Refused{0.6667, 1296}, Refused{0.5, 100}, Refused{0.8125, 540}}) {
        info.set_size(r.k, 1);
        EXPECT_THROW(ldpcEncodeCore(cache, info, r.rate, parity), std::invalid_argument) << r.rate << " " << r.k;
    }
}

TEST(LdpcEncodeCore, ZeroMessageAndRepeatedEncoding)
{
    LdpcEncoderCache cache;
    ldpcEncodeCore_init(cache);
    coder::array<signed char, 2> info;
    // 1620 bits at rate 5/6 give 1944-bit codewords, hence the 324 parity bits compared below.
    info.set_size(1620, 2);
    std::mt19937 rng(7);
    for (int i = 0; i < 1620; ++i) info.at(i, 1) = static_cast<signed char>(rng() & 1u);
    coder::array<signed char, 2> first;
    coder::array<signed char, 2> second;
    ldpcEncodeCore(cache, info, 5.0 / 6.0, first);
    // The second call finds the configuration already derived by the first, and must give the same
    // parity from it.
    ldpcEncodeCore(cache, info, 5.0 / 6.0, second);
    for (int i = 0; i < 324; ++i) {
        EXPECT_EQ(first.at(i, 0), 0);
        EXPECT_EQ(first.at(i, 1), second.at(i, 1));
    }
}

}  // namespace

namespace {

// The kernels take starts and counts as row vectors but the row indices as a column vector, so
// there is one helper for each shape.
coder::array<int, 2> rowOf(std::initializer_list<int> v)
{
    coder::array<int, 2> r;
    r.set_size(1, static_cast<int>(v.size()));
    std::copy(v.begin(), v.end(), r.begin());
    return r;
}

coder::array<int, 1> listOf(std::initializer_list<int> v)
{
    coder::array<int, 1> r;
    r.set_size(static_cast<int>(v.size()));
    std::copy(v.begin(), v.end(), r.begin());
    return r;
}

coder::array<signed char, 1> bitsOf(std::initializer_list<int> v)
{
    coder::array<signed char, 1> r;
    r.set_size(static_cast<int>(v.size()));
    int i = 0;
    for (int b : v) r[i++] = static_cast<signed char>(b);
    return r;
}

TEST(LdpcGF2Kernels, ProductAndSubstitution)
{
    // A (3 x 3) with columns {0, 2}, {1}, {0, 1, 2}; x = [1 0 1]: y = [0 1 0].
    const auto rows = listOf({0, 2, 1, 0, 1, 2});
    // Starts are zero-based here, unlike colStart of the sparse matrices. Column j owns counts[j]
    // entries of rows from starts[j] on.
    const auto starts = rowOf({0, 2, 3});
    const auto counts = rowOf({2, 1, 3});
    coder::array<double, 1> y;
    // The ones of x select columns 0 and 2. Rows 0 and 2 occur in both and cancel, so only row 1
    // is left.
    ZD::GF2MatrixMul(bitsOf({1, 0, 1}), 3, rows, starts, counts, y);
    EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{0, 1, 0}));

    // T unit lower triangular with off-diagonal ones (1, 0) and (2, 0), (2, 1): T z = [1 1 0] gives z = [1 0 1].
    const auto lowerRows = listOf({1, 2, 2});
    auto x = bitsOf({1, 1, 0});
    // Direction 1 runs from the first column to the last, in place. Element 0 is 1 and flips
    // elements 1 and 2, giving [1 0 1]. Element 1 is then 0 and flips nothing. The unit diagonal
    // is not listed.
    ZD::GF2Subst(x, lowerRows, rowOf({0, 2, 3}), rowOf({2, 1, 0}), 1);
    EXPECT_EQ(std::vector<signed char>(x.begin(), x.end()), (std::vector<signed char>{1, 0, 1}));
    // T unit upper triangular with the one (0, 2): T z = [1 0 1] gives z = [0 0 1].
    x = bitsOf({1, 0, 1});
    // Direction -1 starts at the last column, where the 1 in element 2 flips element 0.
    ZD::GF2Subst(x, listOf({0}), rowOf({0, 0, 0}), rowOf({0, 0, 1}), -1);
    EXPECT_EQ(std::vector<signed char>(x.begin(), x.end()), (std::vector<signed char>{0, 0, 1}));

    // Lists that reach past the vectors are refused.
    EXPECT_THROW(ZD::GF2MatrixMul(bitsOf({1, 0, 1}), 2, rows, starts, counts, y), std::invalid_argument);
    // Four entries from start 3 would end at 7, but the list of rows has only six.
    EXPECT_THROW(ZD::GF2MatrixMul(bitsOf({1, 0, 1}), 3, rows, starts, rowOf({2, 1, 4}), y), std::invalid_argument);
}

}  // namespace
