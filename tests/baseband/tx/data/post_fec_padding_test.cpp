#include "baseband/tx/data/post_fec_padding.h"
#include "baseband/tx/data/post_fec_padding_engine.h"
#include "baseband/tx/data/data_field_context.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

using ZD::coder::array;

std::vector<signed char> values(const array<signed char, 2>& a) { return {a.begin(), a.end()}; }

class PostFecPaddingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZD::wlan::internal::randomPostFECPadding_emx_init(generator);
        ZD::wlan::internal::randomPostFECPadding_init(generator);
    }

    std::vector<signed char> draw(double npad, double mSTBC, const char* source, double seed)
    {
        array<signed char, 2> pad;
        ZD::wlan::internal::randomPostFECPadding(generator, *engine.getStackData()->pd, npad, mSTBC,
                                                 ZD::config::makeText(source), seed, pad);
        EXPECT_EQ(pad.size(0), static_cast<int>(npad));
        EXPECT_EQ(pad.size(1), static_cast<int>(mSTBC));
        return values(pad);
    }

    ZuvevuriruZedudored engine;
    ZD::wlan::internal::PostFecPaddingGenerator generator;
};

// The reference generator: every pad bit is the top bit of the first word of
// a pair of MT19937 outputs (the pair gives one 53-bit uniform number).
std::vector<signed char> referenceBits(std::uint32_t seed, int count)
{
    std::mt19937 mt(seed);
    std::vector<signed char> bits;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t a = mt();
        mt();
        bits.push_back(static_cast<signed char>(a >> 31));
    }
    return bits;
}

TEST_F(PostFecPaddingTest, SeededSourceIsReseededOnEveryCall)
{
    EXPECT_EQ(draw(20, 1, "mt19937ar with seed", 73), referenceBits(73, 20));
    EXPECT_EQ(draw(20, 1, "mt19937ar with seed", 73), referenceBits(73, 20));
    EXPECT_EQ(draw(10, 2, "mt19937ar with seed", 0), referenceBits(5489, 20));
    EXPECT_EQ(draw(10, 2, "mt19937ar with seed", 5489), referenceBits(5489, 20));
    // Enough bits to take several blocks of the generator's words.
    EXPECT_EQ(draw(700, 2, "mt19937ar with seed", 73), referenceBits(73, 1400));
    EXPECT_EQ(draw(2500, 1, "mt19937ar with seed", 9), referenceBits(9, 2500));
    EXPECT_TRUE(generator.created);
    EXPECT_EQ(draw(0, 1, "mt19937ar with seed", 73).size(), 0u);
}

TEST_F(PostFecPaddingTest, AnyOtherSourceDrawsFromTheGlobalStream)
{
    const std::vector<signed char> first = draw(64, 1, "Global stream", 73);
    const std::vector<signed char> second = draw(64, 1, "mt19937ar with Seed", 73);
    EXPECT_NE(first, second);
    EXPECT_FALSE(generator.created);
}

TEST_F(PostFecPaddingTest, UserDefinedListRepeatsAndAnEmptyListIsRefused)
{
    const std::vector<signed char> list = {1, 0, 1};
    array<signed char, 2> pad;
    ZD::wlan::internal::userDefinedPostFECPadding(list, 7, 1, pad);
    EXPECT_EQ(values(pad), (std::vector<signed char>{1, 0, 1, 1, 0, 1, 1}));
    ZD::wlan::internal::userDefinedPostFECPadding({}, 0, 2, pad);
    EXPECT_EQ(pad.numel(), 0);
    try {
        ZD::wlan::internal::userDefinedPostFECPadding({}, 3, 2, pad);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("empty"), std::string::npos) << e.what();
    }
}

