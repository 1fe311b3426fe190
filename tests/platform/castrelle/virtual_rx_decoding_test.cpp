// The received frames the virtual radio makes of a decoded PPDU. Decoded
// waveforms are the transmit road's; the outside anchors are the standard's
// tone counts (HT 56 tones at 20 MHz and 114 at 40 MHz, Non-HT and the legacy
// fields 52 per 20 MHz, HE and EHT SU 242 on the 20 MHz RU, HE MU allocation
// code 96: two 106-tone RUs) and the stored record layout written out below.
#include "platform/castrelle/virtual_rx_decoding.h"

#include <gtest/gtest.h>

#include <sstream>

#include "baseband/api/baseband_wrapper.h"
#include "frame/byte_codec.h"
#include "frame/payload_segment.h"
#include "frame/tx_frame.h"
#include "tests/platform/castrelle/received_frame_checks.h"

namespace {

using received_frame_checks::expectSameFrame;

std::vector<uint8_t> mpduOf(uint16_t taskId, std::size_t payloadBytes) {
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(taskId).setDeviceType(ZuvevuriruDeviceType::VirtualSDR);
    std::string data(payloadBytes, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 37 + taskId) & 0xFF);
    frame.addSegment(std::make_shared<PayloadSegment>("task " + std::to_string(taskId), data));
    return frame.toBuffer().front();
}

struct Case {
    const char* name;
    uint8_t format;  // the baseband's format number
    uint16_t cbw;
    uint8_t antennas;  // and streams of each user
    std::vector<uint8_t> mcs;  // per user
    uint16_t tones;            // CSI tones of the first user
    std::vector<uint8_t> allocation = {};
    std::vector<uint8_t> coding = {};
};

const Case kCases[] = {
    {"Non-HT 24 Mbit/s", 0, 20, 1, {4}, 52},
    {"HT MCS 7", 1, 20, 1, {7}, 56},
    {"HT MCS 7, 40 MHz", 1, 40, 1, {7}, 114},
    {"HT MCS 1 on two streams", 1, 20, 2, {1}, 56},
    {"VHT MCS 5", 2, 20, 1, {5}, 56},
    {"HE SU MCS 5", 3, 20, 1, {5}, 242},
    {"HE MU, two 106-tone RUs", 4, 20, 1, {3, 5}, 106, {96}, {0, 0}},
    {"EHT SU MCS 9", 5, 20, 1, {9}, 242},
};

// The case's PPDU through the transmit road with one MPDU per user, heard by
// `antennas` chains with a faint noise floor around it, and decoded.
std::vector<std::shared_ptr<BasebandRxDecodingResult>> decodedCase(const Case& c,
                                                                   std::vector<std::vector<uint8_t>>& sent) {
    BasebandTxModulationParameters tx;
    tx.frameFormat = c.format;
    tx.mcs = c.mcs;
    tx.numSTS.assign(c.mcs.size(), c.antennas);
    tx.numTxAntennas = c.antennas;
    tx.cbw = c.cbw;
    tx.samplingRate = c.cbw * 1e6;
    tx.coding = c.coding.empty() ? std::vector<uint8_t>(c.mcs.size(), 0) : c.coding;
    tx.allocationIndex = c.allocation;
    std::vector<std::vector<std::vector<uint8_t>>> perUser;
    for (std::size_t u = 0; u < c.mcs.size(); ++u) {
        sent.push_back(mpduOf(static_cast<uint16_t>(90 + u), 150 + 30 * u));
        perUser.push_back({sent.back()});
    }
    BasebandWrapper wrapper(1);
    std::vector<std::complex<int16_t>> waveform;
    std::string refusal;
    wrapper.frame2BasebandSignal(perUser, tx, nullptr, &waveform, &refusal);
    EXPECT_TRUE(refusal.empty()) << refusal;
    const std::size_t length = waveform.size() / c.antennas;
    const std::size_t idle = 20 * std::size_t{c.cbw};  // 20 us before the PPDU, 40 us after it
    const std::size_t total = idle + length + 2 * idle;
    std::vector<std::complex<int16_t>> heard(total * c.antennas);
    uint32_t state = 12345;
    for (auto& value : heard) {
        const auto next = [&state] {
            state = state * 1664525U + 1013904223U;
            return static_cast<int16_t>(static_cast<int32_t>(state >> 28) - 8);
        };
        value = {next(), next()};
    }
    for (std::size_t a = 0; a < c.antennas; ++a)
        for (std::size_t k = 0; k < length; ++k) heard[a * total + idle + k] += waveform[a * length + k];
    VirtualSDRSettings settings;
    settings.rxChannelBandwidthMHz = c.cbw;
    auto rx = basebandRxParameters(settings, 0, true);
    rx.resetDecoderState = 1;
    rx.firstSampleHardwareIndex = 0;
    return wrapper.basebandSignal2Frame(heard.data(), static_cast<uint32_t>(total), c.antennas, rx);
}

