/*
 * Hand-built byte payloads in the stored versions 1 to 7 are parsed by CSISegment and the
 * resulting fields compared with what went in. The path is the same in the reading tests: sdrData
 * or nicRaw makes the measurement bytes, encodePayload puts a header in front, segmentBytes adds
 * the name and version, and readSegment parses the result. Two tests then write the segment back,
 * first untouched in its old version and then through setCSI in version 7. The remaining tests
 * start from a CSI built in memory, or damage the input and expect an exception.
 */
#include "frame/csi_segment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_bytes.h"

namespace {

using PF = PacketFormatEnum;
using CBW = ChannelBandwidthEnum;
using DT = ZuvevuriruDeviceType;
using Bytes = std::vector<uint8_t>;
using test_bytes::segmentBytes;

// Copies the value in host byte order, so offsets need no alignment. The buffer grows with zeros
// when the field ends past it and keeps its length otherwise, which lets a later call overwrite a
// field in place.
template <typename T>
void put(Bytes& b, std::size_t offset, T v)
{
    if (b.size() < offset + sizeof(T)) b.resize(offset + sizeof(T), 0);
    std::memcpy(b.data() + offset, &v, sizeof(T));
}

// The old size is the write offset, so the value lands directly behind the existing bytes with no
// padding.
template <typename T>
void append(Bytes& b, T v)
{
    put(b, b.size(), v);
}

// The header fields a stored payload can carry.
struct StoredHeader {
    DT deviceType = DT::USRP;
    // Written from version 4 on; earlier layouts have no place for it.
    uint8_t rawFormatRevision = 0;
    PF packetFormat = PF::PacketFormat_HT;
    CBW cbw = CBW::CBW_20;
    uint64_t carrierFreq = 2412000000ULL;
    // Differs from carrierFreq on purpose: the tests can then tell a stored second frequency from
    // one that was filled in from the first. It is written from version 5 on.
    uint64_t carrierFreq2 = 2462000000ULL;
    uint8_t carrierFreq2Valid = 1;
    uint64_t samplingRate = 20000000ULL;
    uint32_t subcarrierBandwidth = 312500;
    uint16_t numTones = 0;
    uint8_t numTx = 1, numRx = 1, numESS = 0;
    // Two bytes wide and written from version 3 on. Tests of versions 1 and 2 have to keep it at
    // 1, since nothing in those payloads carries another count.
    uint16_t numCSI = 1;
    uint8_t antSel = 0;
    int16_t subcarrierOffset = 0;
};

// Payload of one stored version, laid out field by field as each version stores it.
Bytes encodePayload(uint16_t version, const StoredHeader& h, const Bytes& data, const Bytes& tail = {})
{
    // Fields are packed without gaps, so one added field moves all that follow. In version 3 the
    // two-byte numCSI moves antSel from 30 to 32, and in version 4 the revision byte moves
    // packetFormat from 2 to 3.
    Bytes b;
    put(b, 0, h.deviceType);
    std::size_t dataLengthAt = 0;
    if (version <= 3) {
        put(b, 2, h.packetFormat);
        put(b, 3, h.cbw);
        put(b, 5, h.carrierFreq);
        put(b, 13, h.samplingRate);
        put(b, 21, h.subcarrierBandwidth);
        put(b, 25, h.numTones);
        put(b, 27, h.numTx);
        put(b, 28, h.numRx);
        put(b, 29, h.numESS);
        if (version == 1) {
            put(b, 30, h.antSel);
            dataLengthAt = 31;
        } else if (version == 2) {
            put(b, 30, h.antSel);
            put(b, 31, h.subcarrierOffset);
            dataLengthAt = 33;
        } else {
            put(b, 30, h.numCSI);
            put(b, 32, h.antSel);
            put(b, 33, h.subcarrierOffset);
            dataLengthAt = 35;
        }
    } else if (version == 4) {
        put(b, 2, h.rawFormatRevision);
        put(b, 3, h.packetFormat);
        put(b, 4, h.cbw);
        put(b, 6, h.carrierFreq);
        put(b, 14, h.samplingRate);
        put(b, 22, h.subcarrierBandwidth);
        put(b, 26, h.numTones);
        put(b, 28, h.numTx);
        put(b, 29, h.numRx);
        put(b, 30, h.numESS);
        put(b, 31, h.numCSI);
        put(b, 33, h.antSel);
        put(b, 34, h.subcarrierOffset);
        dataLengthAt = 36;
    } else {
        // Versions 5 to 7 share this header. The eight-byte second frequency and its one-byte flag
        // push samplingRate from 14 to 23 and the data length from 36 to 45.
        put(b, 2, h.rawFormatRevision);
        put(b, 3, h.packetFormat);
        put(b, 4, h.cbw);
        put(b, 6, h.carrierFreq);
        put(b, 14, h.carrierFreq2);
        put(b, 22, h.carrierFreq2Valid);
        put(b, 23, h.samplingRate);
        put(b, 31, h.subcarrierBandwidth);
        put(b, 35, h.numTones);
        put(b, 37, h.numTx);
        put(b, 38, h.numRx);
        put(b, 39, h.numESS);
        put(b, 40, h.numCSI);
        put(b, 42, h.antSel);
        put(b, 43, h.subcarrierOffset);
        dataLengthAt = 45;
    }
    // This must be the last header field written, because data is inserted at the end of the
    // buffer: the length at 45 ends at 49, where the data starts. The length counts data alone, so
    // a reader finds the tail by skipping that many bytes.
    put(b, dataLengthAt, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// Exceptions from the parsing constructor pass through to the caller. Several tests hand in a
// temporary buffer and use the segment after it is gone, so the segment must not depend on these
// bytes later.
std::shared_ptr<CSISegment> readSegment(const Bytes& b)
{
    return std::make_shared<CSISegment>(b.data(), static_cast<uint32_t>(b.size()));
}

// A signal-matrix buffer of complex doubles ("BBv1", 32-bit sizes) or complex floats ("BBv2").
template <typename Real>
Bytes matrixBuffer(const std::vector<std::complex<Real>>& values, const std::vector<int64_t>& dims, char order, bool v1)
{
    // The number of dimensions takes one byte. The v1 flag sets the width of the sizes and is
    // independent of Real, so complex doubles can also be written with the "BBv2" layout, as
    // sdrData does for versions 2 and 4.
    Bytes b = {'B', 'B', 'v', static_cast<uint8_t>(v1 ? '1' : '2'), static_cast<uint8_t>(dims.size())};
    for (int64_t d : dims) {
        if (v1) append(b, static_cast<uint32_t>(d));
        else append(b, d);
    }
    b.push_back('C');
    b.push_back(sizeof(Real) == 8 ? 'D' : 'F');
    // Equals the number of bits in one Real, 64 or 32, and so has to agree with the letter before
    // it.
    b.push_back(sizeof(Real) == 8 ? 0x40 : 0x20);
    // Only labels the order. The values are written as given, so the caller must already have
    // arranged them to match.
    b.push_back(static_cast<uint8_t>(order));
    for (const auto& v : values) {
        append(b, v.real());
        append(b, v.imag());
    }
    return b;
}

// SDR CSI over 4 tones, two streams, one chain, `numCSI` measurements.
struct SDRSample {
    std::vector<int16_t> tones = {-2, -1, 1, 2};
    std::vector<std::complex<float>> values;
    std::vector<int64_t> dims;
    // The sizes multiply to 8 * numCSI, the number of values generated below; changing one means
    // changing the other.
    explicit SDRSample(uint16_t numCSI = 1) : dims{4, 2, 1, numCSI}
    {
        // Multiples of 0.5 and 1.25 this small are exact in float and double. The tests can
        // therefore compare with plain equality even after the values were widened for versions up
        // to 5.
        for (int i = 0; i < 8 * numCSI; ++i) values.emplace_back(0.5F * i, -1.25F * i);
    }
};

// Up to version 6 the subcarrier numbers stand in front of the matrix inside the data. In version
// 7 the data is the matrix alone, and the numbers follow in the tail with a two-byte count and the
// timing values. The tail is filled for version 7 only, and the caller has to pass it on to
// encodePayload.
Bytes sdrData(uint16_t version, const SDRSample& s, Bytes& tail, const std::vector<uint32_t>& timing)
{
    Bytes data;
    if (version <= 6) {
        for (int16_t k : s.tones) append(data, k);
        Bytes m;
        if (version <= 5) {
            std::vector<std::complex<double>> wide(s.values.begin(), s.values.end());
            // Odd versions get 32-bit sizes and even ones 64-bit sizes, so both matrix layouts are
            // exercised with doubles.
            m = matrixBuffer(wide, s.dims, 'C', version % 2 == 1);
        } else {
            m = matrixBuffer(s.values, s.dims, 'C', false);
        }
        data.insert(data.end(), m.begin(), m.end());
    } else {
        data = matrixBuffer(s.values, s.dims, 'C', false);
        for (int16_t k : s.tones) append(tail, k);
        append(tail, static_cast<uint16_t>(timing.size()));
        for (uint32_t t : timing) append(tail, t);
    }
    return data;
}

TEST(CSISegmentTest, NamesEndingInCSIAreRead)
{
    const SDRSample s;
    StoredHeader h;
    h.numTones = 4;
    h.numTx = 2;
    Bytes tail;
    const Bytes data = sdrData(7, s, tail, {640});
    const Bytes payload = encodePayload(7, h, data, tail);
    EXPECT_EQ(readSegment(segmentBytes("CSI", 7, payload))->segmentName, "CSI");
    EXPECT_EQ(readSegment(segmentBytes("LegacyCSI", 7, payload))->segmentName, "LegacyCSI");
    // The names cover one that is too short, one with CSI at the start but not at the end, one in
    // the wrong case and an empty one. The payload is valid, which leaves the name as the reason
    // for the refusal.
    for (const std::string bad : {"CS", "CSIx", "csi", ""}) {
        try {
            readSegment(segmentBytes(bad, 7, payload));
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "CSISegment cannot parse the segment named " + bad + ".");
        }
    }
    // 0 and 8 lie just outside the accepted range. 300 does not fit in one byte, so a version cut
    // to its low byte would appear in the message as v44.
    for (uint16_t version : {0, 8, 300}) {
        try {
            readSegment(segmentBytes("CSI", version, payload));
            ADD_FAILURE() << version;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "CSISegment cannot parse the segment with version v" + std::to_string(version) + ".");
        }
    }
}

// Runs the three SDR device types through the seven versions, checking first the decoded fields,
// then the unchanged bytes, then a rewrite in version 7.
TEST(CSISegmentTest, SDRCSIOfEveryVersionAndSDRType)
{
    for (DT type : {DT::USRP, DT::SoapySDR, DT::VirtualSDR}) {
        for (uint16_t version = 1; version <= 7; ++version) {
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(type)) + " v" + std::to_string(version));
            // Versions 1 and 2 do not store numCSI, so their matrix must hold a single
            // measurement.
            const uint16_t numCSI = version >= 3 ? 3 : 1;
            const SDRSample s(numCSI);
            StoredHeader h;
            h.deviceType = type;
            h.rawFormatRevision = 9;
            h.numTones = 4;
            h.numTx = 2;
            h.numCSI = numCSI;
            h.antSel = 0x12;
            // A negative number shows that the two bytes are read as signed; read as unsigned they
            // would give 65529.
            h.subcarrierOffset = -7;
            Bytes tail;
            const Bytes data = sdrData(version, s, tail, {640, 720});
            const Bytes bytes = segmentBytes("CSI", version, encodePayload(version, h, data, tail));
            const auto segment = readSegment(bytes);
            const CSI& csi = *segment->getCSI();
            EXPECT_EQ(csi.deviceType, type);
            EXPECT_EQ(csi.CSIArray.values, s.values);
            EXPECT_EQ(csi.CSIArray.dimensions, s.dims);
            EXPECT_EQ(csi.CSIArray.majority, SignalMatrixStorageMajority::ColumnMajor);
            EXPECT_EQ(csi.subcarrierIndices, s.tones);
            EXPECT_EQ(csi.numTones, 4);
            EXPECT_EQ(csi.numTx, 2);
            EXPECT_EQ(csi.numCSI, numCSI);
            EXPECT_EQ(csi.carrierFreq, h.carrierFreq);
            EXPECT_EQ(csi.samplingRate, h.samplingRate);
            EXPECT_EQ(csi.subcarrierBandwidth, h.subcarrierBandwidth);
            // Stored values are kept where the version holds them.
            EXPECT_EQ(csi.antSel, 0x12);
            EXPECT_EQ(csi.subcarrierOffset, version >= 2 ? -7 : 0);
            // Versions 3 and 4 have no second frequency, and the reader is expected to repeat the
            // first one, 2412000000, with the valid flag at 0. Versions 1 and 2 leave it at 0.
            EXPECT_EQ(csi.carrierFreq2, version >= 5 ? h.carrierFreq2 : version >= 3 ? h.carrierFreq : 0);
            EXPECT_EQ(csi.carrierFreq2Valid, version >= 5 ? 1 : 0);
            EXPECT_EQ(csi.rawFormatRevision, version >= 4 ? 9 : 0);
            if (version == 7) {
                EXPECT_EQ(csi.timingOffsets, (std::vector<uint32_t>{640, 720}));
                EXPECT_TRUE(csi.rawCSIData.empty());
            } else {
                EXPECT_TRUE(csi.timingOffsets.empty());
                // The raw bytes are the whole data part, including the subcarrier numbers in front
                // of the matrix.
                EXPECT_EQ(csi.rawCSIData, data);
            }
            // Written back unchanged, in the version it was read.
            EXPECT_EQ(segment->segmentVersion, version);
            EXPECT_EQ(segment->getSyncedRawBuffer(), bytes);

            // Re-serialised in the current version, it reads back equal.
            segment->setCSI(segment->getCSI());
            EXPECT_EQ(segment->segmentVersion, 7);
            // rawCSIData is left out of the comparisons below because an SDR segment read from
            // version 7 has none, while versions 1 to 6 fill it.
            const auto again = readSegment(segment->getSyncedRawBuffer());
            const CSI& back = *again->getCSI();
            EXPECT_EQ(back.deviceType, type);
            EXPECT_EQ(back.CSIArray, csi.CSIArray);
            EXPECT_EQ(back.subcarrierIndices, csi.subcarrierIndices);
            EXPECT_EQ(back.timingOffsets, csi.timingOffsets);
            EXPECT_EQ(back.numCSI, csi.numCSI);
            EXPECT_EQ(back.antSel, csi.antSel);
            EXPECT_EQ(back.subcarrierOffset, csi.subcarrierOffset);
            EXPECT_EQ(back.carrierFreq2, csi.carrierFreq2);
            EXPECT_EQ(back.carrierFreq2Valid, csi.carrierFreq2Valid);
        }
    }
}