TEST_F(PostFecPaddingTest, PadBitsFollowTheCodedBitsOfEachLastSymbol)
{
    // 4 symbols of 10 coded bits, the last two (STBC) with 6 each: 4 pad bits each.
    array<signed char, 1> coded;
    coded.set_size(32);
    for (int i = 0; i < 32; ++i) coded[i] = static_cast<signed char>(i < 20 ? 1 : 0);
    array<signed char, 2> pad;
    pad.set_size(4, 2);
    const signed char padValues[8] = {1, 0, 0, 1, 0, 1, 1, 0};
    for (int i = 0; i < 8; ++i) pad[i] = padValues[i];
    array<signed char, 1> out;
    ZD::wlan::internal::postFECPadding(coded, pad, 4, 2, 0.5, 10, 5, ZD::config::makeText("LDPC"), out);
    const std::vector<signed char> expected = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                               0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    EXPECT_EQ(std::vector<signed char>(out.begin(), out.end()), expected);

    // Without pad bits the coded bits come back unchanged, for one or two last symbols.
    coded.set_size(40);
    pad.set_size(0, 1);
    ZD::wlan::internal::postFECPadding(coded, pad, 4, 1, 0.5, 10, 5, ZD::config::makeText("BCC"), out);
    EXPECT_EQ(out.size(0), 40);
    pad.set_size(0, 2);
    ZD::wlan::internal::postFECPadding(coded, pad, 4, 2, 0.5, 10, 5, ZD::config::makeText("BCC"), out);
    EXPECT_EQ(out.size(0), 40);

    // Exactly "BCC" takes the head from NDBPS / R, anything else from NCBPS.
    coded.set_size(30);
    for (int i = 0; i < 30; ++i) coded[i] = static_cast<signed char>(i % 2);
    pad.set_size(1, 1);
    pad[0] = 1;
    ZD::wlan::internal::postFECPadding(coded, pad, 3, 1, 0.5, 10, 3, ZD::config::makeText("BCC"), out);
    EXPECT_EQ(out.size(0), 12 + 18 + 1);
    ZD::wlan::internal::postFECPadding(coded, pad, 3, 1, 0.5, 10, 3, ZD::config::makeText("bcc"), out);
    EXPECT_EQ(out.size(0), 20 + 10 + 1);
}

TEST(PostFecPaddingInPlaceTest, GivesTheCopiedLayout)
{
    // Coded bit counts with and without a remainder past the last symbols,
    // one or two last symbols, no pad bits and more pad bits than a symbol holds.
    const struct {
        int coded;
        double nsym, mSTBC, ncbps;
        int npad;
        const char* coding;
    } cases[] = {
        {40, 4, 1, 10, 3, "LDPC"}, {32, 4, 2, 10, 4, "LDPC"}, {33, 4, 2, 10, 4, "LDPC"}, {40, 4, 2, 10, 0, "LDPC"},
        {26, 3, 2, 10, 25, "LDPC"}, {30, 3, 1, 10, 1, "BCC"},  {7, 1, 1, 10, 3, "LDPC"},  {0, 1, 1, 10, 2, "LDPC"},
    };
    for (const auto& c : cases) {
        array<signed char, 1> coded;
        coded.set_size(c.coded);
        for (int i = 0; i < c.coded; ++i) coded[i] = static_cast<signed char>(i % 7 + 2);
        array<signed char, 2> pad;
        pad.set_size(c.npad, static_cast<int>(c.mSTBC));
        for (int i = 0; i < pad.numel(); ++i) pad[i] = static_cast<signed char>(-1 - i);
        array<signed char, 1> copied;
        ZD::wlan::internal::postFECPadding(coded, pad, c.nsym, c.mSTBC, 0.5, c.ncbps, 3, ZD::config::makeText(c.coding),
                                           copied);
        ZD::wlan::internal::postFECPadding(coded, pad, c.nsym, c.mSTBC, 0.5, c.ncbps, 3, ZD::config::makeText(c.coding));
        EXPECT_EQ(std::vector<signed char>(coded.begin(), coded.end()),
                  std::vector<signed char>(copied.begin(), copied.end()))
            << c.coded << " coded bits, " << c.mSTBC << " last symbols, " << c.npad << " pad bits";
    }

    // A head past the coded bits is refused before anything is written.
    array<signed char, 1> coded;
    coded.set_size(5);
    for (int i = 0; i < 5; ++i) coded[i] = 1;
    array<signed char, 2> pad;
    pad.set_size(2, 1);
    EXPECT_THROW(ZD::wlan::internal::postFECPadding(coded, pad, 4, 1, 0.5, 10, 5, ZD::config::makeText("LDPC")),
                 std::invalid_argument);
    EXPECT_EQ(coded.size(0), 5);
}

TEST(PostFecPaddingEngineTest, HeAndEhtGeneratorsAreKeptApartOnTheEngine)
{
    ZuvevuriruZedudored engine;
    randomPostFECPadding_emx_init(&engine);
    randomPostFECPadding_init(&engine);
    b_randomPostFECPadding_emx_init(&engine);
    b_randomPostFECPadding_init(&engine);
    array<signed char, 2> pad;
    ZD::wlan::internal::b_randomPostFECPadding(&engine, 12, 1, ZD::config::makeText("mt19937ar with seed"), 7, pad);
    EXPECT_EQ(values(pad), referenceBits(7, 12));
    ZD::wlan::internal::DataFieldState& state = ZD::wlan::internal::engineDataFieldState(&engine);
    EXPECT_TRUE(state.ehtPadding.created);
    EXPECT_FALSE(state.hePadding.created);
    ZD::wlan::internal::randomPostFECPadding(&engine, 6, 2, ZD::config::makeText("mt19937ar with seed"), 9, pad);
    EXPECT_EQ(values(pad), referenceBits(9, 12));
    EXPECT_TRUE(state.hePadding.created);
}

}  // namespace
