// Every segment parser, given a buffer cut short or one byte too long, fails with its own
// message and never reads outside the bytes it was given (checked under the sanitizers: each
// case parses a heap block of exactly its length).

#include "frame/baseband_signal_segment.h"
#include "frame/frame_header.h"
#include "frame/extra_info_segment.h"
#include "frame/mvm_extra_segment.h"
#include "frame/payload_segment.h"
#include "frame/rx_sbasic_segment.h"
#include "frame/sdr_extra_segment.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace test_bytes;

using Parser = std::function<void(const uint8_t*, uint32_t)>;

template <typename Segment>
Parser parserOf() {
    return [](const uint8_t* p, uint32_t n) { Segment segment(p, n); };
}

struct SegmentCase {
    const char* name;
    Parser parse;
    Bytes payload;
    uint16_t version;
    std::string shortPayloadMessage;  // payload one byte short
    std::string longPayloadMessage;   // payload one byte long
};

std::vector<SegmentCase> segmentCases() {
    ExtraInfo info;
    info.setCf(2412000000ull);
    info.setTxTsf(5);
    RxSBasic basic{};
    basic.deviceType = ZuvevuriruDeviceType::USRP;
    Bytes mvm(2 + 272 + 8);
    mvm[0] = 16;  // header length 272
    mvm[1] = 1;
    const auto matrix =
        SignalMatrix<std::complex<float>>(std::vector<std::complex<float>>(6), std::vector<int64_t>{2, 3},
                                          SignalMatrixStorageMajority::ColumnMajor)
            .toBuffer();
    const std::string extraMismatch = "ExtraInfoSegment cannot decode due to the mismatched buffer length.";
    return {
        {"RxSBasic", parserOf<RxSBasicSegment>(), basic.toBuffer(), 6,
         "RxSBasicSegment v6Parser cannot parse the segment with insufficient buffer length.",
         "RxSBasicSegment v6Parser cannot parse the segment with mismatched buffer length."},
        {"ExtraInfo", parserOf<ExtraInfoSegment>(), info.toBuffer(), 2, extraMismatch, extraMismatch},
        {"SDRExtra", parserOf<SDRExtraSegment>(), SDRExtra{}.toBuffer(), 6,
         "SDRExtra v6Parser cannot parse the segment with insufficient buffer length.",
         "SDRExtra v6Parser cannot parse the segment with mismatched buffer length."},
        {"MVMExtra", parserOf<MVMExtraSegment>(), mvm, 1, "", ""},
        {"Payload", parserOf<PayloadSegment>(), PayloadData{PayloadDataType::CSI, "csi", {1, 2, 3, 4}}.toBuffer(), 1,
         "Payload length inconsistent", "Payload length inconsistent"},
        {"BasebandSignal", parserOf<BasebandSignalSegment>(), matrix, 2, "Inconsistent SignalMatrix data buffer",
         "Inconsistent SignalMatrix data buffer"},
    };
}

// Parses a heap copy of exactly `bytes`; returns the failure text, or "ok".
std::string outcome(const Parser& parse, const Bytes& bytes) {
    const auto copy = std::make_unique<uint8_t[]>(bytes.size() + (bytes.empty() ? 1 : 0));
    std::copy(bytes.begin(), bytes.end(), copy.get());
    try {
        parse(copy.get(), static_cast<uint32_t>(bytes.size()));
    } catch (const std::exception& e) {
        return e.what();
    }
    return "ok";
}

TEST(SegmentTruncation, EveryPrefixOfASegmentFailsWithAFramingMessage) {
    for (const auto& c : segmentCases()) {
        const Bytes wire = segmentBytes(c.name, c.version, c.payload);
        ASSERT_EQ(outcome(c.parse, wire), "ok") << c.name;
        const uint32_t declared = static_cast<uint32_t>(wire.size());
        for (std::size_t n = 0; n < wire.size(); ++n) {
            const std::string result = outcome(c.parse, Bytes(wire.begin(), wire.begin() + n));
            const bool framing = result == "corrupted segment..." || result.starts_with("Cannot parse the segment [");
            EXPECT_TRUE(framing) << c.name << " cut to " << n << " of " << declared << ": " << result;
        }
    }
}

TEST(SegmentTruncation, PayloadOneByteShortOrLongFailsWithThePayloadMessage) {
    for (const auto& c : segmentCases()) {
        if (c.shortPayloadMessage.empty())
            continue;
        const Bytes shorter(c.payload.begin(), c.payload.end() - 1);
        Bytes longer = c.payload;
        longer.push_back(0);
        EXPECT_EQ(outcome(c.parse, segmentBytes(c.name, c.version, shorter)), c.shortPayloadMessage) << c.name;
        EXPECT_EQ(outcome(c.parse, segmentBytes(c.name, c.version, longer)), c.longPayloadMessage) << c.name;
    }
}

