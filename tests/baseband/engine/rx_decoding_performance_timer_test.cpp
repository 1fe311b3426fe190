/*
 * Checks that the timer's setters and slots match one to one. Nineteen setters serve twenty slots,
 * because the slot at index 15 has no setter and must stay zero. Each setter writes a distinct
 * value before any slot is read, so a wrong or shared target shows up.
 */
#include "baseband/engine/rx_decoding_performance_timer.h"

#include <gtest/gtest.h>

namespace {

TEST(RxDecodingPerformanceTimer, EachSetterWritesItsOwnSlotAndSlot16StaysReserved)
{
    using Setter = void (RxDecodingPerformanceTimer::*)(std::uint64_t);
    // Setters in the order of their slots, slot 16 skipped.
    const Setter setters[] = {
        &RxDecodingPerformanceTimer::set_powerTriggered,   &RxDecodingPerformanceTimer::set_packetDetected,
        &RxDecodingPerformanceTimer::set_fineTiming,       &RxDecodingPerformanceTimer::set_formatDetected,
        &RxDecodingPerformanceTimer::set_nonHTSIGDecoded,  &RxDecodingPerformanceTimer::set_nonHTPacketDecoded,
        &RxDecodingPerformanceTimer::set_HTSIGDecoded,     &RxDecodingPerformanceTimer::set_HTPacketDecoded,
        &RxDecodingPerformanceTimer::set_VHTSIGADecoded,   &RxDecodingPerformanceTimer::set_VHTSIGBDecoded,
        &RxDecodingPerformanceTimer::set_VHTPacketDecoded, &RxDecodingPerformanceTimer::set_HESIGADecoded,
        &RxDecodingPerformanceTimer::set_HESIGBDecoded,    &RxDecodingPerformanceTimer::set_HESUPacketDecoded,
        &RxDecodingPerformanceTimer::set_HEMUPacketDecoded, &RxDecodingPerformanceTimer::set_EHTSIGDecoded,
        &RxDecodingPerformanceTimer::set_EHTSUPacketDecoded, &RxDecodingPerformanceTimer::set_EHTMUPacketDecoded,
        &RxDecodingPerformanceTimer::set_resultsCollected,
    };
    RxDecodingPerformanceTimer timer;
    timer.init();
    for (std::size_t i = 0; i < std::size(setters); ++i) (timer.*setters[i])(1000 + i);
    const auto& s = timer.slots();
    for (int slot = 0; slot < RxDecodingPerformanceTimer::kNumSlots; ++slot) {
        if (slot == 15) {
            EXPECT_EQ(s[15], 0u);
            continue;
        }
        // Past the reserved slot the setter index lags by one: index 14 expects 1014, while index
        // 16 expects 1015 from setter 15.
        const int setter = slot < 15 ? slot : slot - 1;
        EXPECT_EQ(s[static_cast<std::size_t>(slot)], 1000u + static_cast<unsigned>(setter)) << "slot " << slot + 1;
    }
    // The slots are full at this point, so this shows that init clears old times and not just a
    // new object.
    timer.init();
    for (auto v : timer.slots()) EXPECT_EQ(v, 0u);
}

TEST(RxDecodingPerformanceTimer, InitWithValuesKeepsTheirOrder)
{
    std::array<std::uint64_t, 20> values{};
    // Distinct values reveal any reordering. Index 15 gets 105 and must keep it, as this form of
    // init does not hold that slot at zero.
    for (int i = 0; i < 20; ++i) values[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(i) * 7;
    RxDecodingPerformanceTimer timer;
    timer.init(values);
    EXPECT_EQ(timer.slots(), values);
}

}  // namespace
