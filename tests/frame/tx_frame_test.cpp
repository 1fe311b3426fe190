#include "frame/tx_frame.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace {

using namespace test_bytes;

Bytes defaultMacBytes() {
    Bytes b = {0xE0, 0x80, 0x00, 0x00, 0x00, 0x16, 0xEA, 0x12, 0x34, 0x56};
    b.insert(b.end(), 12, 0xFF);
    b.insert(b.end(), {0x00, 0x00});
    return b;
}

Bytes frameHeaderBytes(uint8_t numSegments, uint16_t taskId) {
    Bytes b = {0x15, 0x03, 0x15, 0x20, 0x10, 0x11, 0x20, 0x20, 0x00, 0x93, numSegments, 0};
    put16(b, taskId);
    put16(b, 0);
    return b;
}

// A 44-byte segment: "Cargo", version 1, 31 payload bytes.
std::shared_ptr<AbstractZuvevuriruFrameSegment> segment44(uint8_t seed) {
    Bytes payload(31);
    std::iota(payload.begin(), payload.end(), seed);
    const Bytes wire = segmentBytes("Cargo", 1, payload);
    return std::make_shared<AbstractZuvevuriruFrameSegment>(wire.data(), wire.size());
}

TEST(TxFrame, MpduOfMacHeaderFrameHeaderAndOneSegment) {
    ModularZuvevuriruTxFrame frame;
    const auto segment = segment44(1);
    frame.setTaskId(5).addSegment(segment);
    const auto mpdus = frame.toBuffer();
    ASSERT_EQ(mpdus.size(), 1u);
    Bytes expected = defaultMacBytes();
    const Bytes header = frameHeaderBytes(1, 5);
    expected.insert(expected.end(), header.begin(), header.end());
    expected.insert(expected.end(), segment->getSyncedRawBuffer().begin(), segment->getSyncedRawBuffer().end());
    ASSERT_EQ(expected.size(), 84u);
    EXPECT_EQ(mpdus[0], expected);
    EXPECT_EQ(mpdus[0][34], 1);
    EXPECT_EQ(mpdus[0][36], 5);
    EXPECT_EQ(mpdus[0][37], 0);
}

TEST(TxFrame, MpduWithoutFrameHeaderIsTheMacHeader) {
    const ModularZuvevuriruTxFrame frame;
    EXPECT_EQ(frame.toBuffer(), std::vector<Bytes>{defaultMacBytes()});
}

TEST(TxFrame, AmpduFramesEachGiveTheirOwnMpdu) {
    ModularZuvevuriruTxFrame first, second, third;
    first.setTaskId(1).addSegment(segment44(1));
    second.setTaskId(2).setSequenceId(7).addSegment(segment44(50)).addSegment(segment44(90));
    ModularZuvevuriruTxFrame nested;
    nested.setTaskId(99);
    third.appendAMPDUFrame(nested);  // not visited: only one level is sent
    first.appendAMPDUFrame(second).appendAMPDUFrame(third);
    const auto mpdus = first.toBuffer();
    ASSERT_EQ(mpdus.size(), 3u);
    EXPECT_EQ(mpdus[0].size(), 84u);
    EXPECT_EQ(mpdus[1].size(), 24u + 16 + 88);
    EXPECT_EQ(mpdus[1][22], 0x70);  // sequence number 7
    EXPECT_EQ(mpdus[1][34], 2);
    EXPECT_EQ(mpdus[1][36], 2);
    EXPECT_EQ(mpdus[2], defaultMacBytes());
    EXPECT_TRUE(first.toString().ends_with(", AMPDU (incl. self):3 Pkts}"));
}

TEST(TxFrame, InconsistentSegmentCountThrows) {
    ModularZuvevuriruTxFrame frame;
    frame.addSegment(segment44(1));
    frame.segments.push_back(segment44(2));
    try {
        frame.toBuffer();
        FAIL();
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "ModularZuvevuriruTxFrame toBuffer method segment number in-consistent!");
    }
}

TEST(TxFrame, NdpAndArbitraryContent) {
    ModularZuvevuriruTxFrame frame;
    frame.txParameters.NDPFrame = true;
    EXPECT_TRUE(frame.toBuffer().empty());
    EXPECT_TRUE(frame.toString().starts_with("TxFrame:{NDP frame, tx_param[preset=DEFAULT"));
    frame.txParameters.NDPFrame = false;
    frame.arbitraryAMPDUContent = std::vector<Bytes>{{1, 2, 3}, {4}};
    EXPECT_EQ(frame.toBuffer(), (std::vector<Bytes>{{1, 2, 3}, {4}}));
    EXPECT_TRUE(frame.toString().ends_with(", ArbitraryAMPDU:2Pkts}"));
    frame.arbitraryAMPDUContent = std::vector<Bytes>{{}, {4}};  // an empty first entry does not count
    EXPECT_EQ(frame.toBuffer(), std::vector<Bytes>{defaultMacBytes()});
}

