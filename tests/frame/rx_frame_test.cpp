/*
 * Checks how a received record is parsed into a frame of Rx segments and MPDUs, and how a frame is
 * written back. The helpers build records byte by byte: mpdu makes one MPDU, record adds the
 * header and lengths, and parse runs fromBuffer while capturing what it prints. Tests then damage
 * single bytes, or compare the frame with the input. A frame keeps its raw bytes and returns them
 * from toBuffer, so tests that want it composed from its segments clear rawBuffer first.
 */
#include "frame/rx_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;
using test_bytes::segmentBytes;

template <typename T>
void append(Bytes& b, T v)
{
    // The old size is taken before resizing, since it is where the value goes. The value is stored
    // in the byte order of the machine.
    const auto n = b.size();
    b.resize(n + sizeof(T));
    std::memcpy(b.data() + n, &v, sizeof(T));
}

template <typename T>
T readAt(const Bytes& b, std::size_t offset)
{
    // Copied out because a field may start at an offset that does not suit its type, such as the
    // 16-bit MPDU count at byte 11. The caller must keep offset plus size inside the buffer.
    T v;
    std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

RxSBasic basicSummary()
{
    // The braces give the members not set below a defined value, so the serialized bytes are the
    // same on each call, which the tests need when they compare whole records.
    RxSBasic basic{};
    basic.deviceType = ZuvevuriruDeviceType::USRP;
    basic.cbw = ChannelBandwidthEnum::CBW_20;
    basic.packetFormat = PacketFormatEnum::PacketFormat_HT;
    basic.pktCbw = ChannelBandwidthEnum::CBW_20;
    basic.guardInterval = GuardIntervalEnum::GI_800;
    basic.numSTS = 1;
    basic.numRx = 1;
    return basic;
}

Bytes basicSegment() { return RxSBasicSegment(basicSummary()).getSyncedRawBuffer(); }

// A record of either version from its Rx segments and MPDUs.
Bytes record(uint16_t version, const std::vector<Bytes>& segments, const std::vector<Bytes>& mpdus)
{
    // Room for the fixed header: length 4, magic 4, version 2 and segment count 1 make 11 bytes,
    // and version 2 adds a 2-byte MPDU count. It is filled in at the end, when the total size is
    // known.
    Bytes b(version == 1 ? 11 : 13, 0);
    for (const auto& s : segments) b.insert(b.end(), s.begin(), s.end());
    for (const auto& m : mpdus) {
        // Version 1 has neither this length nor an MPDU count, so nothing marks where one MPDU
        // ends; pass it a single MPDU.
        if (version != 1) append(b, static_cast<uint32_t>(m.size()));
        b.insert(b.end(), m.begin(), m.end());
    }
    // The length field does not count its own 4 bytes. Tests that change the size of a finished
    // record without updating it therefore get an inconsistent one.
    const uint32_t frameLength = static_cast<uint32_t>(b.size() - 4);
    std::memcpy(b.data(), &frameLength, 4);
    const uint32_t magic = 0x20150315;
    std::memcpy(b.data() + 4, &magic, 4);
    std::memcpy(b.data() + 8, &version, 2);
    b[10] = static_cast<uint8_t>(segments.size());
    if (version != 1) {
        const auto n = static_cast<uint16_t>(mpdus.size());
        std::memcpy(b.data() + 11, &n, 2);
    }
    return b;
}

// MAC header, then (optionally) a frame header and its Tx segments.
Bytes mpdu(std::optional<uint16_t> taskId, const std::vector<Bytes>& txSegments, std::size_t padTo = 0)
{
    ieee80211_mac_frame_header mac;
    mac.fc.type = 2;
    mac.seq = 0x0120;
    Bytes b(sizeof mac);
    std::memcpy(b.data(), &mac, sizeof mac);
    // Without a task id the MPDU has no frame header, and any segments passed are ignored.
    if (taskId) {
        ZuvevuriruFrameHeader header;
        header.taskId = *taskId;
        header.numSegments = static_cast<uint8_t>(txSegments.size());
        const auto n = b.size();
        b.resize(n + sizeof header);
        std::memcpy(b.data() + n, &header, sizeof header);
        for (const auto& s : txSegments) b.insert(b.end(), s.begin(), s.end());
    }
    // Padding can lengthen an MPDU but never cuts it. It lets a test place bytes after the MAC
    // header that are not a frame header.
    if (b.size() < padTo) b.resize(padTo, 0xEE);
    return b;
}

struct ParseResult {
    std::optional<ModularZuvevuriruRxFrame> frame;
    std::string output;
};

ParseResult parse(const Bytes& b, bool interpolate = false)
{
    // The parser reports on standard output, so the capture has to enclose the call and be ended
    // before the next parse begins one.
    testing::internal::CaptureStdout();
    ParseResult r;
    r.frame = ModularZuvevuriruRxFrame::fromBuffer(b.data(), static_cast<uint32_t>(b.size()), interpolate);
    r.output = testing::internal::GetCapturedStdout();
    return r;
}

TEST(RxFrameTest, Version1RecordReadsAndWritesBack)
{
    const Bytes input = record(1, {basicSegment()}, {mpdu(std::nullopt, {}, 60)});
    const auto r = parse(input);
    ASSERT_TRUE(r.frame);
    EXPECT_TRUE(r.output.empty());
    const auto& frame = *r.frame;
    ASSERT_EQ(frame.mpdus.size(), 1U);
    EXPECT_EQ(frame.mpdus[0].size(), 60U);
    // The plus turns a narrow integer into an int, so a failure prints a number and not a
    // character.
    EXPECT_EQ(+frame.rxFrameHeader.numMPDU, 1);
    EXPECT_EQ(+frame.rxFrameHeader.frameVersion, 1);
    ASSERT_TRUE(frame.rxSBasicSegment);
    EXPECT_EQ(frame.standardHeader.seq, 0x0120);
    EXPECT_FALSE(frame.frameHeader);
    // A parsed version 1 record comes back in version 1, because the raw bytes are returned as
    // they are.
    EXPECT_EQ(frame.toBuffer(), input);

    auto composed = frame;
    // Without raw bytes toBuffer has to compose the record, and it then writes version 2 even
    // though the frame was read from version 1.
    composed.rawBuffer.clear();
    const Bytes v2 = composed.toBuffer();
    ASSERT_EQ(v2.size(), input.size() + 2 + 4);  // 13-byte header and an MPDU length field
    EXPECT_EQ(readAt<uint32_t>(v2, 0), v2.size() - 4);
    EXPECT_EQ(readAt<uint32_t>(v2, 4), 0x20150315U);
    EXPECT_EQ(readAt<uint16_t>(v2, 8), 2);
    EXPECT_EQ(v2[10], 1);
    EXPECT_EQ(readAt<uint16_t>(v2, 11), 1);
    const auto again = parse(v2);
    ASSERT_TRUE(again.frame);
    EXPECT_EQ(again.frame->mpdus, frame.mpdus);
}

TEST(RxFrameTest, RecordsThatAreNotRecordsYieldNothingSilently)
{
    const Bytes good = record(2, {basicSegment()}, {mpdu(std::nullopt, {}, 30)});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes longer = good;
    longer.push_back(0);
    Bytes shorter(good.begin(), good.end() - 1);
    Bytes badMagic = good;
    badMagic[4] ^= 1;
    Bytes offByOne = good;
    offByOne[0] += 1;
    // Each case breaks a check on the record as a whole. The cut header has 12 bytes with a
    // matching length field of 8, the right magic and version 2, so it fails solely because that
    // version needs 13 bytes.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"ten bytes", Bytes(good.begin(), good.begin() + 10)},
        {"version-2 header cut", Bytes{8, 0, 0, 0, 0x15, 0x03, 0x15, 0x20, 2, 0, 0, 0}},
        {"one byte more", longer},
        {"one byte less", shorter},
        {"magic", badMagic},
        {"frame length off by one", offByOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = parse(c.bytes);
        EXPECT_FALSE(r.frame);
        // A buffer that is no record is turned away without a message, unlike a real record with
        // bad contents in the next test.
        EXPECT_TRUE(r.output.empty()) << r.output;
    }
}

TEST(RxFrameTest, ContentsThatDoNotParseYieldNothingAndOneLine)
{
    Bytes overlong = basicSegment();
    overlong[0] += 50;  // declares more bytes than remain
    Bytes truncatedMPDU = record(2, {basicSegment()}, {mpdu(std::nullopt, {}, 30)});
    // MPDU length field pointing past the end (fixing the record length).
    const std::size_t mpduLengthAt = 13 + basicSegment().size();
    // Changes the low byte of the MPDU length from 30 to 200. The record's own length stays right,
    // so the outer checks pass and the fault is met while the MPDU is read.
    truncatedMPDU[mpduLengthAt] = 200;
    Bytes missingLengthField = record(2, {basicSegment()}, {});
    missingLengthField[11] = 1;  // one MPDU announced, none present
    // The five zero bytes give the payload a length field of 0 although one more byte follows, so
    // the payload parser refuses it and the whole frame is dropped.
    Bytes badTxSegment = record(2, {basicSegment()}, {mpdu(9, {segmentBytes("Payload", 1, Bytes(5, 0))})});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"second segment too long", record(2, {basicSegment(), overlong}, {}), "corrupted segment..."},
        {"segment count beyond the record", [] {
             Bytes b = record(2, {basicSegment()}, {});
             // Announces a second segment where the record has ended; the length field still
             // matches.
             b[10] = 2;
             return b;
         }(), "corrupted segment..."},
        {"MPDU length past the end", truncatedMPDU, ""},
        {"MPDU length field missing", missingLengthField, ""},
        {"Tx segment that does not parse", badTxSegment, ""},
        {"unknown CSI version", record(2, {segmentBytes("CSI", 9, Bytes(60, 0))}, {}),
         "CSISegment cannot parse the segment with version v9."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = parse(c.bytes);
        EXPECT_FALSE(r.frame);
        const std::string prefix = "Error occurs during Rx frame parsing:";
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix.
        EXPECT_EQ(r.output.rfind(prefix, 0), 0U) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1);
        EXPECT_NE(r.output.find(". Error skipped\n"), std::string::npos);
        // The other cases check the form of the line but leave its reason open.
        if (!c.reason.empty()) {
            EXPECT_EQ(r.output, prefix + c.reason + ". Error skipped\n");
        }
    }
}

