#include "baseband/dsp/random_numbers.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

using ZD::coder::internal::mt19937ar;

TEST(RandomNumbers, NewEngineStartsWithTheSeed5489Sequence)
{
    ZuvevuriruZedudored inst;
    EXPECT_EQ(ZD::b_rand(&inst), 0.8147236863931789);
    EXPECT_EQ(ZD::b_rand(&inst), 0.9057919370756192);
    EXPECT_EQ(ZD::b_rand(&inst), 0.12698681629350606);
    EXPECT_EQ(inst.getStackData()->pd->randGenerator, 7);
}

TEST(RandomNumbers, WordsAndDrawsFollowTheStandardGenerator)
{
    ZuvevuriruZedudored inst;
    std::mt19937 reference(5489u);
    auto& state = inst.getStackData()->pd->mtState;
    // Three blocks of words, so that the block is regenerated twice.
    for (int i = 0; i < 3 * 624; ++i) {
        ASSERT_EQ(ZD::coder::internal::mt19937ar_detail::nextWord(state.data()), reference())
            << "word " << i;
    }
    // Each draw combines 27 and 26 high bits of two consecutive words.
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t a = reference() >> 5;
        const std::uint32_t b = reference() >> 6;
        const double want = (a * 67108864.0 + b) / 9007199254740992.0;
        ASSERT_EQ(ZD::b_rand(&inst), want) << "draw " << i;
    }
}

// Runs of words, of lengths that end inside a block, at its end and past
// several blocks, continue the single-word sequence without a gap.
TEST(RandomNumbers, RunsOfWordsContinueTheWordSequence)
{
    ZuvevuriruZedudored inst;
    std::mt19937 reference(5489u);
    auto& state = inst.getStackData()->pd->mtState;
    ASSERT_EQ(ZD::coder::internal::mt19937ar_detail::nextWord(state.data()), reference());
    int word = 1;
    for (const int count : {0, 1, 622, 1, 624, 5, 1300, 3}) {
        std::vector<std::uint32_t> run(static_cast<std::size_t>(count) + 1, 0xDEADBEEFu);
        ZD::coder::internal::mt19937ar_detail::nextWords(state.data(), run.data(), count);
        for (int i = 0; i < count; ++i, ++word) ASSERT_EQ(run[static_cast<std::size_t>(i)], reference()) << "word " << word;
        EXPECT_EQ(run.back(), 0xDEADBEEFu);  // nothing past the run
        ASSERT_EQ(ZD::coder::internal::mt19937ar_detail::nextWord(state.data()), reference()) << "word " << word++;
    }
}

TEST(RandomNumbers, MatrixFillTruncatesExtentsAndFillsColumnMajor)
{
    ZuvevuriruZedudored a;
    ZuvevuriruZedudored b;
    coder::array<double, 2> m;
    ZD::b_rand(&a, 2, 3, m);
    ASSERT_EQ(m.size(0), 2);
    ASSERT_EQ(m.size(1), 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m[i], ZD::b_rand(&b)) << i;

    ZD::b_rand(&a, 2.9, 1.9, m);
    EXPECT_EQ(m.size(0), 2);
    EXPECT_EQ(m.size(1), 1);
    ZD::b_rand(&a, 0, 5, m);
    EXPECT_EQ(m.numel(), 0);
    // The 2 x 1 matrix took two draws, the empty one none.
    ZD::b_rand(&b);
    ZD::b_rand(&b);
    EXPECT_EQ(ZD::b_rand(&a), ZD::b_rand(&b));
}

TEST(RandomNumbers, RandiOfANewEngineIsFour)
{
    ZuvevuriruZedudored inst;
    EXPECT_EQ(ZD::randi(&inst), 4.0);  // floor(4 * 0.8147...) + 1
    EXPECT_EQ(ZD::randi(&inst), 4.0);  // floor(4 * 0.9057...) + 1
    EXPECT_EQ(ZD::randi(&inst), 1.0);  // floor(4 * 0.1269...) + 1
}

TEST(RandomNumbers, SeededGeneratorObjectMatchesTheDefaultStream)
{
    ZuvevuriruZedudored inst;
    ZD::coder::internal::RandStream stream;
    stream.generatorStorage.seed = 5489u;
    stream.generatorStorage.seedState();
    stream.generator = &stream.generatorStorage;
    for (int i = 0; i < 700; ++i) ASSERT_EQ(stream.generator->genrandu(), ZD::b_rand(&inst)) << i;

    mt19937ar other;
    other.seed = 42u;
    other.seedState();
    std::mt19937 reference(42u);
    const std::uint32_t a = reference() >> 5;
    const std::uint32_t b = reference() >> 6;
    EXPECT_EQ(other.genrandu(), (a * 67108864.0 + b) / 9007199254740992.0);
}

}  // namespace