TEST(CSISegmentTest, SDRCSIBuiltInMemoryReadsBackEqual)
{
    auto csi = std::make_shared<CSI>();
    csi->deviceType = DT::VirtualSDR;
    csi->packetFormat = PF::PacketFormat_VHT;
    csi->cbw = CBW::CBW_40;
    csi->carrierFreq = 5200000000ULL;
    csi->samplingRate = 40000000ULL;
    csi->subcarrierBandwidth = 312500;
    csi->numTones = 3;
    csi->numTx = 1;
    csi->numRx = 2;
    // More than 255 measurements, so the count survives only if it is written and read with more
    // than one byte.
    csi->numCSI = 300;
    csi->subcarrierIndices = {-58, 0, 58};
    csi->timingOffsets = {1280};
    std::vector<std::complex<float>> values;
    for (int i = 0; i < 3 * 2 * 300; ++i) values.emplace_back(static_cast<float>(i), static_cast<float>(-i) / 8);
    csi->CSIArray = SignalMatrix<std::complex<float>>(values, std::vector<int64_t>{3, 1, 2, 300},
                                                      SignalMatrixStorageMajority::ColumnMajor);
    const CSISegment segment(csi);
    const auto back = readSegment(segment.getSyncedRawBuffer())->getCSI();
    EXPECT_EQ(back->CSIArray, csi->CSIArray);
    EXPECT_EQ(back->subcarrierIndices, csi->subcarrierIndices);
    EXPECT_EQ(back->timingOffsets, csi->timingOffsets);
    EXPECT_EQ(back->numCSI, 300);
    // The first argument is a subcarrier number, not a position: 58 is the third entry, index 2.
    // In column-major order the element is 2 + 3 * (1 + 2 * 299) = 1799, the last of the 1800
    // values, and the generator gave it exactly that real part.
    EXPECT_EQ(back->getCSI(58, 0, 1, 299), std::complex<double>(1799, -1799.0 / 8));
}

