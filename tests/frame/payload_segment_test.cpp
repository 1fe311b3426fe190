/*
 * Checks the byte layout of payload segments in both directions: data built by a constructor must
 * serialize to a fixed byte string, and that string must parse back to the same type, description
 * and data. The rejection tests start from the same string and alter one length at a time,
 * expecting a single error text for all of them. Segment-level tests wrap the bytes with
 * segmentBytes to check name, version and unchanged output.
 */
#include "frame/payload_segment.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace test_bytes;

// Layout: a 4-byte length, the type, a 1-byte description length, the description, a 4-byte data
// length and the data, with low bytes first. The first length does not count itself: 1 + 1 + 3 + 4
// + 3 = 12, or 0x0C.
const Bytes kSignalAbc = {0x0C, 0, 0, 0, 0x02, 0x03, 0x61, 0x62, 0x63, 0x03, 0, 0, 0, 0x01, 0x02, 0x03};

std::string fromBufferError(const Bytes& bytes) {
    try {
        PayloadData::fromBuffer(bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Returned as text so that an accepted buffer shows up as a readable mismatch in the caller's
    // comparison.
    return "no exception";
}

TEST(PayloadSegment, GoldenBytesAndText) {
    const PayloadSegment segment("abc", Bytes{1, 2, 3}, PayloadDataType::Signal);
    EXPECT_EQ(segment.getPayloadData().toBuffer(), kSignalAbc);
    EXPECT_EQ(segment.getSyncedRawBuffer(), segmentBytes("Payload", 1, kSignalAbc));
    EXPECT_EQ(segment.toString(), "Payload:[Type=Signal, Description=abc, length=3B]");
    const PayloadData back = PayloadData::fromBuffer(kSignalAbc);
    EXPECT_EQ(back.payloadType, PayloadDataType::Signal);
    EXPECT_EQ(back.payloadDescription, "abc");
    EXPECT_EQ(back.payloadData, (Bytes{1, 2, 3}));
}

TEST(PayloadSegment, ConstructorsAndDefaultType) {
    const std::string text = "hello";
    const uint8_t raw[2] = {9, 8};
    const PayloadSegment fromText("d", text), fromPointer("d", raw, 2, PayloadDataType::MSDU);
    EXPECT_EQ(fromText.getPayloadData().payloadType, PayloadDataType::RawData);
    EXPECT_EQ(fromText.getPayloadData().payloadData, Bytes(text.begin(), text.end()));
    EXPECT_EQ(fromText.toString(), "Payload:[Type=RawData, Description=d, length=5B]");
    EXPECT_EQ(fromPointer.getPayloadData().payloadData, (Bytes{9, 8}));
    EXPECT_EQ(fromPointer.toString(), "Payload:[Type=MSDU, Description=d, length=2B]");
    EXPECT_TRUE(PayloadSegment().segmentPayload.empty());
    // The description length is stored in one byte, which cannot hold 256.
    EXPECT_THROW(PayloadSegment(std::string(256, 'x'), text), std::invalid_argument);
}

TEST(PayloadSegment, TypeTexts) {
    const char* texts[] = {"RawData", "Segment", "Signal", "CSI", "MSDU", "FullZuvevuriru", ""};
    // The last round streams the value 9 in place of 6, to cover a number outside the six named
    // types.
    for (int v = 0; v <= 6; ++v) {
        std::ostringstream os;
        os << static_cast<PayloadDataType>(v == 6 ? 9 : v);
        EXPECT_EQ(os.str(), texts[v]);
    }
}

TEST(PayloadSegment, InconsistentLengths) {
    Bytes longer = kSignalAbc;
    longer.push_back(0);
    Bytes wrongField = kSignalAbc;
    wrongField[0] = 13;
    Bytes dataOverrun = kSignalAbc;
    dataOverrun[9] = 4;
    Bytes descriptionOverrun = kSignalAbc;
    descriptionOverrun[5] = 200;
    Bytes hugeData = kSignalAbc;
    // With a data length of 0xFFFFFFFF, a total summed in 32 bits would wrap: 13 + 0xFFFFFFFF
    // gives 12, less than the 16 bytes present. The check must not be fooled by that.
    hugeData[9] = hugeData[10] = hugeData[11] = hugeData[12] = 0xFF;
    // The last two cases have hardly any content. Four zero bytes agree with their own length
    // field but leave no room for type and lengths; the other announces 6 bytes, enough for an
    // empty description and empty data, but only 2 follow.
    const Bytes cases[] = {longer, wrongField, dataOverrun, descriptionOverrun, hugeData,
                           Bytes(kSignalAbc.begin(), kSignalAbc.end() - 1), {}, {0, 0, 0, 0}, {6, 0, 0, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(fromBufferError(c), "Payload length inconsistent") << c.size();
}

TEST(PayloadSegment, SegmentReadKeepsBytes) {
    const Bytes wire = segmentBytes("Payload", 1, kSignalAbc);
    const PayloadSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
    EXPECT_EQ(segment.getPayloadData().payloadDescription, "abc");
    EXPECT_EQ(segment.getSyncedRawBuffer(), wire);
    const std::pair<Bytes, const char*> errors[] = {
        {segmentBytes("Payload", 2, kSignalAbc), "PayloadSegment cannot parse the segment with version v2."},
        {segmentBytes("payload", 1, kSignalAbc), "PayloadSegment cannot parse the segment named payload."},
        {segmentBytes("Payload", 1, Bytes(kSignalAbc.begin(), kSignalAbc.end() - 1)), "Payload length inconsistent"},
    };
    for (const auto& [bytes, message] : errors) {
        try {
            PayloadSegment s(bytes.data(), static_cast<uint32_t>(bytes.size()));
            ADD_FAILURE() << message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

}  // namespace
