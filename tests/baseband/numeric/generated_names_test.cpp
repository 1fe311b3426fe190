#include "baseband/numeric/generated_names.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "baseband/dsp/generated_names.h"

namespace {

TEST(GeneratedNames, NameTheRecordsThatSayWhatTheyHold)
{
    static_assert(std::is_same_v<ZD::cell_wrap_1, ZD::ByteVectorCell>);
    static_assert(std::is_same_v<ZD::cell_wrap_9, ZD::DoubleColumnCellRow>);
    static_assert(std::is_same_v<ZD::b_struct_T, ZD::SortRangeFrame>);
    static_assert(std::is_same_v<ZD::anonymous_function, ZD::TwoKeyOrder>);
    static_assert(std::is_same_v<k_struct_T, CachedResampleFilters>);
    // Two records with the same member stay two types, so overloads on them differ.
    static_assert(!std::is_same_v<ZD::cell_wrap_7, ZD::cell_wrap_8>);
    ZD::cell_wrap_2 row;
    row.f1.set_size(1, 2);
    row.f1[1].f1.set_size(3);
    EXPECT_EQ(row.f1[1].f1.size(0), 3);
}

}  // namespace
