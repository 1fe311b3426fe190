/*
 * Compares two packed headers, the 16-byte frame header and the 24-byte MAC header, with their
 * exact bytes and texts. Both are read from a buffer, but under different rules: the frame header
 * is copied whole once its magic matches, while the MAC header takes over just the addresses that
 * its frame type carries and keeps defaults for the rest. Field order, field width and default
 * values are therefore part of the tested contract.
 */
#include "frame/frame_header.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

using namespace test_bytes;

// Copies the object's memory as it stands, so a comparison also notices padding or a changed field
// order.
Bytes bytesOf(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return Bytes(b, b + n);
}

TEST(FrameHeader, DefaultBytesAndText) {
    const ZuvevuriruFrameHeader header;
    // Little-endian: 4 bytes of magic, 4 of version, 2 of device type, one each for segment count
    // and frame type, then 2 each for taskId and txId.
    const Bytes expected = {0x15, 0x03, 0x15, 0x20, 0x10, 0x11, 0x20, 0x20, 0x00, 0x93, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytesOf(&header, sizeof header), expected);
    EXPECT_EQ(header.toString(), "QVFHeader:[ver=0x20201110, device=QCA9300, numSegs=0, type=0, taskId=0, txId=0]");
    std::ostringstream os;
    os << header;
    EXPECT_EQ(os.str(), header.toString());
}

// Parsing succeeds for an unlisted device type and an arbitrary version, and the bytes are kept as
// they are. The unlisted device shows up later, when toString has to name it and throws.
TEST(FrameHeader, FromBufferChecksOnlyTheMagic) {
    Bytes wire = {0x15, 0x03, 0x15, 0x20, 0x01, 0x00, 0x00, 0x00, 0x35, 0x12, 3, 7, 0x05, 0x00, 0x34, 0x12};
    const auto header = ZuvevuriruFrameHeader::fromBuffer(wire.data());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->version, 1u);
    EXPECT_EQ(header->deviceType, static_cast<ZuvevuriruDeviceType>(0x1235));
    EXPECT_EQ(header->numSegments, 3);
    EXPECT_EQ(header->frameType, 7);
    EXPECT_EQ(header->taskId, 5);
    EXPECT_EQ(header->txId, 0x1234);
    EXPECT_EQ(bytesOf(&*header, 16), wire);  // carried unchanged
    try {
        (void)header->toString();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unrecognized ZuvevuriruDeviceType.");
    }
    EXPECT_TRUE(ZuvevuriruFrameHeader::fromBuffer(wire.data(), 16));
    // One byte less than the header size is refused by the overload that knows the length; the
    // overload without one relies on the caller to supply 16 bytes.
    const std::vector<uint8_t> cut(wire.begin(), wire.begin() + 15);
    EXPECT_FALSE(ZuvevuriruFrameHeader::fromBuffer(cut.data(), 15));
    wire[0] = 0x16;
    EXPECT_FALSE(ZuvevuriruFrameHeader::fromBuffer(wire.data()));
}

TEST(MacHeader, DefaultBytesAndText) {
    const ieee80211_mac_frame_header header;
    // The first byte is subtype 14 in the upper four bits with type 0; 0x80 in the second is its
    // top flag bit. The duration follows, then the destination address, two addresses of 0xFF and
    // a zero sequence field.
    Bytes expected = {0xE0, 0x80, 0x00, 0x00, 0x00, 0x16, 0xEA, 0x12, 0x34, 0x56};
    expected.insert(expected.end(), 12, 0xFF);
    expected.insert(expected.end(), {0x00, 0x00});
    EXPECT_EQ(bytesOf(&header, sizeof header), expected);
    EXPECT_EQ(header.fc.getTypeString(), "[MF]Reserved_14");
    EXPECT_EQ(header.toString(),
              "MACHeader:[type=[MF]Reserved_14, dest=00:16:ea:12:34:56, src=ff:ff:ff:ff:ff:ff, seq=0, frag=0, mfrags=0]");
}

TEST(MacHeader, TextOfSequenceFragmentAndAddresses) {
    ieee80211_mac_frame_header header;
    // The field combines two numbers: the low four bits are the fragment, 3, and the rest is the
    // sequence number, 0x012 = 18.
    header.seq = 0x0123;
    header.fc.moreFrags = 1;
    const uint8_t src[6] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    std::memcpy(header.addr2, src, 6);
    EXPECT_EQ(header.toString(),
              "MACHeader:[type=[MF]Reserved_14, dest=00:16:ea:12:34:56, src=0a:0b:0c:0d:0e:0f, seq=18, frag=3, mfrags=1]");
    // moreFrags is bit 0x04 of the second byte, which turns the default 0x80 into 0x84.
    EXPECT_EQ(bytesOf(&header.fc, 2), (Bytes{0xE0, 0x84}));
}

