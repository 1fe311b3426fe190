#include "frame/cargo_segment.h"
#include "frame/rx_frame.h"
#include "frame/tx_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A Payload segment of exactly `total` bytes on the wire (name 7 + 8,
// record 10 + data).
std::shared_ptr<PayloadSegment> payloadOfTotalLength(std::size_t total)
{
    Bytes data(total - 25);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
    auto segment = std::make_shared<PayloadSegment>("", data);
    EXPECT_EQ(segment->totalLength(), total);
    return segment;
}

ModularZuvevuriruTxFrame frameWithPayload(std::size_t total, uint16_t taskId = 700)
{
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(taskId);
    frame.addSegment(payloadOfTotalLength(total));
    return frame;
}

std::shared_ptr<PayloadCargo> cargoOf(const ModularZuvevuriruTxFrame& fragment)
{
    const auto cargo = std::dynamic_pointer_cast<CargoSegment>(fragment.segments.at(0));
    EXPECT_TRUE(cargo);
    return cargo ? cargo->getCargo() : nullptr;
}

// What a receiver makes of a transmitted frame: one record holding its MPDUs.
ModularZuvevuriruRxFrame received(const ModularZuvevuriruTxFrame& tx)
{
    ModularZuvevuriruRxFrame composed;
    composed.mpdus = tx.toBuffer();
    const Bytes record = composed.toBuffer();
    auto frame = ModularZuvevuriruRxFrame::fromBuffer(record.data(), static_cast<uint32_t>(record.size()));
    EXPECT_TRUE(frame);
    return frame ? *frame : ModularZuvevuriruRxFrame{};
}

TEST(CargoFragmentationTest, CargoWireForm)
{
    PayloadCargo cargo;
    cargo.taskId = 0x1234;
    cargo.numSegs = 3;
    cargo.sequence = 1;
    cargo.totalParts = 4;
    cargo.compressed = true;
    cargo.totalPayloadLength = 0x01020304;
    cargo.payloadData = {9, 8, 7, 6, 5, 4};
    const Bytes b = cargo.toBuffer();
    const Bytes expected = {16, 0, 0, 0, 0x34, 0x12, 3, 1, 4, 1, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4};
    EXPECT_EQ(b, expected);
    EXPECT_EQ(cargo.totalLength(), 16U);
    const auto back = PayloadCargo::fromBuffer(b);
    EXPECT_EQ(back->taskId, 0x1234);
    EXPECT_EQ(back->sequence, 1);
    EXPECT_TRUE(back->compressed);
    EXPECT_EQ(back->totalPayloadLength, 0x01020304U);
    EXPECT_EQ(back->payloadData, cargo.payloadData);

    Bytes saysTwenty = b;
    saysTwenty[0] = 20;
    for (const Bytes& bad : {saysTwenty, Bytes(b.begin(), b.begin() + 13), Bytes{}}) {
        try {
            PayloadCargo::fromBuffer(bad);
            ADD_FAILURE() << "parsed " << bad.size() << " bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "cargo segment length inconsistent");
        }
    }

    const CargoSegment segment(std::make_shared<PayloadCargo>(cargo));
    EXPECT_EQ(segment.toString(),
              "Cargo:[taskId=4660, numSeg=3, seq=1, total_part=4, compressed=1, total_length=16909060, part_len=6]");
    const auto& raw = segment.getSyncedRawBuffer();
    const CargoSegment read(raw.data(), static_cast<uint32_t>(raw.size()));
    EXPECT_EQ(read.getCargo()->payloadData, cargo.payloadData);
    Bytes v7 = raw;
    v7[11] = 7;
    try {
        CargoSegment(v7.data(), static_cast<uint32_t>(v7.size()));
        FAIL() << "parsed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CargoSegment cannot parse the segment with version v7.");
    }
}

