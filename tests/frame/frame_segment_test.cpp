/*
 * Tests the common base of the frame segments through two small derived types. A segment is stored
 * as a 4-byte length, a name length, the name, a 2-byte version and the payload. Reading keeps the
 * original bytes, and a concrete segment then picks a payload parser by version; replacing the
 * payload marks those bytes as stale, and the next request for the raw buffer builds them again.
 * Damaged input has to end in an exception before anything outside the given length is used.
 */
#include "frame/frame_segment.h"

#include "test_bytes.h"
#include "thrown_message.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace test_bytes;

// A segment class of the test, following the pattern of the concrete segments.
struct ProbeSegment : AbstractZuvevuriruFrameSegment {
    ProbeSegment() : AbstractZuvevuriruFrameSegment("Probe", 2) {}
    // The base constructor has to run first: it splits the bytes into name, version and payload,
    // from which parseVersionedPayload then checks the name and selects the parser.
    ProbeSegment(const uint8_t* p, uint32_t n) : AbstractZuvevuriruFrameSegment(p, n) {
        value = parseVersionedPayload<int>("ProbeSegment", "Probe", solutions());
    }
    // Payload and version are replaced together, because the single byte written here follows the
    // version 2 layout even if the segment was read as version 1.
    void setValue(int v) {
        value = v;
        replacePayload({static_cast<uint8_t>(v)}, 2);
    }
    // Maps a segment version to its parser. Version 1 has two bytes and stores the value in tens,
    // so {4, 0} gives 40; version 2 has one byte with the value itself. The length is checked
    // before p[0] is read.
    static const SolutionMap<int>& solutions() {
        static const SolutionMap<int> map = {
            {1, [](const uint8_t* p, uint32_t n) { checkExactPayloadLength("ProbeSegment v1Parser", n, 2); return p[0] * 10; }},
            {2, [](const uint8_t* p, uint32_t n) { checkExactPayloadLength("ProbeSegment v2Parser", n, 1); return int{p[0]}; }},
        };
        return map;
    }
    int value = 0;
};

Bytes cargo30() {
    Bytes payload(30);
    std::iota(payload.begin(), payload.end(), uint8_t{1});
    return payload;
}

struct TestSegment : AbstractZuvevuriruFrameSegment {
    TestSegment(std::string name, uint16_t version, Bytes payload)
        : AbstractZuvevuriruFrameSegment(std::move(name), version) {
        // Sets the payload directly, which works because no raw buffer has been requested yet at
        // this point.
        segmentPayload = std::move(payload);
    }
};

using thrown_message::messageOf;

TEST(FrameSegment, WritesWireLayout) {
    const TestSegment segment("Cargo", 1, cargo30());
    const Bytes& raw = segment.getSyncedRawBuffer();
    ASSERT_EQ(raw.size(), 43u);  // 4 + 1 + "Cargo\0" + 2 + 30
    EXPECT_EQ(raw, segmentBytes("Cargo", 1, cargo30()));
    // The length leaves out its own 4 bytes: 1 for the name length, 6 for the name with its
    // terminator, 2 for the version and 30 of payload make 39.
    EXPECT_EQ(raw[0], 39);
    EXPECT_EQ(raw[4], 6);
    EXPECT_EQ(raw[10], 0);
    EXPECT_EQ(raw[11], 1);
    EXPECT_EQ(raw[13], 1);  // first payload byte
    EXPECT_EQ(segment.toString(), "Cargo(1): 43B");
}

TEST(FrameSegment, ReadsBackWhatWasWritten) {
    const Bytes wire = segmentBytes("Cargo", 1, cargo30());
    const AbstractZuvevuriruFrameSegment segment(wire.data(), wire.size());
    EXPECT_EQ(segment.segmentName, "Cargo");
    EXPECT_EQ(segment.segmentVersion, 1);
    EXPECT_EQ(segment.segmentPayload, cargo30());
    // After reading, the stored bytes count as current, so the raw buffer can be returned without
    // being rebuilt.
    EXPECT_TRUE(segment.rawBufferSynced);
    EXPECT_EQ(segment.getSyncedRawBuffer(), wire);
    const auto [name, length, version, headerLength] =
        AbstractZuvevuriruFrameSegment::extractSegmentMetaData(wire.data(), static_cast<uint32_t>(wire.size()));
    EXPECT_EQ(name, "Cargo");
    EXPECT_EQ(length, 39u);
    EXPECT_EQ(version, 1);
    // The header length is the offset of the payload: 4 + 1 + 6 + 2 = 13.
    EXPECT_EQ(headerLength, 13u);
}

// The stored name length may or may not include a terminator. Here it is 3 and covers the letters
// alone, so dropping the last character without looking at it would turn "abc" into "ab".
TEST(FrameSegment, NameWithoutTerminatorKeepsAllCharacters) {
    Bytes wire;
    put32(wire, 3 + 2 + 1);
    wire.push_back(3);
    putText(wire, "abc");
    put16(wire, 4);
    wire.push_back(0x55);
    const AbstractZuvevuriruFrameSegment segment(wire.data(), wire.size());
    EXPECT_EQ(segment.segmentName, "abc");
    EXPECT_EQ(segment.segmentVersion, 4);
    EXPECT_EQ(segment.segmentPayload, Bytes{0x55});
}