TEST(MacHeader, TypeStrings) {
    struct Case {
        unsigned type, subtype;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "[MF]Assoc. Req."}, {0, 5, "[MF]Probe Resp."}, {0, 6, "[MF]Reserved_6"}, {0, 8, "[MF]Beacon"},
        {0, 13, "[MF]Action"},      {0, 15, "[MF]Reserved_15"}, {1, 0, "[CF]Reserved_0"}, {1, 2, "[CF]Trigger"},
        {1, 5, "[CF]VHT/HE NDP Ann."}, {1, 7, "[CF]Wrapper"}, {1, 11, "[CF]RTS"}, {1, 12, "[CF]CTS"},
        {1, 15, "[CF]CF-End+CF-ACK"}, {2, 0, "[DF]Data"}, {2, 3, "[DF]Data-CF-ACK+CF-Poll"}, {2, 8, "[DF]QoS Data"},
        {2, 13, "[DF]Reserved13"}, {2, 15, "[DF]QoS+CF-ACK(Null)"}, {3, 5, "[3]Reserved_5"},
    };
    for (const auto& c : cases) {
        ieee80211_mac_frame_header_frame_control_field fc;
        // The masks keep the values within the two-bit type and four-bit subtype fields. For type
        // 3, which has no name of its own, the text shows the number in the brackets.
        fc.type = c.type & 3;
        fc.subtype = c.subtype & 15;
        EXPECT_EQ(fc.getTypeString(), c.text) << c.type << "/" << c.subtype;
        std::ostringstream os;
        os << fc;
        EXPECT_EQ(os.str(), c.text);
    }
}

// A frame of `type`/`subtype` whose every other byte differs from the defaults.
Bytes macWire(unsigned type, unsigned subtype) {
    Bytes wire(24);
    for (std::size_t i = 2; i < 24; ++i)
        wire[i] = static_cast<uint8_t>(0x20 + i);
    // The type sits in bits 2 and 3 and the subtype in bits 4 to 7, so type 1 with subtype 11
    // gives 0xB4.
    wire[0] = static_cast<uint8_t>((type << 2) | (subtype << 4));
    wire[1] = 0;
    return wire;
}

// Frame control, duration and the first address are taken in every case. Control frames (type 1)
// stop there for subtypes 12 and 13 and add the second address for 9, 11 and 15; the other types
// listed take the full 24 bytes. What a frame does not carry must keep its default and not pick up
// bytes that belong to something else.
TEST(MacHeader, CreateFromBufferCopiesWhatTheFrameTypeCarries) {
    const ieee80211_mac_frame_header defaults;
    struct Case {
        unsigned type, subtype;
        bool takesAddr2, takesAll;
    };
    const Case cases[] = {
        {0, 8, true, true}, {2, 8, true, true}, {3, 1, true, true},
        {1, 11, true, false}, {1, 12, false, false}, {1, 13, false, false}, {1, 9, true, false}, {1, 15, true, false},
    };
    for (const auto& c : cases) {
        const Bytes wire = macWire(c.type, c.subtype);
        const auto header = ieee80211_mac_frame_header::createFromBuffer(wire.data());
        const Bytes got = bytesOf(&header, 24);
        EXPECT_EQ(Bytes(got.begin(), got.begin() + 10), Bytes(wire.begin(), wire.begin() + 10)) << c.subtype;
        // Both branches are turned into one temporary Bytes value, whose lifetime the const
        // reference extends to the end of the loop body.
        const Bytes& addr2From = c.takesAddr2 ? wire : bytesOf(&defaults, 24);
        EXPECT_EQ(Bytes(got.begin() + 10, got.begin() + 16), Bytes(addr2From.begin() + 10, addr2From.begin() + 16))
            << c.type << "/" << c.subtype;
        const Bytes& restFrom = c.takesAll ? wire : bytesOf(&defaults, 24);
        EXPECT_EQ(Bytes(got.begin() + 16, got.end()), Bytes(restFrom.begin() + 16, restFrom.end()))
            << c.type << "/" << c.subtype;
    }
}

}  // namespace
