// The radio's queue of heard transmissions: first in, first out across the
// ring's wrap and its growth, entries let go when taken or cleared.
#include "platform/castrelle/kept_ring.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KeptRing, KeepsOrderAcrossWrapAndGrowthAndLetsEntriesGo) {
    KeptRing<std::shared_ptr<int>> ring;
    int next = 0;
    int expected = 0;
    // Fill and drain by different amounts so that the head wanders round the
    // ring while it grows from 8 slots to 32.
    const struct {
        int push;
        int take;
    } steps[] = {{5, 3}, {6, 4}, {9, 2}, {20, 25}, {3, 3}, {12, 1}};
    std::weak_ptr<int> taken;
    for (const auto& step : steps) {
        for (int k = 0; k < step.push; ++k) ring.push_back(std::make_shared<int>(next++));
        for (int k = 0; k < step.take; ++k) {
            auto value = ring.takeFront();
            ASSERT_TRUE(value);
            EXPECT_EQ(*value, expected++);
            taken = value;
        }
        EXPECT_TRUE(taken.expired());  // the ring holds no copy of what it handed out
        EXPECT_EQ(ring.size(), static_cast<std::size_t>(next - expected));
    }
    ASSERT_FALSE(ring.empty());
    std::weak_ptr<int> queued;
    {
        auto entry = std::make_shared<int>(-1);
        queued = entry;
        ring.push_back(std::move(entry));
    }
    ring.clear();
    EXPECT_TRUE(ring.empty());
    EXPECT_TRUE(queued.expired());
    ring.push_back(std::make_shared<int>(7));
    EXPECT_EQ(*ring.takeFront(), 7);
}

}  // namespace
