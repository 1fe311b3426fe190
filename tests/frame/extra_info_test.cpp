/*
 * Checks an optional-field record and the segment that carries it. A leading 32-bit feature code
 * tells which fields follow; setters turn on a field's bit and update the length, toBuffer writes
 * the present fields packed in a fixed order, and the parsers use the code to find them again. Two
 * versions are involved and must not be confused: the one in the segment header, which selects the
 * payload parser, and the one inside the record, which decides how wide the TSF fields are. The
 * segment parser also demands that the fields use up the payload exactly.
 */
#include "frame/extra_info_segment.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace test_bytes;

// Returns the text of the runtime_error raised while parsing, or a fixed phrase when parsing
// succeeds, so one table can hold both outcomes. The version argument goes into the segment header
// and does not touch the version inside the payload.
std::string segmentError(const Bytes& payload, uint16_t version = 2, const std::string& name = "ExtraInfo") {
    const Bytes wire = segmentBytes(name, version, payload);
    try {
        ExtraInfoSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// The result is returned by value, so it outlives both the temporary segment and the wire bytes.
ExtraInfo readPayload(const Bytes& payload, uint16_t version = 2) {
    const Bytes wire = segmentBytes("ExtraInfo", version, payload);
    return ExtraInfoSegment(wire.data(), static_cast<uint32_t>(wire.size())).getExtraInfo();
}

TEST(ExtraInfo, DefaultBytesAndText) {
    const ExtraInfo info;
    EXPECT_EQ(info.featureCode, 0x3u);
    // Code 0x3 announces version (bit 0x1) and length (bit 0x2), yet the length is written first,
    // so the byte order of these two does not follow the bit order.
    EXPECT_EQ(info.toBuffer(), (Bytes{0x03, 0, 0, 0, 0x08, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(info.toString(), "ExtraInfo:[len=8, ver=0x2]");
    // The 10 bytes are the 2-byte length and the 8-byte version; the 4-byte code is not counted.
    // The length field also leaves itself out, hence 8.
    EXPECT_EQ(info.calculateBufferLength(), 10);
}

TEST(ExtraInfo, EditedRecordBytesAndText) {
    ExtraInfo info;
    info.setTemperature(-5);
    // The setter adds the temperature bit 0x1000000 to the default 0x3 and grows the length by one
    // byte; -5 is written as 0xFB at the end.
    EXPECT_EQ(info.featureCode, 0x1000003u);
    EXPECT_EQ(info.length, 9);
    EXPECT_EQ(info.toBuffer(), (Bytes{0x03, 0, 0, 0x01, 0x09, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0xFB}));
    EXPECT_EQ(info.toString(), "ExtraInfo:[len=9, ver=0x2, temp=-5 deg]");

    ExtraInfo full;
    const uint8_t mac[6] = {1, 2, 3, 0x0a, 0x0b, 0x0c}, rom[6] = {9, 9, 9, 0xff, 0, 0x10}, ant[3] = {2, 2, 3};
    full.setMacaddr_cur(mac);
    full.setMacaddr_rom(rom);
    full.setChansel(0x01020304);
    full.setBmode(1);
    full.setTxChainMask(7);
    full.setRxChainMask(3);
    full.setTxpower(20);
    full.setCf(5180000000ull);
    full.setTxTsf(0x1122334455667788ull);
    full.setLastHwTxTsf(42);
    full.setChannelFlags(0x0102);
    full.setTxNess(1);
    full.setTuningPolicy(31);
    full.setPllRate(0x1234);
    full.setPllRefdiv(5);
    full.setPllClockSelect(6);
    full.setAgc(30);
    full.setAntennaSelection(ant);
    // The setter takes a floating-point rate and drops the fraction, so 40000000.9 is stored as
    // 40000000 and not rounded up.
    full.setSamplingRate(40e6 + 0.9);
    full.setCFO(-12345);
    full.setSFO(12);
    full.setTemperature(45);
    EXPECT_EQ(full.featureCode, 0x1FFFFBFu);  // every bit but the EVM's
    EXPECT_EQ(full.samplingRate, 40000000u);
    Bytes expected;
    put32(expected, 0x1FFFFBF);
    // The length field does not count its own two bytes. For this record the fields take 81 bytes,
    // so 79 is stored, and with the 4-byte code the buffer is 85 bytes long.
    put16(expected, full.calculateBufferLength() - 2);
    put64(expected, 2);
    expected.insert(expected.end(), mac, mac + 6);
    expected.insert(expected.end(), rom, rom + 6);
    put32(expected, 0x01020304);
    expected.insert(expected.end(), {1, 7, 3, 20});
    put64(expected, 5180000000ull);
    put64(expected, 0x1122334455667788ull);
    put64(expected, 42);
    put16(expected, 0x0102);
    expected.insert(expected.end(), {1, 31});
    put16(expected, 0x1234);
    // The last byte packs the three antenna numbers, two bits each, as number minus one with the
    // first in the lowest bits: 1 + (1 << 2) + (2 << 4) = 0x25.
    expected.insert(expected.end(), {5, 6, 30, 0x25});
    put64(expected, 40000000);
    put32(expected, static_cast<uint32_t>(-12345));
    put32(expected, 12);
    expected.push_back(45);
    EXPECT_EQ(full.toBuffer(), expected);
    EXPECT_EQ(full.length, expected.size() - 6);
    // With rate, divider and clock selection all present the PLL values are printed as one group.
    // The text puts the sampling rate before the TSFs, which is not the order of the bytes.
    EXPECT_EQ(full.toString(),
              "ExtraInfo:[len=79, ver=0x2, mac_cur[4-6]=0a:0b:0c, mac_rom[4-6]=ff:00:10, chansel=16909060, bmode=1, "
              "txcm=7, rxcm=3, txpower=20, cf=5180.000000 MHz, sf=40.000000 MHz, tx-tsf=1234605616436508552, "
              "last-tsf=42, flags=258, tx_ness=1, cf_policy=FastCC, pll=(4660, 5, 6), agc=30, ant_sel=[2 2 3], "
              "cfo=-12.345000 kHz, sfo=12 Hz, temp=45 deg]");
    // Read back through the segment: the same record.
    const ExtraInfo back = readPayload(expected);
    EXPECT_EQ(back.toBuffer(), expected);
    EXPECT_EQ(back.antennaSelection[2], 3);
}

// Builds the record by hand with every feature bit set. The EVM block adds 20 bytes to the 85 of
// the record without it, which gives 105.
TEST(ExtraInfo, LongestRecordIncludesEvm) {
    Bytes payload;
    put32(payload, 0x1FFFFFF);
    payload.resize(4 + 101);  // 105 bytes in all
    payload[4] = 99;          // length field, not checked against the fields
    payload[6] = 2;           // version 2: 8-byte TSFs
    // The sum walks over the fields before the EVM block: code, length, version, two MAC
    // addresses, chansel and bmode, which puts evm[0] at offset 31. The value is signed.
    payload[4 + 2 + 8 + 6 + 6 + 4 + 1] = static_cast<uint8_t>(-7);  // evm[0]
    // Continues past 20 EVM bytes, two chain masks, txpower, the carrier frequency, two 8-byte
    // TSFs, flags and tx_ness. The byte needs a known policy because toString throws for a value
    // it cannot name.
    payload[4 + 2 + 8 + 6 + 6 + 4 + 1 + 20 + 3 + 8 + 8 + 8 + 2 + 1] = 30;  // tuning policy
    const ExtraInfo info = readPayload(payload);
    EXPECT_EQ(info.calculateBufferLength() + 4, 105);
    EXPECT_EQ(info.evm[0], -7);
    EXPECT_NE(info.toString().find(", evm[0]=-7, "), std::string::npos);
}

// A record with version 1 stores its TSF in 4 bytes; version 2, or no version field at all, means
// 8. A wrong width would shift every field behind the TSF.
TEST(ExtraInfo, TsfWidthFollowsTheVersion) {
    struct Case {
        const char* what;
        uint32_t code;
        std::optional<uint64_t> version;
        std::size_t tsfWidth;
    };
    const Case cases[] = {
        {"version 1", 0x801, 1, 4},
        {"version 2", 0x801, 2, 8},
        {"no version field", 0x800, std::nullopt, 8},
    };
    for (const auto& c : cases) {
        Bytes payload;
        put32(payload, c.code);
        if (c.version)
            put64(payload, *c.version);
        for (std::size_t i = 0; i < c.tsfWidth; ++i)
            payload.push_back(static_cast<uint8_t>(0x10 + i));
        const ExtraInfo info = readPayload(payload);
        // The bytes 0x10, 0x11, ... are little-endian, so the first one ends up lowest, and a
        // 4-byte TSF leaves the upper half of the 64-bit value at zero.
        EXPECT_EQ(info.txTsf, c.tsfWidth == 4 ? 0x13121110ull : 0x1716151413121110ull) << c.what;
        EXPECT_EQ(info.toBuffer(), payload) << c.what;
        // One byte less cuts into the TSF. The payload is rejected in all three cases, which shows
        // that the width is chosen before the bounds check.
        Bytes shortPayload(payload.begin(), payload.end() - 1);
        EXPECT_EQ(segmentError(shortPayload), "ExtraInfoSegment cannot decode due to the mismatched buffer length.")
            << c.what;
    }
}

// Too many bytes are as wrong as too few, and a payload that cannot hold even the 4-byte code gets
// the same message. Segment versions 1 and 2 both accept the default record, and the name
// comparison is case-sensitive.
TEST(ExtraInfo, SegmentParserRejections) {
    const Bytes good = ExtraInfo().toBuffer();
    Bytes longer = good;
    longer.push_back(0);
    struct Case {
        const char* what;
        Bytes payload;
        uint16_t version;
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {"one byte long", longer, 2, "ExtraInfo", "ExtraInfoSegment cannot decode due to the mismatched buffer length."},
        {"ends inside a field", Bytes(good.begin(), good.end() - 3), 2, "ExtraInfo",
         "ExtraInfoSegment cannot decode due to the mismatched buffer length."},
        {"shorter than a code", {3, 0, 0}, 2, "ExtraInfo",
         "ExtraInfoSegment cannot decode due to the mismatched buffer length."},
        {"empty", {}, 1, "ExtraInfo", "ExtraInfoSegment cannot decode due to the mismatched buffer length."},
        {"version 3", good, 3, "ExtraInfo", "ExtraInfoSegment cannot parse the segment with version v3."},
        {"name", good, 2, "Extrainfo", "ExtraInfoSegment cannot parse the segment named Extrainfo."},
        {"version 1", good, 1, "ExtraInfo", "no exception"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(segmentError(c.payload, c.version, c.name), c.message) << c.what;
}

TEST(ExtraInfo, SegmentKeepsVersionAndBytesAsRead) {
    const Bytes payload = ExtraInfo().toBuffer();
    const Bytes wire = segmentBytes("ExtraInfo", 1, payload);
    ExtraInfoSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
    EXPECT_EQ(segment.segmentVersion, 1);
    EXPECT_EQ(segment.getSyncedRawBuffer(), wire);
    // This is a copy, so editing it leaves the segment as it was until setExtraInfo stores it.
    // That call also raises the segment version from 1 to 2, because the payload is now written
    // anew instead of kept as read.
    ExtraInfo edited = segment.getExtraInfo();
    edited.setAgc(3);
    segment.setExtraInfo(edited);
    EXPECT_EQ(segment.segmentVersion, 2);
    EXPECT_EQ(segment.getSyncedRawBuffer(), segmentBytes("ExtraInfo", 2, edited.toBuffer()));
    EXPECT_EQ(segment.toString(), "ExtraInfo:[len=9, ver=0x2, agc=3]");
    // A default-constructed segment has no payload, whereas one built from a default ExtraInfo
    // already holds its 14 bytes.
    EXPECT_TRUE(ExtraInfoSegment().segmentPayload.empty());
    EXPECT_EQ(ExtraInfoSegment(ExtraInfo()).segmentPayload, payload);
}

TEST(ExtraInfo, TextItems) {
    ExtraInfo romOnly;
    const uint8_t rom[6] = {0, 0, 0, 1, 2, 3};
    romOnly.setMacaddr_rom(rom);
    EXPECT_EQ(romOnly.toString(), "ExtraInfo:[len=14, ver=0x2, mac_rom[4-6]=01:02:03]");
    ExtraInfo pll;
    // With the divider missing the PLL values are printed one by one instead of as a group.
    pll.setPllRate(1);
    pll.setPllClockSelect(3);
    EXPECT_EQ(pll.toString(), "ExtraInfo:[len=11, ver=0x2, pll_rate=1, pll_clksel=3]");
    ExtraInfo policy;
    // The setter accepts any value; the unknown one is noticed when the text is built.
    policy.setTuningPolicy(34);
    try {
        (void)policy.toString();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "[RXS_Enhanced] Unknown Tuning Policy for value: 34");
    }
    const std::pair<uint8_t, const char*> policies[] = {{30, "Chansel"}, {31, "FastCC"}, {32, "Reset"}, {33, "Default"}};
    for (const auto& [value, text] : policies) {
        policy.setTuningPolicy(value);
        EXPECT_NE(policy.toString().find(std::string("cf_policy=") + text), std::string::npos);
    }
}

// Here the code is passed in and the bytes hold fields alone, without the leading code. The call
// returns the number of bytes used, or -1 when they do not suffice, and a failed call leaves the
// target's feature code as it was.
TEST(ExtraInfo, FromBinaryWithGivenCodeAndBounds) {
    ExtraInfo target;
    target.setAgc(9);  // absent in the bytes read below: keeps its value
    const Bytes fields = {0x34, 0x12};  // pllRate only
    EXPECT_EQ(ExtraInfo::fromBinary(fields.data(), &target, 0x10000, 2), 2);
    EXPECT_EQ(target.pllRate, 0x1234);
    EXPECT_EQ(target.agc, 9);
    EXPECT_TRUE(target.hasPllRate);
    // The flag is cleared while the old value 9 stays in place, so a reader must test hasAgc
    // before using agc.
    EXPECT_FALSE(target.hasAgc);
    EXPECT_EQ(target.featureCode, 0x10000u);
    ExtraInfo untouched;
    EXPECT_EQ(ExtraInfo::fromBinary(fields.data(), &untouched, 0x10000, 1), -1);
    EXPECT_EQ(untouched.featureCode, 0x3u);
    EXPECT_FALSE(ExtraInfo::fromBuffer(fields.data(), 0x10000, 1));
    ASSERT_TRUE(ExtraInfo::fromBuffer(fields.data(), 0x10000, 2));
}

TEST(ExtraInfo, InplaceInsertOfTuningPolicy) {
    // Receive buffer: 6 bytes before the record; record with length, version and 4-byte TSFs.
    Bytes buffer = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    put32(buffer, 0x1 | 0x2 | 0x800 | 0x80000);  // version, length, txTsf, agc
    put16(buffer, 8 + 4 + 1);
    put64(buffer, 1);
    put32(buffer, 0xDDCCBBAA);
    buffer.push_back(0x55);  // agc, behind the tuning policy's place
    // The record grows by one byte and the insert call is given no capacity, so the caller has to
    // provide the room behind the record.
    buffer.resize(buffer.size() + 1, 0xEE);
    const uint8_t policy = 33;
    // The call takes the start of the receive buffer and finds the record 6 bytes in. It moves the
    // agc byte back by one, writes 33 in front of it, sets bit 0x8000 and raises the length from
    // 13 to 14.
    inplaceAddRxExtraInfo(buffer.data(), 0x8000, &policy, 1);
    Bytes expected = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    put32(expected, 0x1 | 0x2 | 0x800 | 0x8000 | 0x80000);
    put16(expected, 8 + 4 + 1 + 1);
    put64(expected, 1);
    put32(expected, 0xDDCCBBAA);
    expected.insert(expected.end(), {33, 0x55});
    EXPECT_EQ(buffer, expected);
    // A code of 0 makes fromBuffer read the code from the first four bytes, unlike the calls that
    // pass a code of their own.
    const auto info = ExtraInfo::fromBuffer(buffer.data() + 6, 0, static_cast<uint32_t>(buffer.size() - 6));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->tuningPolicy, 33);
    EXPECT_EQ(info->agc, 0x55);
    EXPECT_EQ(info->length, info->calculateBufferLength() - 2);
}

}  // namespace