TEST(CSISegmentTest, RowMajorMatrixIsReadColumnMajor)
{
    const std::vector<int16_t> tones = {-1, 1};
    // Row-major [2, 1, 3, 1]: (tone, chain) values t*10 + r.
    std::vector<std::complex<float>> rowMajor;
    // The tone loop is the outer one, so the last varying index moves fastest as row-major order
    // demands: 0, 1, 2, 10, 11, 12.
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < 3; ++r) rowMajor.emplace_back(static_cast<float>(t * 10 + r), 0.0F);
    Bytes data;
    for (int16_t k : tones) append(data, k);
    const Bytes m = matrixBuffer(rowMajor, {2, 1, 3, 1}, 'R', false);
    data.insert(data.end(), m.begin(), m.end());
    StoredHeader h;
    h.numTones = 2;
    h.numRx = 3;
    const auto csi = readSegment(segmentBytes("CSI", 6, encodePayload(6, h, data)))->getCSI();
    // After the conversion the tone index moves fastest, so the expected order is 0, 10, 1, 11, 2,
    // 12. The value 10, for example, moves from position 3 to position 1 + 2 * 0 = 1.
    ASSERT_EQ(csi->CSIArray.majority, SignalMatrixStorageMajority::ColumnMajor);
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(csi->CSIArray.values[t + 2 * r], std::complex<float>(static_cast<float>(t * 10 + r), 0.0F));
}

