// The generated record names still reach the records they stand for.
#include "baseband/config/generated_names.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(ConfigGeneratedNames, AliasTheDomainRecords)
{
    namespace wi = ZD::wlan::internal;
    // The checks run at compile time: were an alias to name a different record, the build would
    // stop. The assignment below shows that the timing alias is a complete type with a writable
    // member.
    static_assert(std::is_same_v<ZD::struct0_T, ZD::EhtAllocationSummary>);
    static_assert(std::is_same_v<ZD::cell_wrap_6, ZD::TextCell>);
    static_assert(std::is_same_v<wi::hb_struct_T, wi::EhtCodingParameters>);
    static_assert(std::is_same_v<wi::bb_struct_T, wi::HeCodingParameters>);
    wi::jb_struct_T timing{};
    timing.GuardIntervalData = 3.2;
    EXPECT_EQ(timing.GuardIntervalData, 3.2);
}
