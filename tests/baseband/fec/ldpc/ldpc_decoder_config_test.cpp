// The decoder configuration cache: keys, index tables and method texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/fec/ldpc/ldpc_decoder_config.h"
#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/fec/ldpc_reference_codes.h"

namespace {

using namespace ZD::wlan::internal;

using zdtest::text;

// Each reference code is rebuilt from its prototype rows and compared with the cached tables.
// nodeTable holds four runs: check starts (M), check degrees (M), column starts (N), column
// degrees (N). edgeTable holds the E column numbers in check order, then for the same edges their
// numbers in column order.
TEST(LdpcDecoderConfig, TablesOfEveryCodeDescribeItsMatrix)
{
    LdpcDecoderCache cache;
    for (const auto& ref : ldpc_test::readReferenceCodes()) {
        const ZD::ldpcDecoderConfig& c = ldpcDecoderConfigFor(cache, ref.rate(), ref.n);
        const int m = ref.m();
        const int n = ref.n;
        // A non-negative prototype entry stands for a shifted identity block with a single one in
        // each row, so it adds z edges.
        const int e = ref.nonzeroBlocks() * ref.z;
        ASSERT_EQ(c.checkCount, m) << ref.name();
        ASSERT_EQ(c.infoLength, ref.k());
        ASSERT_EQ(c.nodeTable.numel(), 2 * m + 2 * n);
        ASSERT_EQ(c.edgeTable.numel(), 2 * e);
        // Independently: the columns of each check from the prototype, ascending.
        std::vector<char> seenVarOrder(static_cast<std::size_t>(e), 0);
        for (int r = 0; r < ref.mb; ++r) {
            for (int i = 0; i < ref.z; ++i) {
                std::vector<int> columns;
                // Row i of a block with shift s has its one at column (i + s) mod z of that block.
                // With z = 27, s = 5 and i = 24 in block column 1 this is 27 + 2 = 29.
                for (int b = 0; b < ref.nb; ++b)
                    if (ref.rows[r][b] >= 0) columns.push_back(b * ref.z + (i + ref.rows[r][b]) % ref.z);
                std::sort(columns.begin(), columns.end());
                const int check = r * ref.z + i;
                const int start = c.nodeTable[check];
                ASSERT_EQ(c.nodeTable[m + check], static_cast<int>(columns.size()));
                for (std::size_t k = 0; k < columns.size(); ++k) {
                    const int edge = start + static_cast<int>(k);
                    ASSERT_EQ(c.edgeTable[edge], columns[k]) << ref.name() << " check " << check;
                    // The variable-order number lies within its column's run.
                    const int column = columns[k];
                    const int varOrder = c.edgeTable[e + edge];
                    // These range checks leave the test before a number outside its column's run
                    // is used to index seenVarOrder.
                    ASSERT_GE(varOrder, c.nodeTable[2 * m + column]);
                    ASSERT_LT(varOrder, c.nodeTable[2 * m + column] + c.nodeTable[2 * m + n + column]);
                    seenVarOrder[static_cast<std::size_t>(varOrder)]++;
                }
            }
        }
        // The range check alone would let two edges of one column share a number. With E edges and
        // E slots, a count of 1 everywhere rules that out.
        for (char s : seenVarOrder) ASSERT_EQ(s, 1) << ref.name();  // a permutation of 0 .. E-1
    }
}

TEST(LdpcDecoderConfig, RateHalf648Degrees)
{
    LdpcDecoderCache cache;
    const auto& c = ldpcDecoderConfigFor(cache, 0.5, 648);
    EXPECT_EQ(c.edgeCount(), 2376);
    for (int i = 0; i < 27; ++i) {
        // The degrees start at offset M = 324. The first 27 checks have seven edges each, so their
        // starts step by 7.
        EXPECT_EQ(c.nodeTable[324 + i], 7);
        EXPECT_EQ(c.nodeTable[i], 7 * i);
    }
}

TEST(LdpcDecoderConfig, RefusesPairsThatAreNoCode)
{
    LdpcDecoderCache cache;
    struct Pair {
        double rate;
        double n;
    };
    // A known length or rate is not enough, because the pair must match: 0.8125 exists for 672 but
    // not for 648, and 0.66 is not taken for 2/3.
    for (Pair p : {Pair{2.0 / 3.0, 2000}, Pair{0.66, 1944}, Pair{0.5, 1000}, Pair{0.8125, 648}, Pair{1.0, 672}}) {
        EXPECT_THROW(ldpcDecoderConfigFor(cache, p.rate, p.n), std::invalid_argument) << p.rate << " " << p.n;
    }
    // A refused request leaves no slot built, so a later regular request gets its own code.
    for (bool pending : cache.ldpcDecoderSlotPending) EXPECT_TRUE(pending);
    // 1944 bits at rate 2/3 leave 648 checks, and 672 bits at 13/16 leave 126.
    EXPECT_EQ(ldpcDecoderConfigFor(cache, 2.0 / 3.0, 1944).checkCount, 648);
    EXPECT_EQ(ldpcDecoderConfigFor(cache, 0.8125, 672).checkCount, 126);
}

TEST(LdpcDecoderConfig, MethodTexts)
{
    struct Case {
        const char* text;
        int index;
    };
    // Case is ignored and a leading part of a method name is enough, down to one letter.
    for (Case c : {Case{"bp", 0}, Case{"BP", 0}, Case{"b", 0}, Case{"LAYERED", 1}, Case{"layered-bp", 1},
                   Case{"n", 2}, Case{"norm-min-sum", 2}, Case{"offset-min-sum", 3}, Case{"Offset-Min-Sum", 3}}) {
        EXPECT_EQ(ldpcDecodingMethodIndex(c.text), c.index) << c.text;
    }
    // The empty text is refused although it begins every name. So are a tail of a name, a name
    // with extra letters and a space in place of the hyphen.
    for (const char* bad : {"", "min-sum", "bpx", "offset-min-sumx", "layered bp"}) {
        try {
            ldpcDecodingMethodIndex(bad);
            // Without this line a text that is accepted would pass unnoticed, since the checks sit
            // in the catch block.
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + bad + "\""), std::string::npos) << e.what();
        }
    }
}

TEST(LdpcDecoderConfig, CopiesAreIndependentOfTheCache)
{
    LdpcDecoderCache cache;
    ZD::ldpcDecoderConfig a;
    ZD::ldpcDecoderConfig b;
    ldpcDecoderConfiguation(cache, 0.75, 1296, text("norm"), a);
    EXPECT_EQ(a.algorithmIndex, 2);
    // Both configurations come from the same cache entry. If the copy shared its storage with the
    // cache, this write would turn up in b below.
    a.edgeTable[0] = 999;
    ldpcDecoderConfiguation(cache, 0.75, 1296, text("bp"), b);
    EXPECT_EQ(b.algorithmIndex, 0);
    EXPECT_NE(b.edgeTable[0], 999);
    EXPECT_THROW(ldpcDecoderConfiguation(cache, 0.75, 1296, text("fast"), b), std::invalid_argument);
}

}  // namespace
