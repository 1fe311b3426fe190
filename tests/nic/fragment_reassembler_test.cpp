/*
 * Feeds fragments to a FragmentReassembler in chosen orders and checks which arrivals hand back a
 * joined frame, how many groups stay open and which drops are reported. The fragments come from
 * splitting a transmit frame and turning each piece into a received copy, and a joined payload is
 * compared with one rebuilt from the same arguments. The fixture collects drop reasons beside a
 * reassembler bounded to four groups, while the ageing test builds its own with a much larger
 * bound.
 */
#include "nic/fragment_reassembler.h"

#include <gtest/gtest.h>

#include "nic_test_support.h"

namespace {

using namespace nic_test;

// The received fragments of a frame of `taskId` sent by `sender`.
std::vector<ModularZuvevuriruRxFrame> fragmentsOf(uint16_t taskId, uint8_t sender, std::size_t payloadBytes = 3000) {
    auto frame = taskFrame(taskId, 0, payloadBytes);
    // Only the last address byte varies, so frames with equal task ids still differ in their
    // source.
    const uint8_t address[6] = {0x02, 0, 0, 0, 0, sender};
    frame.setSourceAddress(address);
    std::vector<ModularZuvevuriruRxFrame> received;
    for (const auto& fragment : frame.autoSplit(1350)) received.push_back(receivedCopy(fragment));
    return received;
}

std::vector<uint8_t> payloadOf(const ModularZuvevuriruRxFrame& frame) {
    return frame.payloadSegments.at(0)->getPayloadData().payloadData;
}

// Builds the frame afresh, which relies on taskFrame giving equal payloads for equal arguments.
// The bytes are returned by value and so outlive the local frame.
std::vector<uint8_t> sentPayload(uint16_t taskId, std::size_t payloadBytes = 3000) {
    const auto frame = taskFrame(taskId, 0, payloadBytes);
    return dynamic_cast<const PayloadSegment&>(*frame.segments.front()).getPayloadData().payloadData;
}

class FragmentReassemblerTest : public ::testing::Test {
protected:
    std::vector<ModularZuvevuriruRxFrame> add(const ModularZuvevuriruRxFrame& fragment) {
        return reassembler.addFragment(fragment, [this](const std::string& reason) { drops.push_back(reason); });
    }
    FragmentReassembler reassembler{4};
    std::vector<std::string> drops;
};

TEST_F(FragmentReassemblerTest, PartsInAnyOrderJoinAtTheLastArrival) {
    const auto parts = fragmentsOf(5, 1);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(add(parts[2]).empty());
    EXPECT_TRUE(add(parts[0]).empty());
    const auto joined = add(parts[1]);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(payloadOf(joined.front()), sentPayload(5));
    EXPECT_EQ(reassembler.openGroupCount(), 0u);
    EXPECT_TRUE(drops.empty());
}

TEST_F(FragmentReassemblerTest, EqualTaskIdsOfTwoSendersNeverMix) {
    const auto fromA = fragmentsOf(9, 0xA, 3000);
    const auto fromB = fragmentsOf(9, 0xB, 2500);
    std::vector<ModularZuvevuriruRxFrame> joined;
    for (std::size_t i = 0; i < 3; ++i) {
        for (const auto& frame : add(fromA[i])) joined.push_back(frame);
        // The shorter frame may have fewer than three parts, so the index is checked before fromB
        // is read.
        if (i < fromB.size())
            for (const auto& frame : add(fromB[i])) joined.push_back(frame);
    }
    ASSERT_EQ(joined.size(), 2u);
    std::vector<std::vector<uint8_t>> payloads{payloadOf(joined[0]), payloadOf(joined[1])};
    // Either sender's frame may complete first, so both lists are sorted before they are compared.
    std::sort(payloads.begin(), payloads.end());
    std::vector<std::vector<uint8_t>> expected{sentPayload(9, 3000), sentPayload(9, 2500)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(payloads, expected);
    EXPECT_TRUE(drops.empty());
}

TEST_F(FragmentReassemblerTest, OpenGroupsAreBounded) {
    // Six unfinished frames with a bound of four: the two that waited longest go.
    for (uint16_t task = 1; task <= 6; ++task) add(fragmentsOf(task, 1)[0]);
    EXPECT_EQ(reassembler.openGroupCount(), 4u);
    EXPECT_EQ(drops.size(), 2u);
    // The survivors are the newest: task 6 still completes.
    const auto parts = fragmentsOf(6, 1);
    // The loop already delivered part 0 of task 6, so parts 1 and 2 complete it.
    add(parts[1]);
    EXPECT_EQ(add(parts[2]).size(), 1u);
    // Task 1 was dropped: its remaining parts cannot complete it.
    const auto first = fragmentsOf(1, 1);
    // Part 0 left with the dropped group, so this part opens a new one and the next makes only two
    // of three.
    add(first[1]);
    EXPECT_TRUE(add(first[2]).empty());
}

TEST(FragmentReassembler, AGroupThatStopsReceivingAgesOut) {
    // The bound of 1000 is far above the 102 tasks used here, so a group can leave only through
    // age.
    FragmentReassembler reassembler(1000);
    std::vector<std::string> drops;
    const auto report = [&](const std::string& r) { drops.push_back(r); };
    const auto stale = fragmentsOf(100, 1);
    reassembler.addFragment(stale[0], report);
    // 100 later arrivals of other tasks keep it; the 101st removes it.
    for (uint16_t i = 0; i < 100; ++i) reassembler.addFragment(fragmentsOf(static_cast<uint16_t>(200 + i), 1)[0], report);
    EXPECT_EQ(reassembler.openGroupCount(), 101u);
    reassembler.addFragment(fragmentsOf(400, 1)[0], report);
    EXPECT_EQ(reassembler.openGroupCount(), 101u);  // task 100 left, task 400 came
    // The count does not tell which group left. Had task 100 kept part 0, parts 1 and 2 would now
    // complete it.
    reassembler.addFragment(stale[1], report);
    EXPECT_TRUE(reassembler.addFragment(stale[2], report).empty());
}

TEST_F(FragmentReassemblerTest, ADuplicatedPartMakesAMalformedGroupThatIsDroppedAndReported) {
    const auto parts = fragmentsOf(7, 1);
    add(parts[0]);
    add(parts[0]);
    const auto joined = add(parts[2]);  // parts 0, 0, 2 count as complete but cannot join
    EXPECT_TRUE(joined.empty());
    // The failed join closes the group too, so it does not keep one of the four places.
    EXPECT_EQ(reassembler.openGroupCount(), 0u);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_NE(drops.front().find("task 7"), std::string::npos);
}

}  // namespace