// Raw NIC data for one stream and one chain at 20 MHz HT.
Bytes nicRaw(DT type)
{
    Bytes raw;
    const std::size_t length = type == DT::IWL5300 ? 72 : type == DT::QCA9300 ? 140 : 224;
    // The product wraps at 256. Because 29 is odd, and the longest buffer has 224 bytes, no byte
    // value occurs twice, so a read from a shifted position gives different data.
    for (std::size_t i = 0; i < length; ++i) raw.push_back(static_cast<uint8_t>(i * 29 + 3));
    return raw;
}

// Gives the reference result by calling the CSI decoders without a segment. The stream, chain and
// tone counts repeat what the test stores in the header, so both must change together. The
// revision matters only in the default branch, which serves both IWLMVM types.
std::shared_ptr<CSI> decodeDirectly(DT type, const Bytes& raw, int16_t offset, uint8_t revision)
{
    const auto n = static_cast<uint32_t>(raw.size());
    switch (type) {
    case DT::IWL5300: return CSI::fromIWL5300(raw.data(), n, 1, 1, 30, CBW::CBW_20, offset, 5);
    case DT::QCA9300: return CSI::fromQCA9300(raw.data(), n, 1, 1, 56, CBW::CBW_20, offset);
    default: return CSI::fromIWLMVM(raw.data(), n, revision, 1, 1, 56, PF::PacketFormat_HT, CBW::CBW_20, offset, true, 0);
    }
}