TEST(FrameSegment, TruncatedAndInconsistentBuffers) {
    const Bytes wire = segmentBytes("Cargo", 1, cargo30());
    struct Case {
        const char* what;
        Bytes bytes;
        // Kept apart from the byte vector so that a case can announce fewer bytes than the vector
        // holds.
        uint64_t length;
    };
    Bytes hugeLength = wire;
    // Adding the 4 bytes of the length field to this value in 32 bits would wrap around to 3 and
    // pass a simple size comparison.
    hugeLength[0] = hugeLength[1] = hugeLength[2] = hugeLength[3] = 0xFF;
    Bytes longName = wire;
    longName[4] = 200;  // name runs past the end
    const Case corrupted[] = {
        {"empty", {}, 0},
        {"three bytes", {1, 0, 0}, 3},
        {"declared length larger than buffer", wire, wire.size() - 5},
        {"length 0xFFFFFFFF", hugeLength, hugeLength.size()},
        {"name past the end", longName, longName.size()},
    };
    for (const auto& c : corrupted) {
        EXPECT_EQ(messageOf<std::runtime_error>([&] { AbstractZuvevuriruFrameSegment(c.bytes.data(), c.length); }),
                  "corrupted segment...")
            << c.what;
        EXPECT_EQ(messageOf<std::runtime_error>([&] {
                      AbstractZuvevuriruFrameSegment::extractSegmentMetaData(c.bytes.data(),
                                                                             static_cast<uint32_t>(c.length));
                  }),
                  "corrupted segment...")
            << c.what;
    }
    // Between segmentLength and segmentLength + 4 bytes: the underflow message.
    EXPECT_EQ(messageOf<std::underflow_error>([&] { AbstractZuvevuriruFrameSegment(wire.data(), wire.size() - 1); }),
              "Cannot parse the segment [Cargo] version [1[with less than 43B.");
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  AbstractZuvevuriruFrameSegment::extractSegmentMetaData(wire.data(), 42);
              }),
              "corrupted segment...");
}

TEST(FrameSegment, ToBufferHonoursCapacity) {
    const TestSegment segment("Cargo", 1, cargo30());
    Bytes out(43, 0xAA);
    EXPECT_EQ(messageOf<std::invalid_argument>([&] { segment.toBuffer(out.data(), 42); }), "buffer not long enough...");
    // The capacity is tested before the first byte is written, so a refused call leaves the target
    // untouched. A capacity of exactly 43 is enough.
    EXPECT_EQ(out, Bytes(43, 0xAA));
    EXPECT_EQ(segment.toBuffer(out.data(), 43), 43u);
    EXPECT_EQ(out, segmentBytes("Cargo", 1, cargo30()));
    Bytes out2(43);
    // Without a capacity argument nothing limits the write, so the caller must provide the full
    // segment size.
    EXPECT_EQ(segment.toBuffer(out2.data()), 43u);
    EXPECT_EQ(out2, out);
}

TEST(FrameSegment, ConcreteSegmentChecksNameAndVersion) {
    const Bytes v1 = segmentBytes("Probe", 1, {4, 0});
    EXPECT_EQ(ProbeSegment(v1.data(), static_cast<uint32_t>(v1.size())).value, 40);
    struct Case {
        Bytes bytes;
        const char* message;
    };
    // A known name is not enough: version 7 has no entry in the parser map. A payload shorter than
    // its version's layout is called insufficient and a longer one mismatched, so extra bytes are
    // not ignored.
    const Case cases[] = {
        {segmentBytes("Probe", 7, {1}), "ProbeSegment cannot parse the segment with version v7."},
        {segmentBytes("Probes", 2, {1}), "ProbeSegment cannot parse the segment named Probes."},
        {segmentBytes("Probe", 1, {1}), "ProbeSegment v1Parser cannot parse the segment with insufficient buffer length."},
        {segmentBytes("Probe", 1, {1, 2, 3}), "ProbeSegment v1Parser cannot parse the segment with mismatched buffer length."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf<std::runtime_error>([&] { ProbeSegment(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())); }),
                  c.message);
}

TEST(FrameSegment, SetterAfterOlderVersionWritesCurrentVersion) {
    const Bytes v1 = segmentBytes("Probe", 1, {4, 0});
    ProbeSegment segment(v1.data(), static_cast<uint32_t>(v1.size()));
    // Reading an older version does not convert it: the bytes come back as version 1 until a
    // setter replaces the payload.
    EXPECT_EQ(segment.getSyncedRawBuffer(), v1);
    segment.setValue(9);
    // The setter just marks the raw bytes as stale; they are rebuilt by the getSyncedRawBuffer
    // call that follows, now in the version 2 layout.
    EXPECT_FALSE(segment.rawBufferSynced);
    const Bytes& raw = segment.getSyncedRawBuffer();
    EXPECT_EQ(raw, segmentBytes("Probe", 2, {9}));
    EXPECT_EQ(ProbeSegment(raw.data(), static_cast<uint32_t>(raw.size())).value, 9);
}

}  // namespace