TEST(TxFrame, SequenceAndFrameControlSetters) {
    ModularZuvevuriruTxFrame frame;
    frame.setSequenceId(0x1234).setFragNumber(0x1F);
    EXPECT_EQ(frame.standardHeader.seq, 0x234F);
    frame.setSequenceId(0x0001);
    EXPECT_EQ(frame.standardHeader.seq, 0x001F);
    frame.setMoreFrags().setRetry();
    uint16_t fc;
    std::memcpy(&fc, &frame.standardHeader.fc, 2);
    EXPECT_EQ(fc, 0x80E0 | 0x0400 | 0x0800);
    const uint8_t a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {7, 8, 9, 10, 11, 12}, c[6] = {13, 14, 15, 16, 17, 18};
    frame.setDestinationAddress(a).setSourceAddress(b).set3rdAddress(c);
    EXPECT_EQ(std::memcmp(frame.standardHeader.addr1, a, 6), 0);
    EXPECT_EQ(std::memcmp(frame.standardHeader.addr2, b, 6), 0);
    EXPECT_EQ(std::memcmp(frame.standardHeader.addr3, c, 6), 0);
    EXPECT_FALSE(frame.frameHeader);  // MAC-header setters do not create the frame header
}

TEST(TxFrame, FrameHeaderSettersCreateTheDefaultHeader) {
    using Setter = void (*)(ModularZuvevuriruTxFrame&);
    const Setter setters[] = {
        [](ModularZuvevuriruTxFrame& f) { f.setTaskId(3); },
        [](ModularZuvevuriruTxFrame& f) { f.setTxId(3); },
        [](ModularZuvevuriruTxFrame& f) { f.setZuvevuriruFrameType(3); },
        [](ModularZuvevuriruTxFrame& f) { f.setDeviceType(ZuvevuriruDeviceType::USRP); },
        [](ModularZuvevuriruTxFrame& f) { f.addSegment(segment44(0)); },
    };
    for (const auto& set : setters) {
        ModularZuvevuriruTxFrame frame;
        set(frame);
        ASSERT_TRUE(frame.frameHeader);
        EXPECT_EQ(frame.frameHeader->magicValue, 0x20150315u);
        EXPECT_EQ(frame.frameHeader->version, 0x20201110u);
    }
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(3);
    EXPECT_EQ(frame.frameHeader->deviceType, ZuvevuriruDeviceType::QCA9300);
}

TEST(TxFrame, TxParameterSetters) {
    ModularZuvevuriruTxFrame frame;
    frame.setFrameFormat(PacketFormatEnum::PacketFormat_VHT)
        .setChannelBandwidth(ChannelBandwidthEnum::CBW_80)
        .setGuardInterval(GuardIntervalEnum::GI_400)
        .setMCS(7)
        .setNumSTS(std::vector<uint8_t>{2, 1})
        .setChannelCoding(ChannelCodingEnum::LDPC)
        .setNumExtraSounding(1)
        .setForceSounding(false)
        .setTxHEExtendedRange(true)
        .setHEHighDoppler(true)
        .setHEMidamblePeriodicity(20);
    const auto& p = frame.txParameters;
    EXPECT_EQ(p.frameFormat, PacketFormatEnum::PacketFormat_VHT);
    EXPECT_EQ(p.cbw, ChannelBandwidthEnum::CBW_80);
    EXPECT_EQ(p.guardInterval, GuardIntervalEnum::GI_400);
    EXPECT_EQ(p.mcs, std::vector<uint8_t>{7});
    EXPECT_EQ(p.numSTS, (std::vector<uint8_t>{2, 1}));
    EXPECT_EQ(p.coding, std::vector<ChannelCodingEnum>{ChannelCodingEnum::LDPC});
    EXPECT_EQ(p.numExtraSounding, 1);
    EXPECT_FALSE(p.forceSounding);
    EXPECT_TRUE(p.txHEExtendedRange && p.heHighDoppler);
    EXPECT_EQ(p.heMidamblePeriodicity, 20);
}

TEST(TxFrame, CopiesShareSegmentsAndResetClears) {
    ModularZuvevuriruTxFrame frame;
    frame.addSegment(segment44(1)).setTaskId(9);
    frame.attachedSignals.push_back({{1, 2}});
    frame.appendAMPDUFrame(ModularZuvevuriruTxFrame{});
    const ModularZuvevuriruTxFrame copy = frame;
    EXPECT_EQ(copy.segments[0], frame.segments[0]);
    EXPECT_EQ(copy.getSegment("Cargo"), frame.segments[0]);
    EXPECT_FALSE(copy.getSegment("cargo"));
    frame.reset();
    ASSERT_TRUE(frame.frameHeader);
    EXPECT_EQ(frame.frameHeader->taskId, 0);
    EXPECT_EQ(frame.frameHeader->numSegments, 0);
    EXPECT_TRUE(frame.segments.empty() && frame.ampduFrames.empty() && frame.attachedSignals.empty());
    EXPECT_EQ(copy.frameHeader->taskId, 9);
}

TEST(TxFrame, Text) {
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(5).addSegment(segment44(1));
    EXPECT_EQ(frame.toString(),
              "TxFrame:{MACHeader:[type=[MF]Reserved_14, dest=00:16:ea:12:34:56, src=ff:ff:ff:ff:ff:ff, seq=0, "
              "frag=0, mfrags=0], QVFHeader:[ver=0x20201110, device=QCA9300, numSegs=1, type=0, taskId=5, txId=0], "
              "tx_param[preset=DEFAULT, type=HT, CBW=20, MCS=0, numSTS=1, Coding=BCC, GI=0.8us, numESS=0, "
              "sounding(11n)=1, prefix=8us, postfix=0us], Segments:(Cargo(1): 44B)}");
}

TEST(TxFrame, RandomTaskIdRange) {
    ModularZuvevuriruTxFrame frame;
    for (int i = 0; i < 2000; ++i) {
        frame.setRandomTaskId();
        ASSERT_GE(frame.frameHeader->taskId, 10000);
    }
}

}  // namespace