TEST(RxFrameTest, FrameHeadersAndTxSegmentsOfEveryMPDU)
{
    const Bytes p1 = PayloadSegment("first", std::string("abc")).getSyncedRawBuffer();
    const Bytes p2 = PayloadSegment("second", std::string("defg")).getSyncedRawBuffer();
    const Bytes u1 = segmentBytes("Custom", 3, {1, 2, 3});
    const Bytes u2 = segmentBytes("Custom", 4, {9});
    // Four kinds of MPDU in one record: with a payload and an unknown segment, with a MAC header
    // followed by filler, again with two segments, and 23 bytes long, one less than a MAC header.
    // The ones without a frame header must not stop the search in those after them.
    const Bytes input = record(2, {basicSegment()},
                               {mpdu(11, {p1, u1}), mpdu(std::nullopt, {}, 39), mpdu(22, {p2, u2}), Bytes(23, 0x55)});
    const auto r = parse(input);
    ASSERT_TRUE(r.frame) << r.output;
    const auto& f = *r.frame;
    ASSERT_EQ(f.mpdus.size(), 4U);
    ASSERT_TRUE(f.frameHeader);
    EXPECT_EQ(f.frameHeader->taskId, 22);  // the last MPDU that has one
    // Payload segments are collected over all MPDUs in record order, while unknown ones are kept
    // by name, so the second Custom is dropped.
    ASSERT_EQ(f.payloadSegments.size(), 2U);
    EXPECT_EQ(f.payloadSegments[0]->getPayloadData().payloadDescription, "first");
    EXPECT_EQ(f.payloadSegments[1]->getPayloadData().payloadDescription, "second");
    ASSERT_EQ(f.txUnknownSegments.size(), 1U);
    EXPECT_EQ(f.txUnknownSegments.at("Custom")->segmentVersion, 3);  // the first one stays

    // A first MPDU too short for a MAC header leaves the default one.
    const auto shortFirst = parse(record(2, {}, {Bytes(23, 0x55)}));
    ASSERT_TRUE(shortFirst.frame);
    // The short MPDU is still kept as data; just the header fields stay at their defaults.
    EXPECT_EQ(shortFirst.frame->standardHeader.seq, ieee80211_mac_frame_header{}.seq);
    EXPECT_EQ(shortFirst.frame->standardHeader.addr2[0], 0xFF);
}