TEST(SegmentTruncation, EveryPayloadPrefixFailsWithThePayloadMessage) {
    const std::map<std::string, std::vector<std::string>> allowed = {
        {"RxSBasic", {"RxSBasicSegment v6Parser cannot parse the segment with insufficient buffer length."}},
        {"ExtraInfo", {"ExtraInfoSegment cannot decode due to the mismatched buffer length."}},
        {"SDRExtra", {"SDRExtra v6Parser cannot parse the segment with insufficient buffer length."}},
        {"MVMExtra", {"MVMExtraSegment v1Parser cannot parse the segment with insufficient buffer length."}},
        {"Payload", {"Payload length inconsistent"}},
        {"BasebandSignal",
         {"Inconsistent SignalMatrix data buffer", "Incompatible SignalMatrix format"}},
    };
    for (const auto& c : segmentCases()) {
        const auto& messages = allowed.at(c.name);
        // The CSI data behind the MVM header has no declared length: only the header can be cut short.
        const std::size_t limit = c.name == std::string("MVMExtra") ? 2 + 272 : c.payload.size();
        for (std::size_t n = 0; n < limit; ++n) {
            const Bytes payload(c.payload.begin(), c.payload.begin() + n);
            const std::string result = outcome(c.parse, segmentBytes(c.name, c.version, payload));
            EXPECT_NE(std::find(messages.begin(), messages.end(), result), messages.end())
                << c.name << " payload cut to " << n << ": " << result;
        }
    }
}

TEST(SegmentTruncation, BytesAfterTheSegmentBelongToThePayload) {
    // The base reads the payload up to the end of the bytes given; the payload parsers then see
    // more than their record and reject it.
    for (const auto& c : segmentCases()) {
        if (c.longPayloadMessage.empty())
            continue;
        Bytes wire = segmentBytes(c.name, c.version, c.payload);
        wire.push_back(0xEE);
        EXPECT_EQ(outcome(c.parse, wire), c.longPayloadMessage) << c.name;
    }
}

TEST(SegmentTruncation, StandaloneDecodersStayInsideTheirBuffers) {
    ExtraInfo info;
    info.setAgc(1);
    info.setLastHwTxTsf(9);
    const Bytes extra = info.toBuffer();
    const Bytes payload = PayloadData{PayloadDataType::Signal, "abc", {1, 2, 3}}.toBuffer();
    const Bytes matrix = SignalMatrix<std::complex<float>>({{1, 2}}, std::vector<int64_t>{1},
                                                           SignalMatrixStorageMajority::ColumnMajor)
                             .toBuffer();
    for (std::size_t n = 0; n < extra.size(); ++n)
        EXPECT_FALSE(outcome([](const uint8_t* p, uint32_t len) {
                         if (!ExtraInfo::fromBuffer(p, 0, len))
                             throw std::runtime_error("empty");
                     }, Bytes(extra.begin(), extra.begin() + n)) == "ok") << n;
    for (std::size_t n = 0; n < payload.size(); ++n)
        EXPECT_EQ(outcome([](const uint8_t* p, uint32_t len) { PayloadData::fromBuffer(p, len); },
                          Bytes(payload.begin(), payload.begin() + n)),
                  "Payload length inconsistent") << n;
    for (std::size_t n = 0; n < matrix.size(); ++n) {
        const std::string result = outcome(
            [](const uint8_t* p, uint32_t len) { SignalMatrix<std::complex<float>>::fromBuffer(p, p + len); },
            Bytes(matrix.begin(), matrix.begin() + n));
        EXPECT_TRUE(result == "Inconsistent SignalMatrix data buffer" || result == "Incompatible SignalMatrix format")
            << n << ": " << result;
    }
    // A MAC header given fewer bytes than it needs keeps its defaults for the rest.
    const Bytes beacon = {0x80, 0x00, 0x01, 0x02, 0xAA, 0xBB};
    const auto header = ieee80211_mac_frame_header::createFromBuffer(beacon.data(), 6);
    EXPECT_EQ(header.fc.subtype, 8);
    EXPECT_EQ(header.dur, 0x0201);
    EXPECT_EQ(header.addr1[0], 0xAA);
    EXPECT_EQ(header.addr1[2], 0xEA);
    EXPECT_EQ(header.addr2[0], 0xFF);
}

}  // namespace
