// Kept seeded pad bits: a run of draws through the kept form, users, seeds
// and shapes changing from one draw to the next, gives what the generator
// gives drawn afresh each time; the first pad bits of seed 73 are the
// standard's reference generator's, and the global stream is drawn every
// time, as without the kept form.
#include "baseband/tx/data_he_eht/post_fec_padding_kept_he_eht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

using ZD::coder::array;
namespace wi = ZD::wlan::internal;

std::vector<signed char> values(const array<signed char, 2>& a) { return {a.begin(), a.end()}; }

struct Draw {
    int user;
    double npad;
    double mSTBC;
    double seed;
};

TEST(KeptSeededPadding, DrawsGiveTheBitsOfAFreshGenerator)
{
    ZuvevuriruZedudored engine;
    wi::PostFecPaddingGenerator kept, fresh;
    wi::randomPostFECPadding_emx_init(kept);
    wi::randomPostFECPadding_emx_init(fresh);
    wi::KeptSeededPadding draws;
    const auto seeded = ZD::config::makeText("mt19937ar with seed");
    const std::vector<Draw> run = {
        {0, 16, 1, 73},  {0, 16, 1, 73}, {0, 17, 1, 73},  {0, 16, 1, 73}, {1, 16, 1, 73}, {0, 16, 1, 74},
        {2, 40, 2, 73},  {2, 40, 1, 73}, {2, 40, 2, 73},  {1, 16, 1, 73}, {0, 16, 1, 0},  {0, 16, 1, -0.0},
        {0, 600, 1, 9},  {0, 0, 1, 9},   {0, 600, 1, 9},
    };
    array<signed char, 2> got, expected;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Draw& d = run[i];
        SCOPED_TRACE("draw " + std::to_string(i));
        wi::keptRandomPostFECPadding(draws, d.user, kept, *engine.getStackData()->pd, d.npad, d.mSTBC, seeded, d.seed,
                                     got);
        wi::randomPostFECPadding(fresh, *engine.getStackData()->pd, d.npad, d.mSTBC, seeded, d.seed, expected);
        ASSERT_EQ(got.size(0), expected.size(0));
        ASSERT_EQ(got.size(1), expected.size(1));
        EXPECT_EQ(values(got), values(expected));
    }
    // The standard's reference generator with seed 73: floor(2u) per draw.
    wi::keptRandomPostFECPadding(draws, 0, kept, *engine.getStackData()->pd, 16, 1, seeded, 73, got);
    std::string bits;
    for (signed char b : got) bits += static_cast<char>('0' + b);
    EXPECT_EQ(bits, "1111000110010101");
}

TEST(KeptSeededPadding, TheGlobalStreamIsDrawnEveryTimeAndABadSeedRefusedEveryTime)
{
    ZuvevuriruZedudored keptEngine, freshEngine;
    wi::PostFecPaddingGenerator kept, fresh;
    wi::randomPostFECPadding_emx_init(kept);
    wi::randomPostFECPadding_emx_init(fresh);
    wi::KeptSeededPadding draws;
    const auto global = ZD::config::makeText("Global stream");
    array<signed char, 2> got, expected;
    for (int i = 0; i < 3; ++i) {
        wi::keptRandomPostFECPadding(draws, 0, kept, *keptEngine.getStackData()->pd, 64, 1, global, 73, got);
        wi::randomPostFECPadding(fresh, *freshEngine.getStackData()->pd, 64, 1, global, 73, expected);
        EXPECT_EQ(values(got), values(expected)) << i;
    }
    const auto seeded = ZD::config::makeText("mt19937ar with seed");
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(wi::keptRandomPostFECPadding(draws, 0, kept, *keptEngine.getStackData()->pd, 8, 1, seeded,
                                                  std::nan(""), got),
                     std::invalid_argument);
    }
}

}  // namespace