TEST(CSISegmentTest, NICCSIOfEveryVersionAndNICType)
{
    for (DT type : {DT::IWL5300, DT::QCA9300, DT::IWLMVM_AX200, DT::IWLMVM_AX210}) {
        for (uint16_t version = 1; version <= 7; ++version) {
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(type)) + " v" + std::to_string(version));
            const bool mvm = type == DT::IWLMVM_AX200 || type == DT::IWLMVM_AX210;
            const Bytes raw = nicRaw(type);
            StoredHeader h;
            h.deviceType = type;
            h.rawFormatRevision = 60;
            h.numTones = type == DT::IWL5300 ? 30 : 56;
            h.antSel = 5;
            h.subcarrierOffset = 2;
            const Bytes bytes = segmentBytes("CSI", version, encodePayload(version, h, raw));
            // The first two versions cannot hold data of the IWLMVM types, so a refusal naming the
            // version's parser is the expected result and the remaining checks are skipped.
            if (mvm && version <= 2) {
                try {
                    readSegment(bytes);
                    ADD_FAILURE() << "decoded";
                } catch (const std::runtime_error& e) {
                    EXPECT_EQ(std::string(e.what()),
                              "CSISegment cannot decode the given buffer by v" + std::to_string(version) + "Parser.");
                }
                continue;
            }
            const auto segment = readSegment(bytes);
            const CSI& csi = *segment->getCSI();
            const int16_t offset = version >= 2 ? 2 : 0;
            // Version 3 stores no revision, and the reader is expected to assume 68 instead of the
            // 60 in the header struct. For versions 1 and 2 the value has no effect, as the types
            // that get this far there are decoded without it.
            const uint8_t revision = version == 3 ? 68 : 60;
            const auto expected = decodeDirectly(type, raw, offset, revision);
            EXPECT_EQ(csi.deviceType, type);
            EXPECT_EQ(csi.CSIArray, expected->CSIArray);
            EXPECT_EQ(csi.subcarrierIndices, expected->subcarrierIndices);
            EXPECT_EQ(csi.rawCSIData, raw);
            EXPECT_EQ(csi.subcarrierOffset, offset);
            EXPECT_EQ(csi.antSel, 5);
            EXPECT_EQ(csi.carrierFreq, h.carrierFreq);
            EXPECT_EQ(csi.samplingRate, h.samplingRate);
            EXPECT_EQ(csi.subcarrierBandwidth, h.subcarrierBandwidth);
            if (mvm) {
                EXPECT_EQ(csi.rawFormatRevision, revision);
            }
            EXPECT_EQ(csi.carrierFreq2, version >= 5 ? h.carrierFreq2 : version >= 3 ? h.carrierFreq : 0);
            EXPECT_EQ(csi.carrierFreq2Valid, version >= 5 ? 1 : 0);
            EXPECT_EQ(segment->getSyncedRawBuffer(), bytes);

            // Unlike SDR data, the raw bytes are kept in version 7 as well, and decoding them
            // again must give the same matrix and subcarrier numbers.
            segment->setCSI(segment->getCSI());
            const auto back = readSegment(segment->getSyncedRawBuffer())->getCSI();
            EXPECT_EQ(back->CSIArray, csi.CSIArray);
            EXPECT_EQ(back->subcarrierIndices, csi.subcarrierIndices);
            EXPECT_EQ(back->numTones, csi.numTones);
            EXPECT_EQ(back->rawCSIData, raw);
            EXPECT_EQ(back->antSel, csi.antSel);
            EXPECT_EQ(back->carrierFreq2, csi.carrierFreq2);
            EXPECT_EQ(back->carrierFreq2Valid, csi.carrierFreq2Valid);
        }
    }
}