VirtualReception receptionOf(uint8_t chains) {
    VirtualReception reception;
    reception.timestampNs = 123456789;
    reception.systemNs = 987654321;
    reception.centerFreqMHz = 5300;
    reception.numRx = chains;
    return reception;
}

// The records are written into buffers a radio has given back before, each
// still full of an earlier record's bytes (overwritten here, to be sure).
std::vector<ModularZuvevuriruRxFrame> framesOfCase(const Case& c, std::vector<std::vector<uint8_t>>& sent) {
    std::vector<ModularZuvevuriruRxFrame> frames;
    RxRecordBuffers buffers;
    RxSegmentPool segments;
    for (int k = 0; k < 3; ++k) buffers.giveBack(std::vector<uint8_t>(60000 * k + 100, 0xAB));
    for (const auto& result : decodedCase(c, sent))
        appendDecodedRxFrames(*result, receptionOf(c.antennas), buffers, segments, frames);
    return frames;
}

// A peer or a file reading a record sees the frame the radio delivered, to the
// last byte and sample, and the record is laid out as stored records are:
//   uint32 length (record - 4) | uint32 0x20150315 | uint16 2 | uint8 Rx segments | uint16 MPDUs |
//   segments (uint32 length, uint8 name length + 1, name, 0, uint16 version, payload) | uint32 length + MPDU each
TEST(VirtualRxDecoding, EveryFrameIsWhatItsRecordReadsBackAs) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> sent;
        const auto frames = framesOfCase(c, sent);
        ASSERT_EQ(frames.size(), c.mcs.size());
        for (std::size_t u = 0; u < frames.size(); ++u) {
            SCOPED_TRACE(u);
            const auto& frame = frames[u];
            const auto record = frame.toBuffer();
            const auto back = ModularZuvevuriruRxFrame::fromBuffer(record.data(), static_cast<uint32_t>(record.size()));
            ASSERT_TRUE(back.has_value());
            expectSameFrame(frame, *back);

            using frame_bytes::readLE;
            EXPECT_EQ(readLE<uint32_t>(record.data()), record.size() - 4);
            EXPECT_EQ(readLE<uint32_t>(record.data() + 4), 0x20150315U);
            EXPECT_EQ(readLE<uint16_t>(record.data() + 8), 2);
            EXPECT_EQ(readLE<uint16_t>(record.data() + 11), 1);
            std::vector<std::string> names;
            std::size_t pos = 13;
            for (unsigned s = 0; s < record[10]; ++s) {
                names.emplace_back(reinterpret_cast<const char*>(record.data() + pos + 5), record[pos + 4] - 1);
                pos += 4 + readLE<uint32_t>(record.data() + pos);
            }
            EXPECT_EQ(names, (std::vector<std::string>{"RxSBasic", "CSI", "SDRExtra", "LegacyCSI", "BasebandSignal"}));
            ASSERT_EQ(readLE<uint32_t>(record.data() + pos), sent[u].size());
            const auto mpduStart = record.begin() + static_cast<std::ptrdiff_t>(pos) + 4;
            EXPECT_EQ(std::vector<uint8_t>(mpduStart, record.end()), sent[u]);

            const auto& basic = frame.rxSBasicSegment->getBasic();
            EXPECT_EQ(basic.userIndex, u);
            EXPECT_EQ(basic.mcs, c.mcs[u]);
            EXPECT_EQ(basic.numRx, c.antennas);
            EXPECT_EQ(frame.csiSegment->getCSI()->numTones, c.tones);
            EXPECT_EQ(frame.legacyCSISegment->getCSI()->numTones, 52 * c.cbw / 20);
            EXPECT_EQ(frame.legacyCSISegment->getCSI()->packetFormat, PacketFormatEnum::PacketFormat_NonHT);
            ASSERT_TRUE(frame.frameHeader.has_value());
            EXPECT_EQ(frame.frameHeader->taskId, 90 + u);
            ASSERT_EQ(frame.payloadSegments.size(), 1U);
            EXPECT_EQ(frame.basebandSignalSegment->getSignals().dimensions.at(1), c.antennas);
        }
        // The PPDU's legacy CSI and samples are one segment shared by its users' frames.
        for (const auto& frame : frames) {
            EXPECT_EQ(frame.legacyCSISegment, frames.front().legacyCSISegment);
            EXPECT_EQ(frame.basebandSignalSegment, frames.front().basebandSignalSegment);
        }
    }
}