TEST(CargoFragmentationTest, SplitIntoEqualParts)
{
    ModularZuvevuriruTxFrame frame = frameWithPayload(3000);
    const auto fragments = frame.autoSplit(1350);
    ASSERT_EQ(fragments.size(), 3U);
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& f = fragments[i];
        EXPECT_EQ(f.standardHeader.seq >> 4, i);
        ASSERT_EQ(f.segments.size(), 1U);
        EXPECT_EQ(f.frameHeader->numSegments, 1);
        EXPECT_EQ(f.frameHeader->taskId, 700);
        EXPECT_DOUBLE_EQ(f.txParameters.postfixPaddingTime, 0.002);
        const auto cargo = cargoOf(f);
        EXPECT_EQ(cargo->sequence, i);
        EXPECT_EQ(cargo->totalParts, 3);
        EXPECT_EQ(cargo->totalPayloadLength, 3000U);
        EXPECT_EQ(cargo->numSegs, 1);
        EXPECT_EQ(cargo->taskId, 700);
        EXPECT_EQ(cargo->payloadData.size(), 1000U);
        EXPECT_FALSE(cargo->compressed);
    }
    // The parts are the segment bytes in order.
    Bytes joined;
    for (const auto& f : fragments) joined.insert(joined.end(), cargoOf(f)->payloadData.begin(), cargoOf(f)->payloadData.end());
    EXPECT_EQ(joined, frame.segments[0]->getSyncedRawBuffer());
}

TEST(CargoFragmentationTest, WhatIsSplitAndHowMuch)
{
    struct Case {
        const char* name;
        std::size_t total;
        int16_t limit;
        std::optional<uint16_t> firstPart;
        std::vector<std::size_t> partLengths;  // empty: the frame is left whole
    };
    const std::vector<Case> cases = {
        {"below the limit", 1349, 1350, std::nullopt, {}},
        {"exactly the limit", 1350, 1350, std::nullopt, {1350}},
        {"uneven", 3001, 1000, std::nullopt, {751, 751, 751, 748}},
        {"first part given", 3000, 1350, 200, {200, 934, 934, 932}},
        {"first part longer than the payload", 1500, 1000, 2000, {1500}},
        {"255 parts", 255 * 40, 40, std::nullopt, std::vector<std::size_t>(255, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fragments = frameWithPayload(c.total).autoSplit(c.limit, c.firstPart);
        if (c.partLengths.empty()) {
            ASSERT_EQ(fragments.size(), 1U);
            EXPECT_EQ(fragments[0].segments.at(0)->segmentName, "Payload");
            continue;
        }
        std::vector<std::size_t> lengths;
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            const auto cargo = cargoOf(fragments[i]);
            lengths.push_back(cargo->payloadData.size());
            EXPECT_EQ(cargo->totalParts, fragments.size());
            EXPECT_EQ(cargo->sequence, i);
        }
        EXPECT_EQ(lengths, c.partLengths);
    }

    ModularZuvevuriruTxFrame plain;
    plain.segments.push_back(payloadOfTotalLength(10000));
    const auto untouched = plain.autoSplit(1350);
    ASSERT_EQ(untouched.size(), 1U);
    EXPECT_FALSE(untouched[0].frameHeader);
    EXPECT_EQ(untouched[0].segments.size(), 1U);
}

TEST(CargoFragmentationTest, FramesNeedingMorePartsThanACargoCanNumberAreRefused)
{
    try {
        frameWithPayload(3000).autoSplit(10);
        FAIL() << "split";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("3000 bytes"), std::string::npos) << message;
        EXPECT_NE(message.find("10 bytes per part"), std::string::npos) << message;
        EXPECT_NE(message.find("300 parts"), std::string::npos) << message;
    }
    EXPECT_THROW(frameWithPayload(3000).autoSplit(0), std::invalid_argument);
    EXPECT_THROW(frameWithPayload(3000).autoSplit(-5), std::invalid_argument);
    EXPECT_THROW(frameWithPayload(3000).autoSplit(1350, uint16_t{0}), std::invalid_argument);
    ModularZuvevuriruTxFrame ampdu = frameWithPayload(3000);
    ampdu.txParameters.preferAMPDU = true;
    EXPECT_THROW(ampdu.autoSplit(1350, std::nullopt, uint16_t{0}), std::invalid_argument);
}

TEST(CargoFragmentationTest, FragmentsGroupedIntoAMPDUs)
{
    ModularZuvevuriruTxFrame frame = frameWithPayload(7000);
    frame.txParameters.preferAMPDU = true;
    struct Case {
        std::optional<uint16_t> perAMPDU;
        std::vector<std::size_t> groupSizes;
    };
    // 7000 bytes at 1350: six parts.
    for (const Case& c : std::vector<Case>{{std::nullopt, {3, 3}}, {4, {4, 2}}, {1, {1, 1, 1, 1, 1, 1}}, {10, {6}}}) {
        const auto groups = frame.autoSplit(1350, std::nullopt, c.perAMPDU);
        std::vector<std::size_t> sizes;
        std::vector<int> sequences;
        for (const auto& g : groups) {
            sizes.push_back(g.ampduFrames.size() + 1);
            sequences.push_back(cargoOf(g)->sequence);
            for (const auto& a : g.ampduFrames) sequences.push_back(cargoOf(a)->sequence);
        }
        EXPECT_EQ(sizes, c.groupSizes);
        std::vector<int> expected(6);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(sequences, expected);
    }
}

