/*
 * Checks that each engine owns its persistent data, covering random generator state and FFT
 * caches, while the planning lock is shared by all engines and survives the construction of
 * another one.
 */
#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

#include <gtest/gtest.h>

#include <memory>

#include "baseband/dsp/fft_planning_lock.h"
#include "baseband/dsp/fft.h"
#include "baseband/dsp/random_numbers.h"

namespace {

TEST(Engine, StackDataPointsAtTheEnginesOwnPersistentData)
{
    ZuvevuriruZedudored a;
    ZuvevuriruZedudored b;
    ASSERT_NE(a.getStackData()->pd, nullptr);
    EXPECT_NE(a.getStackData()->pd, b.getStackData()->pd);
    EXPECT_EQ(a.getStackData()->pd->mtState.size(0), 625);
    EXPECT_EQ(a.getStackData()->pd->mcg16807State, 1144108930u);
    EXPECT_EQ(a.getStackData()->pd->shr3congState[0], 362436069u);
    EXPECT_EQ(a.getStackData()->pd->shr3congState[1], 521288629u);
}

TEST(Engine, EnginesKeepIndependentState)
{
    auto a = std::make_unique<ZuvevuriruZedudored>();
    // Two draws advance the first engine. The new one must still give the first number of the
    // sequence, and the old one then its third.
    ZD::b_rand(a.get());
    ZD::b_rand(a.get());
    ZuvevuriruZedudored b;  // a later engine starts from the default state
    EXPECT_EQ(ZD::b_rand(&b), 0.8147236863931789);
    EXPECT_EQ(ZD::b_rand(a.get()), 0.12698681629350606);

    coder::array<creal_T, 1> x;
    x.set_size(16);
    coder::array<creal_T, 1> y;
    ZD::ifft(a.get(), x, y);
    EXPECT_TRUE(a->getStackData()->pd->doubleCacheBuilt);
    EXPECT_FALSE(b.getStackData()->pd->doubleCacheBuilt);
    a.reset();  // its plans go with it; b is unaffected
    // Runs after the first engine and its plans are gone, so b has to build plans of its own.
    ZD::ifft(&b, x, y);
    EXPECT_EQ(y.size(0), 16);
}

TEST(Engine, ConstructionNeverReinitialisesAHeldPlanningLock)
{
    ZuvevuriruZedudored first;
    lockFFTPlanningProcess();
    {
        ZuvevuriruZedudored second;  // its constructor initialises the lock again
        EXPECT_TRUE(isFFTPlanningProcessLockHeld());
    }
    // Comes after the second engine's destruction, so the lock must have outlived that as well.
    unlockFFTPlanningProcess();
    EXPECT_FALSE(isFFTPlanningProcessLockHeld());
}

}  // namespace