TEST(CSISegmentTest, UnknownDeviceTypesAreNotDecoded)
{
    // Covers two named types and a number outside the names used here; the three end in the same
    // error as data that cannot be decoded.
    for (DT type : {DT::MAC80211Compatible, DT::Unknown, static_cast<DT>(0x7777)}) {
        StoredHeader h;
        h.deviceType = type;
        try {
            readSegment(segmentBytes("CSI", 5, encodePayload(5, h, Bytes(10, 0))));
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "CSISegment cannot decode the given buffer by v5Parser.");
        }
    }
}

TEST(CSISegmentTest, PayloadsShorterThanTheyClaimAreRefused)
{
    const SDRSample s;
    StoredHeader h;
    h.numTones = 4;
    h.numTx = 2;
    for (uint16_t version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        Bytes tail;
        const Bytes data = sdrData(version, s, tail, {640});
        const Bytes full = encodePayload(version, h, data, tail);
        // Proves that the complete payload is readable, so that the failures below come from the
        // cut.
        ASSERT_NO_THROW(readSegment(segmentBytes("CSI", version, full)));
        // Tries each shorter length, from the empty payload to one byte missing. The cuts thus
        // fall in the header, the data and, for version 7, the tail, where even a timing value
        // without its last byte must be refused.
        for (std::size_t cut = 0; cut < full.size(); ++cut) {
            const Bytes truncated(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_THROW(readSegment(segmentBytes("CSI", version, truncated)), std::runtime_error) << cut;
        }
    }
    // More subcarrier numbers than the data part holds.
    StoredHeader many = h;
    // 40000 two-byte numbers need 80000 bytes, while the data part here has 113: 8 for the tones
    // and 105 for the matrix.
    many.numTones = 40000;
    Bytes tail;
    const Bytes data = sdrData(6, s, tail, {});
    EXPECT_THROW(readSegment(segmentBytes("CSI", 6, encodePayload(6, many, data))), std::runtime_error);
    // A data length beyond the payload.
    Bytes bad = encodePayload(7, h, Bytes(8, 0));
    // Overwrites the length field at its place in the version 7 header. Adding the data start, 49,
    // to this length in 32 bits would wrap to 33, which lies inside the 57-byte payload, so a
    // check made on such a sum would miss the error.
    put(bad, 45, uint32_t{0xFFFFFFF0});
    EXPECT_THROW(readSegment(segmentBytes("CSI", 7, bad)), std::runtime_error);
}

TEST(CSISegmentTest, Text)
{
    auto csi = std::make_shared<CSI>();
    csi->deviceType = DT::USRP;
    csi->packetFormat = PF::PacketFormat_HT;
    csi->cbw = CBW::CBW_20;
    csi->carrierFreq = 900000000ULL;
    csi->samplingRate = 20000000ULL;
    csi->subcarrierBandwidth = 312500;
    csi->numTones = 56;
    csi->numTx = 1;
    csi->numRx = 1;
    csi->numCSI = 1;
    csi->CSIArray.majority = SignalMatrixStorageMajority::ColumnMajor;
    const CSISegment segment(csi);
    EXPECT_EQ(segment.toString(),
              "CSI:[device=USRP(SDR), format=HT, CBW=20, cf=900.000000 MHz, sf=20.000000 MHz, "
              "subcarrierBW=312.500000 kHz, dim(nTones,nSTS,nESS,nRx,nCSI)=(56,1,0,1,1), raw=0B]");
    // The segment holds the same CSI object, so the change shows in its text without a call to
    // setCSI. The second frequency is printed once the flag is set.
    csi->carrierFreq2Valid = 1;
    csi->carrierFreq2 = 905500000ULL;
    EXPECT_NE(segment.toString().find("cf=900.000000 MHz, cf2=905.500000 MHz, sf="), std::string::npos);
    EXPECT_EQ(CSISegment().toString(), "CSI:[no CSI]");
}

// Changing the shared CSI does not touch the bytes already serialised; a caller has to call setCSI
// again, even with the same pointer, to bring segmentPayload up to date.
TEST(CSISegmentTest, HeldCSIIsSharedAndOnlySetCSISerialises)
{
    auto csi = std::make_shared<CSI>();
    csi->deviceType = DT::IWL5300;
    csi->rawCSIData = {1, 2, 3};
    CSISegment segment(csi);
    // Copied before the CSI changes, so it records the payload made from three raw bytes.
    const Bytes before = segment.segmentPayload;
    csi->rawCSIData.push_back(4);
    EXPECT_EQ(segment.getCSI().get(), csi.get());
    EXPECT_EQ(segment.segmentPayload, before);
    segment.setCSI(csi);
    EXPECT_EQ(segment.segmentPayload, csi->toBuffer());
    EXPECT_THROW(segment.setCSI(nullptr), std::invalid_argument);
}

}  // namespace
