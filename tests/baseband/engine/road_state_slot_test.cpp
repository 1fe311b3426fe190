/*
 * Checks a slot that creates its object on first use, returns that same object later and destroys
 * it when the slot ends.
 */
#include "baseband/engine/road_state_slot.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Copies are not counted on construction but are on destruction, so a copied state would upset the
// balance.
struct Counted {
    static inline int alive = 0;
    int value = 7;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

TEST(RoadStateSlot, CreatesItsStateOnceAndDestroysItWithTheSlot)
{
    {
        RoadStateSlot slot;
        EXPECT_EQ(Counted::alive, 0);  // nothing before the first use
        Counted& first = slot.get<Counted>();
        first.value = 42;
        EXPECT_EQ(&slot.get<Counted>(), &first);
        EXPECT_EQ(slot.get<Counted>().value, 42);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(RoadStateSlot, ReadingItAsAnotherTypeIsRefused)
{
    RoadStateSlot slot;
    slot.get<Counted>();
    EXPECT_THROW(slot.get<int>(), std::logic_error);
}

}  // namespace