// A hand-made result of two users: the MPDUs that failed their check are left
// out and the FCS (the last four octets) is cut off; a user whose MPDU does not
// parse gets no frame, with the frame library's line; a result that is not a
// decoded PPDU gives none.
TEST(VirtualRxDecoding, MPDUsThatFailOrDoNotParseAreLeftOut) {
    const auto good = mpduOf(70, 40);
    const std::vector<uint8_t> fcs = {0xDE, 0xAD, 0xBE, 0xEF};
    auto withFCS = [&fcs](std::vector<uint8_t> mpdu) {
        mpdu.insert(mpdu.end(), fcs.begin(), fcs.end());
        return mpdu;
    };
    // The frame header announces a segment whose length runs past the MPDU.
    auto broken = mpduOf(71, 40);
    broken[24 + 16] = 0xFF;
    broken[24 + 16 + 1] = 0xFF;

    const auto result = [&] {
        BasebandRxDecodingResult r(true, 2);
        r.packetFormat = 1;
        r.ppduLength = 400;
        r.numUsers = 2;
        r.mcs = {3, 4};
        r.numSTS = {1, 1};
        r.mpdus = {{withFCS(good), withFCS(mpduOf(72, 10)), {1, 2, 3}}, {withFCS(broken)}};
        r.mpduFailed = {{false, true, false}, {false}};
        r.legacyCSIDims = {2, 1, 1, 1};
        r.legacyCSI = {{1, 2}, {3, 4}};
        r.legacyCSISubcarrierIndices = {-1, 1};
        r.includesRawSignal = true;
        r.rawSignalDims = {3, 1};
        r.rawSignal = {{0.5F, -0.5F}, {0.25F, 0}, {0, 1}};
        return r;
    };

    RxRecordBuffers buffers;
    RxSegmentPool segments;
    std::vector<ModularZuvevuriruRxFrame> frames;
    auto decoded = result();
    testing::internal::CaptureStdout();
    appendDecodedRxFrames(decoded, receptionOf(1), buffers, segments, frames);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_NE(printed.find("Error occurs during Rx frame parsing:"), std::string::npos) << printed;
    const auto& frame = frames.front();
    // The passed MPDU without its last four octets; the failed one, and one too short to hold an FCS, are left out.
    ASSERT_EQ(frame.mpdus.size(), 1U);
    EXPECT_EQ(frame.mpdus.front(), good);
    EXPECT_EQ(frame.frameHeader->taskId, 70);
    EXPECT_EQ(frame.rxSBasicSegment->getBasic().mcs, 3);
    EXPECT_FALSE(frame.csiSegment);
    const auto record = frame.toBuffer();
    const auto back = ModularZuvevuriruRxFrame::fromBuffer(record.data(), static_cast<uint32_t>(record.size()));
    ASSERT_TRUE(back.has_value());
    expectSameFrame(frame, *back);
    EXPECT_EQ(frame.basebandSignalSegment->getSignals().values,
              (std::vector<std::complex<float>>{{0.5F, -0.5F}, {0.25F, 0}, {0, 1}}));

    struct NoFrames {
        const char* name;
        void (*change)(BasebandRxDecodingResult&);
    };
    const NoFrames cases[] = {
        {"not finished", [](BasebandRxDecodingResult& r) { r.decodingFinished = false; }},
        {"no PPDU", [](BasebandRxDecodingResult& r) { r.packetFormat = -1; }},
        {"no length", [](BasebandRxDecodingResult& r) { r.ppduLength = 0; }},
        {"detected only", [](BasebandRxDecodingResult& r) { r.packetDetectedOnly = true; }},
        {"long PPDU skipped", [](BasebandRxDecodingResult& r) { r.longPacketSkipped = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = result();
        c.change(r);
        std::vector<ModularZuvevuriruRxFrame> none;
        appendDecodedRxFrames(r, receptionOf(1), buffers, segments, none);
        EXPECT_TRUE(none.empty());
    }
}

}  // namespace
