#include "frame/sdr_extra_segment.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace test_bytes;

std::string errorOf(const Bytes& payload, uint16_t version, const std::string& name = "SDRExtra") {
    const Bytes wire = segmentBytes(name, version, payload);
    try {
        SDRExtraSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// Payload of a version: scrambler, packet start, then the version's 8-byte fields in order.
Bytes payload(int8_t scrambler, int64_t start, const std::vector<double>& doubles, std::optional<int64_t> rxIndex) {
    Bytes b;
    b.push_back(static_cast<uint8_t>(scrambler));
    put64(b, static_cast<uint64_t>(start));
    if (rxIndex)
        put64(b, static_cast<uint64_t>(*rxIndex));
    for (double d : doubles)
        putF64(b, d);
    return b;
}

TEST(SDRExtraSegment, VersionsReadIntoTheCurrentLayout) {
    struct Case {
        uint16_t version;
        Bytes bytes;
        SDRExtra expected;
    };
    const Case cases[] = {
        {1, payload(-1, 1000, {2.5}, std::nullopt), {-1, 1000, 0, 0, 2.5, 0, 0, 0, 0, 0}},
        {2, payload(3, 1001, {1.5, 2.5}, std::nullopt), {3, 1001, 0, 1.5, 2.5, 0, 0, 0, 0, 0}},
        {3, payload(4, 1002, {1.5, 2.5}, 77), {4, 1002, 77, 1.5, 2.5, 0, 0, 0, 0, 0}},
        {4, payload(5, 1003, {1.5, 2.5, 1.5, 1.75}, 78), {5, 1003, 78, 1.5, 2.5, 1.5, 1.75, 0, 0, 0}},
        {5, payload(6, 1004, {1.5, 2.5, 1.5, 1.75, -23.456}, 79), {6, 1004, 79, 1.5, 2.5, 1.5, 1.75, -23.456, 0, 0}},
        {6, payload(7, 1005, {1.5, 2.5, 1.5, 1.75, -23.456, 1234.56, -0.04}, 80),
         {7, 1005, 80, 1.5, 2.5, 1.5, 1.75, -23.456, 1234.56, -0.04}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes wire = segmentBytes("SDRExtra", c.version, c.bytes);
        const SDRExtraSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
        EXPECT_EQ(segment.getSdrExtra().toBuffer(), c.expected.toBuffer());
        EXPECT_EQ(segment.segmentVersion, 6);
        EXPECT_EQ(segment.segmentPayload, c.expected.toBuffer());
        EXPECT_FALSE(segment.rawBufferSynced);
        const Bytes& rewritten = segment.getSyncedRawBuffer();
        EXPECT_EQ(rewritten, segmentBytes("SDRExtra", 6, c.expected.toBuffer()));
        const SDRExtraSegment again(rewritten.data(), static_cast<uint32_t>(rewritten.size()));
        EXPECT_EQ(again.getSdrExtra().toBuffer(), c.expected.toBuffer());
    }
}

TEST(SDRExtraSegment, ExactLengthPerVersion) {
    const std::pair<uint16_t, std::size_t> sizes[] = {{1, 17}, {2, 25}, {3, 33}, {4, 49}, {5, 57}, {6, 73}};
    for (const auto& [version, size] : sizes) {
        const std::string v = std::to_string(version);
        EXPECT_EQ(errorOf(Bytes(size - 1), version),
                  "SDRExtra v" + v + "Parser cannot parse the segment with insufficient buffer length.");
        EXPECT_EQ(errorOf(Bytes(size + 1), version),
                  "SDRExtra v" + v + "Parser cannot parse the segment with mismatched buffer length.");
    }
    EXPECT_EQ(errorOf(Bytes(73), 7), "SDRExtraSegment cannot parse the segment with version v7.");
    EXPECT_EQ(errorOf(Bytes(73), 6, "SDRExtras"), "SDRExtraSegment cannot parse the segment named SDRExtras.");
}

TEST(SDRExtraSegment, Text) {
    const SDRExtra e{-1, 1005, 80, 1.5, 2.5, 1.5, 1.75, -23.456, 1234.56, -0.04};
    EXPECT_EQ(e.toString(),
              "SDRExtra:[scrambler=-1, packetStartInternal=1005, rxIndex=80, rxTime=1.5, decodingDelay=0.25, "
              "lastTxTime=2.5, sigEVM=-23.5, initialCFO=1234.6, residualCFO=-0.0]");
    const SDRExtra precise{0, 0, 0, 0.123456789012, 0, 0, 0, 0, 0, 0};
    EXPECT_NE(precise.toString().find("rxTime=0.123456789,"), std::string::npos);
    const SDRExtraSegment segment(e);
    EXPECT_EQ(segment.toString(), e.toString());
    EXPECT_EQ(segment.segmentPayload.size(), 73u);
    EXPECT_TRUE(SDRExtraSegment().segmentPayload.empty());
}

}  // namespace