struct CompressionHooks {
    CompressionHooks(CargoCompression::Transform compress, CargoCompression::Transform decompress)
    {
        CargoCompression::compressor = std::move(compress);
        CargoCompression::decompressor = std::move(decompress);
    }
    ~CompressionHooks()
    {
        CargoCompression::compressor = nullptr;
        CargoCompression::decompressor = nullptr;
    }
};

TEST(CargoFragmentationTest, CompressedPayloadsSplitAndJoin)
{
    // A reversible stand-in: every byte inverted, one marker byte in front.
    const auto invert = [](const uint8_t* p, uint64_t n) {
        std::vector<uint8_t> out = {0xC0};
        for (uint64_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(~p[i]));
        return std::optional<std::vector<uint8_t>>(out);
    };
    const auto restore = [](const uint8_t* p, uint64_t n) {
        if (n == 0 || p[0] != 0xC0) return std::optional<std::vector<uint8_t>>();
        std::vector<uint8_t> out;
        for (uint64_t i = 1; i < n; ++i) out.push_back(static_cast<uint8_t>(~p[i]));
        return std::optional<std::vector<uint8_t>>(out);
    };
    const CompressionHooks hooks(invert, restore);
    const ModularZuvevuriruTxFrame frame = frameWithPayload(3000);
    const auto fragments = frame.autoSplit(1350);
    ASSERT_EQ(fragments.size(), 3U);
    EXPECT_TRUE(cargoOf(fragments[0])->compressed);
    EXPECT_EQ(cargoOf(fragments[0])->totalPayloadLength, 3001U);
    std::vector<ModularZuvevuriruRxFrame> rx;
    for (const auto& f : fragments) rx.push_back(received(f));
    const auto joined = ModularZuvevuriruRxFrame::concatenateFragmentedZuvevuriruRxFrames(rx);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->payloadSegments.size(), 1U);
    EXPECT_EQ(joined->payloadSegments[0]->getSyncedRawBuffer(), frame.segments[0]->getSyncedRawBuffer());
}

TEST(CargoFragmentationTest, CompressorThatYieldsNothingLeavesTheFrameWhole)
{
    const CompressionHooks hooks([](const uint8_t*, uint64_t) { return std::optional<std::vector<uint8_t>>(); },
                                 [](const uint8_t*, uint64_t) { return std::optional<std::vector<uint8_t>>(); });
    const auto fragments = frameWithPayload(3000).autoSplit(1350);
    ASSERT_EQ(fragments.size(), 1U);
    ASSERT_EQ(fragments[0].segments.size(), 1U);
    EXPECT_EQ(fragments[0].segments[0]->segmentName, "Payload");
}

TEST(CargoFragmentationTest, FragmentsDeliveredOutOfOrderJoinIntoTheFrame)
{
    const ModularZuvevuriruTxFrame frame = frameWithPayload(3000);
    const auto fragments = frame.autoSplit(1350);
    ASSERT_EQ(fragments.size(), 3U);
    const std::vector<ModularZuvevuriruRxFrame> rx = {received(fragments[2]), received(fragments[0]),
                                                      received(fragments[1])};
    const auto joined = ModularZuvevuriruRxFrame::concatenateFragmentedZuvevuriruRxFrames(rx);
    ASSERT_TRUE(joined);
    EXPECT_TRUE(joined->cargoSegments.empty());
    ASSERT_EQ(joined->payloadSegments.size(), 1U);
    EXPECT_EQ(joined->payloadSegments[0]->getSyncedRawBuffer(), frame.segments[0]->getSyncedRawBuffer());
    ASSERT_TRUE(joined->frameHeader);
    EXPECT_EQ(joined->frameHeader->numSegments, 1);
    EXPECT_EQ(joined->frameHeader->taskId, 700);
    ASSERT_EQ(joined->mpdus.size(), 1U);
    EXPECT_EQ(joined->mpdus[0].size(), 24U + 16U + 3000U);
    EXPECT_EQ(joined->standardHeader.seq >> 4, 0);  // the MAC header of part 0

    // The joined record reads back as the original frame.
    const auto back = ModularZuvevuriruRxFrame::fromBuffer(joined->rawBuffer.data(),
                                                           static_cast<uint32_t>(joined->rawBuffer.size()));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->payloadSegments.size(), 1U);
    EXPECT_EQ(back->payloadSegments[0]->getPayloadData().payloadData,
              std::dynamic_pointer_cast<PayloadSegment>(frame.segments[0])->getPayloadData().payloadData);
    EXPECT_TRUE(back->cargoSegments.empty());
}

