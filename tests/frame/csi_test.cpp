/*
 * Exercises the CSI record in two ways: looking up one complex sample by tone, stream, chain and
 * measurement, and serialising the record to bytes. A lookup needs tone 0 in subcarrierIndices,
 * checks the coordinates against the counts in the record and then addresses CSIArray by its own
 * dimensions and storage order, so counts, list and array have to agree. Serialisation writes 45
 * bytes of fixed fields, a 4-byte body length and a body that depends on the device type: either a
 * matrix followed by the tone list and timing data, or the raw bytes as they were received.
 */
#include "frame/csi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace {

using Matrix = SignalMatrix<std::complex<float>>;

// Copies the bytes out instead of casting the pointer, because the payload is packed and fields
// sit at unaligned offsets such as 23 or 31. The value comes out in the host's byte order. The
// offset is not checked, so a test must assert the buffer size first.
template <typename T>
T readAt(const std::vector<uint8_t>& b, std::size_t offset)
{
    T v;
    std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

// One stream, one chain, one measurement over the tones -2 ... 2.
std::shared_ptr<CSI> fiveToneCSI(std::vector<std::complex<float>> values)
{
    auto csi = std::make_shared<CSI>();
    csi->deviceType = ZuvevuriruDeviceType::USRP;
    csi->numTones = 5;
    csi->numTx = 1;
    csi->numRx = 1;
    csi->numCSI = 1;
    csi->subcarrierIndices = {-2, -1, 0, 1, 2};
    // The dimensions are tone, stream, chain, measurement. With column-major storage the tone
    // varies fastest, so the values are listed in the order of subcarrierIndices.
    csi->CSIArray = Matrix(std::move(values), std::vector<int64_t>{5, 1, 1, 1}, SignalMatrixStorageMajority::ColumnMajor);
    return csi;
}

// The stream limit is numTx + numESS, here 2, so stream 1 is answered and stream 2 is not. A
// coordinate outside the declared counts gives an empty optional, not an exception.
TEST(CSITest, LookupAnswersOnlyInsideTheCSI)
{
    auto csi = fiveToneCSI({{1, 1}, {2, 0}, {0, 0}, {3, 4}, {-1, 0}});
    csi->numTx = 1;
    csi->numESS = 1;  // the second stream column is an extension stream
    csi->CSIArray = Matrix(std::vector<std::complex<float>>{{1, 1}, {2, 0}, {0, 0}, {3, 4}, {-1, 0},
                                                            {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}},
                           std::vector<int64_t>{5, 2, 1, 1}, SignalMatrixStorageMajority::ColumnMajor);
    struct Case {
        int16_t k;
        uint8_t sts, rx;
        uint16_t meas;
        std::optional<std::complex<double>> expected;
    };
    // Tone 1 is at position 3 of the list, so stream 0 reads element 3, (3, 4); tone -1 of stream
    // 1 reads element 5 + 1, (6, 6). Tone 3 would be position 5, which in the flat array is the
    // first sample of stream 1, so the tone has to be checked by itself and not through the flat
    // index.
    const std::vector<Case> cases = {
        {1, 0, 0, 0, std::complex<double>(3, 4)},
        {-1, 1, 0, 0, std::complex<double>(6, 6)},
        {2, 1, 0, 0, std::complex<double>(9, 9)},
        {3, 0, 0, 0, std::nullopt},   // not a listed subcarrier
        {5, 1, 0, 0, std::nullopt},
        {0, 2, 0, 0, std::nullopt},   // one past the last stream
        {0, 0, 1, 0, std::nullopt},   // one past the last chain
        {0, 0, 0, 1, std::nullopt},   // one past the last measurement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(csi->getCSI(c.k, c.sts, c.rx, c.meas), c.expected);
    }
    EXPECT_DOUBLE_EQ(*csi->getMagnitude(1, 0, 0, 0), 5.0);
    // A zero sample has a defined phase of 0, and a negative real sample with a zero imaginary
    // part gives +pi. The two calls that end the test show that magnitude and phase pass on the
    // empty result of the lookup.
    EXPECT_DOUBLE_EQ(*csi->getPhase(0, 0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(*csi->getPhase(-2, 0, 0, 0), std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(*csi->getPhase(2, 0, 0, 0), std::numbers::pi);
    EXPECT_FALSE(csi->getMagnitude(3, 0, 0, 0));
    EXPECT_FALSE(csi->getPhase(0, 2, 0, 0));
}

// Even tones that are in the list get no answer when 0 is missing from it. The list keeps five
// entries, so its length still matches the array and the missing 0 is what causes the empty
// results.
TEST(CSITest, ToneListWithoutDCAnswersNothing)
{
    auto csi = fiveToneCSI({{1, 1}, {2, 0}, {0, 0}, {3, 4}, {-1, 0}});
    csi->subcarrierIndices = {-2, -1, 1, 2, 3};
    EXPECT_FALSE(csi->get0thSubcarrierIndex());
    for (int16_t k : {-2, -1, 1, 2, 3}) {
        EXPECT_FALSE(csi->getCSI(k, 0, 0, 0));
        EXPECT_FALSE(csi->getMagnitude(k, 0, 0, 0));
        EXPECT_FALSE(csi->getPhase(k, 0, 0, 0));
    }
    csi->subcarrierIndices = {-2, -1, 0, 1, 2};
    // The result is the position of tone 0 in the list, not a tone number: two entries, -2 and -1,
    // come before it.
    EXPECT_EQ(csi->get0thSubcarrierIndex(), int16_t{2});
    csi->subcarrierIndices = {-1, 1};
    EXPECT_FALSE(csi->get0thSubcarrierIndex());
}

// Separates two kinds of failure: coordinates outside the declared counts give an empty optional,
// while coordinates that the counts allow but the array does not hold throw std::out_of_range.
TEST(CSITest, ArraySmallerThanTheDeclaredShapeIsReportedNotRead)
{
    auto csi = fiveToneCSI({{1, 1}, {2, 0}, {0, 0}, {3, 4}, {-1, 0}});
    csi->numRx = 2;  // the array holds one chain only
    EXPECT_THROW(csi->getCSI(0, 0, 1, 0), std::out_of_range);
    csi->numRx = 1;
    // Tone 3 is now listed at position 5, but the array's first dimension is 5 and ends at
    // position 4.
    csi->subcarrierIndices = {-2, -1, 0, 1, 2, 3};  // one tone more than the array
    EXPECT_THROW(csi->getCSI(3, 0, 0, 0), std::out_of_range);
    // With a single dimension left, there is no stream dimension to address, although numTx = 2
    // admits stream 1.
    csi->CSIArray.dimensions = {5};
    csi->numTx = 2;
    EXPECT_THROW(csi->getCSI(0, 1, 0, 0), std::out_of_range);
}

TEST(CSITest, RowMajorArrayIsAddressedByCoordinates)
{
    auto csi = fiveToneCSI({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    csi->numTx = 2;
    // Row-major [5, 2, 1, 1]: the stream varies fastest.
    csi->CSIArray = Matrix(std::vector<std::complex<float>>{{0, 0}, {10, 0}, {1, 0}, {11, 0}, {2, 0}, {12, 0},
                                                            {3, 0}, {13, 0}, {4, 0}, {14, 0}},
                           std::vector<int64_t>{5, 2, 1, 1}, SignalMatrixStorageMajority::RowMajor);
    // Tone 1 is position 3, so the row-major index is 3 * 2 + 1 = 7, which holds 13. Read as
    // column-major it would be 3 + 5 = 8, which holds 4.
    EXPECT_EQ(csi->getCSI(1, 1, 0, 0), std::complex<double>(13, 0));
    EXPECT_EQ(csi->getCSI(-2, 0, 0, 0), std::complex<double>(0, 0));
}

// Pins the byte offsets of the serialised form. The fields are packed without padding, so changing
// the width of one field moves everything behind it and breaks readers of stored payloads.
TEST(CSITest, SDRPayloadLayout)
{
    CSI csi;
    csi.deviceType = ZuvevuriruDeviceType::USRP;
    csi.rawFormatRevision = 0x11;
    csi.packetFormat = PacketFormatEnum::PacketFormat_VHT;
    csi.cbw = ChannelBandwidthEnum::CBW_80;
    csi.carrierFreq = 5180000000ULL;
    csi.carrierFreq2 = 5775000000ULL;
    csi.carrierFreq2Valid = 0;
    csi.samplingRate = 80000000ULL;
    csi.subcarrierBandwidth = 312500;
    csi.numTones = 2;
    csi.numTx = 1;
    csi.numRx = 1;
    csi.numESS = 0;
    csi.numCSI = 1;
    csi.antSel = 0x24;
    csi.subcarrierOffset = -3;
    csi.subcarrierIndices = {-1, 1};
    csi.timingOffsets = {2560};
    csi.CSIArray = Matrix(std::vector<std::complex<float>>{{1.5F, -2.0F}, {0.25F, 8.0F}}, std::vector<int64_t>{2, 1, 1, 1},
                          SignalMatrixStorageMajority::ColumnMajor);

    const auto b = csi.toBuffer();
    // 45 bytes of fields, a 4-byte length, 57 bytes of matrix, two 2-byte subcarrier numbers, a
    // 2-byte field and one 4-byte timing offset: 45 + 4 + 57 + 4 + 2 + 4 = 116.
    ASSERT_EQ(b.size(), 116U);
    EXPECT_EQ(readAt<uint16_t>(b, 0), 0x1234);
    EXPECT_EQ(b[2], 0x11);
    EXPECT_EQ(static_cast<int8_t>(b[3]), 2);
    EXPECT_EQ(readAt<uint16_t>(b, 4), 80);
    EXPECT_EQ(readAt<uint64_t>(b, 6), 5180000000ULL);
    EXPECT_EQ(readAt<uint64_t>(b, 14), 5775000000ULL);  // written although not valid
    EXPECT_EQ(b[22], 0);
    EXPECT_EQ(readAt<uint64_t>(b, 23), 80000000ULL);
    EXPECT_EQ(readAt<uint32_t>(b, 31), 312500U);
    EXPECT_EQ(readAt<uint16_t>(b, 35), 2);
    EXPECT_EQ(b[37], 1);
    EXPECT_EQ(b[38], 1);
    EXPECT_EQ(b[39], 0);
    EXPECT_EQ(readAt<uint16_t>(b, 40), 1);
    EXPECT_EQ(b[42], 0x24);
    EXPECT_EQ(readAt<int16_t>(b, 43), -3);
    // This length covers the matrix alone, not the tone list and timing data behind it: 9 bytes of
    // matrix prefix, four 8-byte dimensions and two 8-byte samples make 9 + 32 + 16 = 57.
    EXPECT_EQ(readAt<uint32_t>(b, 45), 57U);
    EXPECT_EQ(0, std::memcmp(b.data() + 49, "BBv2", 4));
    EXPECT_EQ(readAt<float>(b, 49 + 9 + 32), 1.5F);
    // 12 bytes past the first sample is the imaginary part of the second one: 8 bytes for a whole
    // sample and 4 for the real part.
    EXPECT_EQ(readAt<float>(b, 49 + 9 + 32 + 12), 8.0F);
    EXPECT_EQ(readAt<int16_t>(b, 106), -1);
    EXPECT_EQ(readAt<int16_t>(b, 108), 1);
    EXPECT_EQ(readAt<uint16_t>(b, 110), 1);
    EXPECT_EQ(readAt<uint32_t>(b, 112), 2560U);
}

TEST(CSITest, SDRPayloadCountsTheSubcarrierNumbersItWrites)
{
    // The reader takes the tone count as the number of subcarrier numbers
    // that follow the matrix, so the writer stores the list's length.
    auto csi = fiveToneCSI({{1, 1}, {2, 0}, {0, 0}, {3, 4}, {-1, 0}});
    csi->numTones = 9;
    const auto b = csi->toBuffer();
    EXPECT_EQ(readAt<uint16_t>(b, 35), 5);
    // The 9 + 8 * (4 + 5) term is the matrix: prefix, then four dimensions and five samples of 8
    // bytes. The final 2 bytes are written even though no timing offset follows them.
    EXPECT_EQ(b.size(), 45U + 4 + (9 + 8 * (4 + 5)) + 2 * 5 + 2);
}

// For these devices the body is the raw buffer alone, without matrix, tone list or timing data: 49
// + 372 = 421 bytes.
TEST(CSITest, NICPayloadCarriesTheRawBytes)
{
    CSI csi;
    csi.deviceType = ZuvevuriruDeviceType::IWL5300;
    csi.numTones = 30;
    csi.rawCSIData.resize(372);
    for (std::size_t i = 0; i < csi.rawCSIData.size(); ++i) csi.rawCSIData[i] = static_cast<uint8_t>(i * 7);
    const auto b = csi.toBuffer();
    ASSERT_EQ(b.size(), 421U);
    EXPECT_EQ(readAt<uint16_t>(b, 0), 0x5300);
    EXPECT_EQ(readAt<uint16_t>(b, 35), 30);
    EXPECT_EQ(readAt<uint32_t>(b, 45), 372U);
    EXPECT_TRUE(std::equal(csi.rawCSIData.begin(), csi.rawCSIData.end(), b.begin() + 49));

    // Intel MVM CSI keeps fewer tones than its raw bytes hold (pilots
    // dropped); the stored header describes the raw bytes.
    CSI mvm;
    mvm.deviceType = ZuvevuriruDeviceType::IWLMVM_AX210;
    mvm.numTx = 2;
    mvm.numRx = 1;
    mvm.numTones = 52;
    // At 4 bytes per sample and 2 * 1 stream-chain pairs, 448 bytes hold 56 tones, and that is the
    // count stored instead of numTones = 52.
    mvm.rawCSIData.resize(4 * 2 * 56);
    EXPECT_EQ(readAt<uint16_t>(mvm.toBuffer(), 35), 56);
}

// The matrix writer refuses an undefined storage order, and CSI::toBuffer lets that exception
// through unchanged instead of returning a partial payload.
TEST(CSITest, SDRPayloadNeedsAStorageOrder)
{
    auto csi = fiveToneCSI({{1, 1}, {2, 0}, {0, 0}, {3, 4}, {-1, 0}});
    csi->CSIArray.majority = SignalMatrixStorageMajority::Undefined;
    try {
        csi->toBuffer();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SignalMatrix::toBuffer failed due to unsupported storage majority.");
    }
}

}  // namespace