// A record read into the memory of a frame no longer needed reads as it does
// afresh, whichever of the spent frame's payload segments someone still holds:
// a held one keeps what it held and is not the new frame's, the others are
// read over.
TEST(RxFrameTest, ARecordReadIntoASpentFrameIsTheRecordReadAfresh)
{
    const auto payload = [](const char* description, std::size_t length) {
        // Fills the data with the first letter of the description, so bytes left over from an
        // earlier segment would be recognizable: x with length 5 gives xxxxx.
        return PayloadSegment(description, std::string(length, description[0])).getSyncedRawBuffer();
    };
    // The old record is larger in each respect: an RxSBasic segment, two MPDUs and three payloads,
    // against one MPDU with one payload. Anything not reset on reuse would remain visible in the
    // new frame.
    const Bytes before = record(2, {basicSegment()},
                                {mpdu(11, {payload("alpha", 300), payload("beta", 200)}), mpdu(12, {payload("gamma", 90)})});
    const Bytes after = record(2, {}, {mpdu(21, {payload("x", 5), segmentBytes("Custom", 3, {1, 2})})});
    struct Case {
        const char* name;
        std::vector<std::size_t> held;  // the spent frame's payload segments someone keeps
    };
    const Case cases[] = {{"none held", {}}, {"the first held", {0}}, {"all held", {0, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto spent = parse(before).frame;
        ASSERT_TRUE(spent);
        std::vector<std::shared_ptr<PayloadSegment>> held;
        // Copying the shared pointer makes the test a second owner, which is what must keep the
        // segment from being overwritten.
        for (const auto k : c.held) held.push_back(spent->payloadSegments[k]);
        // A plain pointer, so it does not count as an owner. After the move it serves for
        // comparing addresses.
        const auto* first = spent->payloadSegments[0].get();

        // The record is passed as a copy, since the comparisons below still need the bytes; the
        // spent frame is given up by the move.
        auto read = ModularZuvevuriruRxFrame::fromBuffer(Bytes(after), std::move(*spent));
        const auto fresh = parse(after).frame;
        ASSERT_TRUE(read && fresh);
        EXPECT_EQ(read->rawBuffer, after);
        EXPECT_EQ(read->mpdus, fresh->mpdus);
        // The old frame had this segment and the new record has none, so it must not survive the
        // reuse.
        EXPECT_FALSE(read->rxSBasicSegment);
        ASSERT_TRUE(read->frameHeader);
        EXPECT_EQ(read->frameHeader->taskId, 21);
        ASSERT_EQ(read->payloadSegments.size(), 1U);
        const auto& segment = *read->payloadSegments[0];
        EXPECT_EQ(segment.getSyncedRawBuffer(), fresh->payloadSegments[0]->getSyncedRawBuffer());
        EXPECT_EQ(segment.segmentPayload, fresh->payloadSegments[0]->segmentPayload);
        EXPECT_EQ(segment.getPayloadData().payloadDescription, "x");
        EXPECT_EQ(segment.getPayloadData().payloadData, Bytes(5, 'x'));
        EXPECT_EQ(read->txUnknownSegments.size(), 1U);
        // With no owner left, the first old segment is the object that gets read over, so the
        // addresses are equal. In the two cases that hold index 0 they must differ.
        EXPECT_EQ(&segment == first, c.held.empty() || c.held.front() != 0);
        const char* const names[] = {"alpha", "beta", "gamma"};
        const std::size_t lengths[] = {300, 200, 90};
        // Indices run over the payloads of both old MPDUs: 0 is alpha, 1 is beta and 2 is gamma.
        // Each held one must still have its old description and full length.
        for (std::size_t h = 0; h < held.size(); ++h) {
            EXPECT_NE(held[h].get(), &segment);
            EXPECT_EQ(held[h]->getPayloadData().payloadDescription, names[c.held[h]]);
            EXPECT_EQ(held[h]->getPayloadData().payloadData.size(), lengths[c.held[h]]);
        }
    }
}

TEST(RxFrameTest, UnknownAndSkippedRxSegments)
{
    const Bytes a = segmentBytes("Mystery", 1, {1});
    const Bytes b = segmentBytes("Mystery", 2, {2, 2});
    const Bytes skipped = segmentBytes("RawCSI", 1, Bytes(12, 7));
    // RawCSI is recognized and passed over, so it is not listed as unknown. The second Mystery has
    // the same name as the first and is not kept either.
    const Bytes input = record(2, {basicSegment(), a, skipped, b}, {mpdu(std::nullopt, {}, 30)});
    const auto r = parse(input);
    ASSERT_TRUE(r.frame);
    ASSERT_EQ(r.frame->rxUnknownSegments.size(), 1U);
    EXPECT_EQ(r.frame->rxUnknownSegments.at("Mystery")->segmentVersion, 1);
    EXPECT_EQ(r.frame->toBuffer(), input);  // the raw buffer keeps everything

    auto composed = *r.frame;
    composed.rawBuffer.clear();
    const Bytes out = composed.toBuffer();
    EXPECT_EQ(out[10], 2);  // RxSBasic and one Mystery; RawCSI dropped
    // Input and output are both version 2 with the same MPDU, so the sizes differ by exactly the
    // two segments that were not kept.
    EXPECT_EQ(out.size(), input.size() - skipped.size() - b.size());
    EXPECT_NE(r.frame->toString().find("RxSegments:(Mystery:"), std::string::npos);
}

TEST(RxFrameTest, CopiesShareTheirSegments)
{
    const auto r = parse(record(2, {basicSegment()}, {mpdu(std::nullopt, {}, 30)}));
    ASSERT_TRUE(r.frame);
    // A copy that can be changed, as the parse result is const.
    ModularZuvevuriruRxFrame source = *r.frame;
    source.csiSegment = std::make_shared<CSISegment>();
    ModularZuvevuriruRxFrame copy = source;
    EXPECT_EQ(copy.rxSBasicSegment.get(), source.rxSBasicSegment.get());
    // Copies share the segment objects but each has its own pointers and its own MPDU list, so
    // resetting or clearing them in the copy leaves the source alone.
    copy.csiSegment = nullptr;
    EXPECT_TRUE(source.csiSegment);
    copy.mpdus.clear();
    EXPECT_EQ(source.mpdus.size(), 1U);
}

// A two-stream HT20 CSI with the standard's cyclic shift on the second stream.
Bytes sdrCSISegment()
{
    auto csi = std::make_shared<CSI>();
    csi->deviceType = ZuvevuriruDeviceType::USRP;
    csi->packetFormat = PacketFormatEnum::PacketFormat_HT;
    csi->cbw = ChannelBandwidthEnum::CBW_20;
    csi->numTx = 2;
    csi->numRx = 1;
    csi->numCSI = 1;
    // Tones -28 to 28 without 0, 56 in all; the gap at 0 is what interpolation has to fill.
    for (int k = -28; k <= 28; ++k)
        if (k != 0) csi->subcarrierIndices.push_back(static_cast<int16_t>(k));
    csi->numTones = static_cast<uint16_t>(csi->subcarrierIndices.size());
    std::vector<std::complex<float>> values;
    // The phase of the second stream grows by pi / 4 per tone, which is 2 pi times the 312.5 kHz
    // tone spacing times a shift of 400 ns. At tone 4 it has reached pi.
    for (int s = 0; s < 2; ++s)
        for (int16_t k : csi->subcarrierIndices)
            values.push_back(s == 0 ? std::complex<float>(1, 0) : std::complex<float>(std::polar(1.0, 3.14159265358979 * k / 4)));
    // The values were appended tone by tone within each stream, so the first dimension varies
    // fastest and the matrix has to be column-major. Row-major would mix the two streams.
    csi->CSIArray = SignalMatrix<std::complex<float>>(values, std::vector<int64_t>{csi->numTones, 2, 1, 1},
                                                      SignalMatrixStorageMajority::ColumnMajor);
    csi->timingOffsets = {640, 720};
    return CSISegment(csi).getSyncedRawBuffer();
}

TEST(RxFrameTest, CSIIsInterpolatedOnRequest)
{
    const Bytes input = record(2, {basicSegment(), sdrCSISegment()}, {mpdu(std::nullopt, {}, 30)});
    const auto plain = parse(input, false);
    ASSERT_TRUE(plain.frame);
    EXPECT_EQ(plain.frame->csiSegment->getCSI()->numTones, 56);
    EXPECT_EQ(plain.frame->csiSegment->getCSI()->timingOffsets, (std::vector<uint32_t>{640, 720}));

    const auto interpolated = parse(input, true);
    ASSERT_TRUE(interpolated.frame);
    const auto& csi = *interpolated.frame->csiSegment->getCSI();
    // The 56 measured tones plus tone 0.
    EXPECT_EQ(csi.numTones, 57);
    // Index 1 selects the second stream. Phase 0 at each of these tones means its cyclic shift was
    // taken out: at tone 13 the input phase was 13 pi / 4. Tone 0 did not exist in the input and
    // must fit in with magnitude 1.
    for (int16_t k : {-28, -1, 0, 13}) {
        EXPECT_NEAR(*csi.getPhase(k, 1, 0, 0), 0.0, 1e-4) << k;
        EXPECT_NEAR(*csi.getMagnitude(k, 1, 0, 0), 1.0, 1e-5) << k;
    }
    EXPECT_EQ(interpolated.frame->toBuffer(), input);  // the record itself is unchanged
    EXPECT_NE(interpolated.frame->toString().find(", (HT)CSI:[device=USRP(SDR)"), std::string::npos);
}

TEST(RxFrameTest, RebuildCountsTheSegmentsItWrites)
{
    const Bytes p1 = PayloadSegment("one", std::string("x")).getSyncedRawBuffer();
    const auto r = parse(record(2, {basicSegment()}, {mpdu(5, {p1}), mpdu(6, {segmentBytes("Cargo", 1, Bytes(14, 0))})}));
    ASSERT_FALSE(r.frame);  // a cargo whose length field says 0 does not parse

    const Bytes cargo = CargoSegment(std::make_shared<PayloadCargo>()).getSyncedRawBuffer();
    // The payload p1 is in both MPDUs, so the frame ends up with two payloads and one cargo taken
    // from two different frame headers.
    const auto r2 = parse(record(2, {basicSegment()}, {mpdu(5, {p1}), mpdu(6, {cargo, p1})}));
    ASSERT_TRUE(r2.frame) << r2.output;
    auto frame = *r2.frame;
    EXPECT_EQ(frame.frameHeader->numSegments, 2);  // as the last MPDU said
    // Writes the collected segments into one new MPDU. The count in the frame header described the
    // last MPDU alone and has to be set anew, or a reader would stop after two of the three
    // segments.
    frame.rebuildRawBuffer();
    ASSERT_EQ(frame.mpdus.size(), 1U);
    EXPECT_EQ(frame.frameHeader->numSegments, 3);  // two payloads and one cargo
    // The frame header follows the 24-byte MAC header and has its segment count at offset 10, so
    // this is byte 34 of the MPDU.
    EXPECT_EQ(frame.mpdus[0][24 + 10], 3);
    // Parsing the rebuilt record shows that its lengths and counts agree with what was written.
    const auto back = parse(frame.rawBuffer);
    ASSERT_TRUE(back.frame) << back.output;
    EXPECT_EQ(back.frame->payloadSegments.size(), 2U);
    EXPECT_EQ(back.frame->cargoSegments.size(), 1U);
    EXPECT_EQ(+back.frame->rxFrameHeader.numMPDU, 1);
}

TEST(RxFrameTest, TextOfAPartialFrameDoesNotFail)
{
    // Nothing has been parsed into this frame, so it has no segments; the text must cope with the
    // missing ones.
    ModularZuvevuriruRxFrame frame;
    std::string text;
    EXPECT_NO_THROW(text = frame.toString());
    EXPECT_EQ(text.rfind("RxFrame:{", 0), 0U);
    EXPECT_NE(text.find(", MPDU:[num=0, total=0B]}"), std::string::npos);
    // For an NDP frame the text names that fact in place of the MPDU part.
    frame.isNDP = true;
    EXPECT_NE(frame.toString().find(", NDP frame"), std::string::npos);
    EXPECT_EQ(frame.toString().find("MPDU:"), std::string::npos);
}

}  // namespace