TEST(CargoFragmentationTest, FragmentsOfAnAMPDUJoinFromOneReceivedFrame)
{
    ModularZuvevuriruTxFrame frame = frameWithPayload(3000);
    frame.txParameters.preferAMPDU = true;
    const auto groups = frame.autoSplit(1350);
    ASSERT_EQ(groups.size(), 1U);
    const ModularZuvevuriruRxFrame rx = received(groups[0]);
    EXPECT_EQ(rx.cargoSegments.size(), 3U);
    const auto joined = ModularZuvevuriruRxFrame::concatenateFragmentedZuvevuriruRxFrames({rx});
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->payloadSegments.size(), 1U);
    EXPECT_EQ(joined->frameHeader->numSegments, 1);
}

TEST(CargoFragmentationTest, IncompleteOrInconsistentGroupsDoNotJoin)
{
    const auto fragments = frameWithPayload(3000).autoSplit(1350);
    std::vector<ModularZuvevuriruRxFrame> rx;
    for (const auto& f : fragments) rx.push_back(received(f));
    // A part whose cargo says something else.
    const auto altered = [&](int index, const std::function<void(PayloadCargo&)>& edit) {
        ModularZuvevuriruRxFrame copy = rx[index];
        auto cargo = std::make_shared<PayloadCargo>(*copy.cargoSegments[0]->getCargo());
        edit(*cargo);
        copy.cargoSegments = {std::make_shared<CargoSegment>(cargo)};
        return copy;
    };
    struct Case {
        const char* name;
        std::vector<ModularZuvevuriruRxFrame> frames;
    };
    const std::vector<Case> cases = {
        {"a part twice", {rx[0], rx[1], rx[1]}},
        {"a part missing", {rx[0], rx[2]}},
        {"a part twice in place of another", {rx[0], rx[1], rx[0]}},
        {"wrong total", {rx[0], rx[1], altered(2, [](PayloadCargo& c) { c.totalParts = 4; })}},
        {"total length disagrees", {rx[0], rx[1], altered(2, [](PayloadCargo& c) { c.totalPayloadLength = 2999; })}},
        {"part number beyond the total", {rx[0], rx[1], altered(2, [](PayloadCargo& c) { c.sequence = 3; })}},
        {"part shorter than the total says", {rx[0], rx[1], altered(2, [](PayloadCargo& c) { c.payloadData.pop_back(); })}},
        {"one extra part", {rx[0], rx[1], rx[2], rx[2]}},
        {"no fragments", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ModularZuvevuriruRxFrame::concatenateFragmentedZuvevuriruRxFrames(c.frames));
    }
    EXPECT_TRUE(ModularZuvevuriruRxFrame::concatenateFragmentedZuvevuriruRxFrames(rx));
}

std::shared_ptr<PayloadCargo> singlePart(const Bytes& data, uint8_t numSegs)
{
    auto cargo = std::make_shared<PayloadCargo>();
    cargo->numSegs = numSegs;
    cargo->totalParts = 1;
    cargo->totalPayloadLength = static_cast<uint32_t>(data.size());
    cargo->payloadData = data;
    return cargo;
}

TEST(CargoFragmentationTest, MergeChecksTheSegmentWalk)
{
    const Bytes one = PayloadSegment("a", std::string("xyz")).getSyncedRawBuffer();
    Bytes two = one;
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(PayloadCargo::mergeAndValidateCargo({singlePart(two, 2)}), two);

    // The last segment runs 3 bytes past the end: accepted while the count agrees.
    const Bytes overrun(two.begin(), two.end() - 3);
    EXPECT_EQ(PayloadCargo::mergeAndValidateCargo({singlePart(overrun, 2)}), overrun);
    try {
        PayloadCargo::mergeAndValidateCargo({singlePart(overrun, 3)});
        FAIL() << "merged";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "incorrect cargo length");
    }
    // A segment longer than what remains.
    const Bytes cut(two.begin(), two.end() - 5);
    try {
        PayloadCargo::mergeAndValidateCargo({singlePart(cut, 2)});
        FAIL() << "merged";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "corrupted segment...");
    }
    EXPECT_THROW(PayloadCargo::mergeAndValidateCargo({}), std::runtime_error);
}

}  // namespace
