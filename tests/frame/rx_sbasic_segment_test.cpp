#include "frame/rx_sbasic_segment.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace test_bytes;

// The record is packed: its fields are compared as copies.
template <typename T>
T val(T field) {
    return field;
}

std::string messageOf(const Bytes& wire) {
    try {
        RxSBasicSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// Payloads laid out field by field as each version stores them.
Bytes payloadV1orV2(int version) {
    Bytes b;
    put16(b, 0x5300);
    put64(b, 0x1122334455667788ull);
    put16(b, static_cast<uint16_t>(5180));
    b.push_back(2);                 // packet format VHT
    put16(b, 80);                   // cbw
    put16(b, 400);                  // guard interval
    b.insert(b.end(), {9, 2, 1, 3});  // mcs, numSTS, numESS, numRx
    if (version == 2)
        b.insert(b.end(), {4, 2});  // numUser, userIndex
    b.push_back(static_cast<uint8_t>(-90));
    b.insert(b.end(), {40, 38, 35, 30});  // rss and three chains relative to the noise floor
    return b;
}

Bytes payloadV3() {
    Bytes b;
    put16(b, 0x9300);
    put64(b, 77);
    put16(b, static_cast<uint16_t>(2412));
    put16(b, static_cast<uint16_t>(2417));  // control
    put16(b, 40);
    b.push_back(1);
    put16(b, 20);  // packet cbw
    put16(b, 800);
    b.insert(b.end(), {7, 1, 0, 2, 1, 0});
    b.insert(b.end(), {static_cast<uint8_t>(-95), static_cast<uint8_t>(-40), static_cast<uint8_t>(-41),
                       static_cast<uint8_t>(-42), static_cast<uint8_t>(-43)});
    return b;
}

Bytes payloadV4() {
    Bytes b;
    put16(b, 0x2000);
    put64(b, 5);
    put64(b, 123456789012ull);
    put16(b, static_cast<uint16_t>(5500));
    put16(b, static_cast<uint16_t>(5510));
    put16(b, 160);
    b.push_back(3);
    put16(b, 160);
    put16(b, 3200);
    b.insert(b.end(), {11, 2, 0, 2, 1, 0});
    b.insert(b.end(), {static_cast<uint8_t>(-92), static_cast<uint8_t>(-30), static_cast<uint8_t>(-31),
                       static_cast<uint8_t>(-32), static_cast<uint8_t>(-33)});
    return b;
}

Bytes payloadV5() {
    Bytes b;
    put16(b, 0x2100);
    put64(b, 6);
    put64(b, 99);
    put16(b, static_cast<uint16_t>(6000));
    put16(b, static_cast<uint16_t>(6080));
    put16(b, static_cast<uint16_t>(6010));
    put16(b, 320);
    b.push_back(5);
    put16(b, 320);
    put16(b, 1600);
    b.insert(b.end(), {13, 4, 0, 8, 1, 0});
    b.push_back(static_cast<uint8_t>(-91));
    b.push_back(static_cast<uint8_t>(-20));
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<uint8_t>(-21 - i));
    return b;
}

Bytes payloadV6() {
    Bytes b;
    put16(b, 0x1234);
    put64(b, 0xABCDEF);
    put64(b, 1700000000123456789ull);
    put16(b, static_cast<uint16_t>(-5));
    put16(b, static_cast<uint16_t>(5190));
    put16(b, static_cast<uint16_t>(5180));
    put16(b, 40);
    b.push_back(static_cast<uint8_t>(-1));
    put16(b, 20);
    put16(b, 800);
    b.insert(b.end(), {0, 1, 0, 2, 2, 1});
    putF32(b, -93.5f);
    putF32(b, -41.25f);
    for (int i = 0; i < 8; ++i)
        putF32(b, -40.0f - i);
    return b;
}

RxSBasic read(const Bytes& payload, uint16_t version) {
    const Bytes wire = segmentBytes("RxSBasic", version, payload);
    return RxSBasicSegment(wire.data(), static_cast<uint32_t>(wire.size())).getBasic();
}

std::vector<float> chains(const RxSBasic& r) { return std::vector<float>(r.rssPerChain, r.rssPerChain + 8); }

TEST(RxSBasicSegment, VersionOneAndTwoLevelsAreRelativeToTheNoiseFloor) {
    for (int version : {1, 2}) {
        const RxSBasic r = read(payloadV1orV2(version), static_cast<uint16_t>(version));
        SCOPED_TRACE(version);
        EXPECT_EQ(val(r.deviceType), ZuvevuriruDeviceType::IWL5300);
        EXPECT_EQ(val(r.timestamp), 0x1122334455667788ull);
        EXPECT_EQ(val(r.systemNs), 0u);
        EXPECT_EQ(val(r.centerFreq), 5180);
        EXPECT_EQ(val(r.centerFreq2), 5180);
        EXPECT_EQ(val(r.controlFreq), 5180);
        EXPECT_EQ(val(r.cbw), ChannelBandwidthEnum::CBW_80);
        EXPECT_EQ(val(r.pktCbw), ChannelBandwidthEnum::CBW_80);
        EXPECT_EQ(val(r.packetFormat), PacketFormatEnum::PacketFormat_VHT);
        EXPECT_EQ(val(r.guardInterval), GuardIntervalEnum::GI_400);
        EXPECT_EQ(val(r.mcs), 9);
        EXPECT_EQ(val(r.numSTS), 2);
        EXPECT_EQ(val(r.numESS), 1);
        EXPECT_EQ(val(r.numRx), 3);
        EXPECT_EQ(val(r.numUser), version == 1 ? 1 : 4);
        EXPECT_EQ(val(r.userIndex), version == 1 ? 0 : 2);
        EXPECT_EQ(val(r.noiseFloor), -90.0f);
        EXPECT_EQ(val(r.rss), -50.0f);
        EXPECT_EQ(chains(r), (std::vector<float>{-52, -55, -60, 0, 0, 0, 0, 0}));
    }
}

TEST(RxSBasicSegment, LaterVersionsAbsoluteLevels) {
    const RxSBasic v3 = read(payloadV3(), 3);
    EXPECT_EQ(val(v3.centerFreq), 2412);
    EXPECT_EQ(val(v3.centerFreq2), 0);
    EXPECT_EQ(val(v3.controlFreq), 2417);
    EXPECT_EQ(val(v3.cbw), ChannelBandwidthEnum::CBW_40);
    EXPECT_EQ(val(v3.pktCbw), ChannelBandwidthEnum::CBW_20);
    EXPECT_EQ(val(v3.systemNs), 0u);
    EXPECT_EQ(val(v3.numUser), 1);
    EXPECT_EQ(val(v3.noiseFloor), -95.0f);
    EXPECT_EQ(val(v3.rss), -40.0f);
    EXPECT_EQ(chains(v3), (std::vector<float>{-41, -42, -43, 0, 0, 0, 0, 0}));
    EXPECT_NE(v3.toString().find(", center2=0, control=2417"), std::string::npos);

    const RxSBasic v4 = read(payloadV4(), 4);
    EXPECT_EQ(val(v4.systemNs), 123456789012ull);
    EXPECT_EQ(val(v4.centerFreq2), 5500);
    EXPECT_EQ(val(v4.controlFreq), 5510);
    EXPECT_EQ(val(v4.packetFormat), PacketFormatEnum::PacketFormat_HESU);
    EXPECT_EQ(val(v4.guardInterval), GuardIntervalEnum::GI_3200);
    EXPECT_EQ(val(v4.rss), -30.0f);
    EXPECT_EQ(v4.toString().find("center2"), std::string::npos);

    const RxSBasic v5 = read(payloadV5(), 5);
    EXPECT_EQ(val(v5.centerFreq2), 6080);
    EXPECT_EQ(val(v5.controlFreq), 6010);
    EXPECT_EQ(val(v5.cbw), ChannelBandwidthEnum::CBW_320);
    EXPECT_EQ(val(v5.numRx), 8);
    EXPECT_EQ(val(v5.noiseFloor), -91.0f);
    EXPECT_EQ(chains(v5), (std::vector<float>{-21, -22, -23, -24, -25, -26, -27, -28}));
}

TEST(RxSBasicSegment, CurrentVersionRoundTripsAndIsWritten) {
    const Bytes payload = payloadV6();
    ASSERT_EQ(payload.size(), 77u);
    const RxSBasic r = read(payload, 6);
    EXPECT_EQ(r.toBuffer(), payload);
    EXPECT_EQ(val(r.rss), -41.25f);
    const RxSBasicSegment written(r);
    EXPECT_EQ(written.segmentVersion, 6);
    EXPECT_EQ(written.getSyncedRawBuffer(), segmentBytes("RxSBasic", 6, payload));
    EXPECT_EQ(written.toString(),
              "RxSBasic:[device=USRP(SDR), center=-5, center2=5190, control=5180, CBW=40, format=Unknown, "
              "Pkt_CBW=20, MCS=0, numSTS=1, GI=0.8us, UsrIdx/NUsr=(1/2), timestamp=11259375, "
              "system_ns=1700000000123456789, NF=-93.5, RSS=-41.25]");
}

TEST(RxSBasicSegment, OlderVersionIsKeptAsRead) {
    const Bytes wire = segmentBytes("RxSBasic", 3, payloadV3());
    RxSBasicSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
    EXPECT_EQ(segment.segmentVersion, 3);
    EXPECT_EQ(segment.segmentPayload.size(), 32u);
    EXPECT_EQ(segment.getSyncedRawBuffer(), wire);
    segment.setBasic(segment.getBasic());
    EXPECT_EQ(segment.segmentVersion, 6);
    EXPECT_EQ(segment.getSyncedRawBuffer().size(), 77u + 16);
    const Bytes& rewritten = segment.getSyncedRawBuffer();
    EXPECT_EQ(val(RxSBasicSegment(rewritten.data(), static_cast<uint32_t>(rewritten.size())).getBasic().controlFreq), 2417);
}

TEST(RxSBasicSegment, EveryVersionAcceptsExactlyItsLength) {
    const std::pair<uint16_t, std::size_t> sizes[] = {{1, 26}, {2, 28}, {3, 32}, {4, 40}, {5, 47}, {6, 77}};
    for (const auto& [version, size] : sizes) {
        const std::string v = std::to_string(version);
        EXPECT_EQ(messageOf(segmentBytes("RxSBasic", version, Bytes(size - 1))),
                  "RxSBasicSegment v" + v + "Parser cannot parse the segment with insufficient buffer length.");
        EXPECT_EQ(messageOf(segmentBytes("RxSBasic", version, Bytes(size + 1))),
                  "RxSBasicSegment v" + v + "Parser cannot parse the segment with mismatched buffer length.");
        EXPECT_EQ(messageOf(segmentBytes("RxSBasic", version, Bytes(size))), "no exception");
    }
    EXPECT_EQ(messageOf(segmentBytes("RxSBasic", 6, {})),
              "RxSBasicSegment v6Parser cannot parse the segment with insufficient buffer length.");
    EXPECT_EQ(messageOf(segmentBytes("RxSBasic", 7, Bytes(77))),
              "RxSBasicSegment cannot parse the segment with version v7.");
    EXPECT_EQ(messageOf(segmentBytes("RxSBasiC", 6, Bytes(77))),
              "RxSBasicSegment cannot parse the segment named RxSBasiC.");
}

TEST(RxSBasicSegment, TextFailures) {
    const RxSBasicSegment empty;
    EXPECT_TRUE(empty.segmentPayload.empty());
    try {
        (void)empty.toString();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unrecognized ZuvevuriruDeviceType.");
    }
    RxSBasic r = read(payloadV6(), 6);
    r.guardInterval = static_cast<GuardIntervalEnum>(0);
    EXPECT_THROW((void)r.toString(), std::runtime_error);
    r.guardInterval = GuardIntervalEnum::GI_800;
    r.packetFormat = static_cast<PacketFormatEnum>(7);
    r.deviceType = static_cast<ZuvevuriruDeviceType>(1);
    try {
        (void)r.toString();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unrecognized ZuvevuriruDeviceType.");  // reported before the format
    }
}

}  // namespace
