#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "baseband/api/receive_call.h"

namespace {

float floatAt(const std::array<std::uint8_t, 77>& s, std::size_t at)
{
    float v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

RxDecodingParameters options()
{
    RxDecodingParameters p;
    p.cbw = 40;
    p.rxDecoderId = 3;
    return p;
}

// A decoded one-user record: MCS 4 on 2 streams, two MPDUs (the second
// failed), one 2 x 2 x 1 CSI block, four receive levels.
RxDecodingResults decodedRecord()
{
    RxDecodingResults r;
    r.decodingFinished = 1;
    r.packetFormat = 1;
    r.numUsers = 1;
    r.guardIntervalNs = 400;
    r.packetStartHardwareTime = 2.5;
    r.mcs.set_size(1, 1);
    r.mcs[0] = 4;
    r.numSTS.set_size(1, 1);
    r.numSTS[0] = 2;
    r.numESS = 1;
    r.scramblerInitialState.set_size(1, 1);
    r.scramblerInitialState[0] = 93;
    r.evm.set_size(1, 1);
    r.evm[0] = -30;
    r.evmDetails.set_size(1, 1);
    r.evmDetails[0].f1.set_size(1, 3);
    for (int k = 0; k < 3; ++k) r.evmDetails[0].f1[k] = -30.0F - k;
    r.streamDetails.set_size(1, 1);
    r.streamDetails[0].f1.set_size(2, 2);
    for (int k = 0; k < 4; ++k) r.streamDetails[0].f1[k] = static_cast<float>(k);
    r.mpdus.set_size(1, 1);
    r.mpdus[0].f1.set_size(1, 2);
    r.mpdus[0].f1[0].f1.set_size(2);
    r.mpdus[0].f1[0].f1[0] = 1;
    r.mpdus[0].f1[0].f1[1] = 2;
    r.mpdus[0].f1[1].f1.set_size(1);
    r.mpdus[0].f1[1].f1[0] = 3;
    r.mpduFailed.set_size(1, 1);
    r.mpduFailed[0].f1.set_size(2);
    r.mpduFailed[0].f1[0] = 0;
    r.mpduFailed[0].f1[1] = 1;
    r.numMPDUs.set_size(1, 1);
    r.numMPDUs[0] = 2;
    r.csi.set_size(1, 1);
    r.csi[0].f1.set_size(1, 1);
    r.csi[0].f1[0].f1.set_size(2, 2, 1);
    for (int k = 0; k < 4; ++k) r.csi[0].f1[0].f1[k] = {32768.0F * k, -16384.0F};
    r.numCSIBlocks.set_size(1, 1);
    r.numCSIBlocks[0] = 1;
    r.csiSubcarrierIndices.set_size(1, 1);
    r.csiSubcarrierIndices[0].f1.set_size(1, 2);
    r.csiSubcarrierIndices[0].f1[0] = -1;
    r.csiSubcarrierIndices[0].f1[1] = 1;
    r.rssPerAntenna.set_size(1, 4);
    for (int k = 0; k < 4; ++k) r.rssPerAntenna[k] = -40.0F - 2.0F * k;
    r.noiseFloor = -90;
    return r;
}

TEST(ReceiveResultPackaging, NothingDecodedGivesEmptyVectorsAndAZeroSummary)
{
    RxDecodingResults r;
    const auto p = packageRawDecodingResult(options(), r);
    EXPECT_FALSE(p->decodingFinished);
    EXPECT_EQ(p->numUsers, 0);
    EXPECT_EQ(p->cbw, 40);
    EXPECT_EQ(p->rxDecoderId, 3);
    EXPECT_TRUE(p->mpdus.empty());
    EXPECT_TRUE(p->csi.empty());
    EXPECT_EQ(p->rxSummary, (std::array<std::uint8_t, 77>{}));
    std::ostringstream line;
    line << BasebandRxDecodingResult(false);
    EXPECT_EQ(line.str(),
              "[decodingFinished=0 packetFormat=-1 hasSignalsRemain=0 expectedInputIndex=0 "
              "packetStartHardwareIndex=0 rxDecoderId=0]");
}

TEST(ReceiveResultPackaging, DecodedRecordIsCopiedScaledAndSummarised)
{
    const auto p = packageRawDecodingResult(options(), decodedRecord());
    const BasebandRxDecodingResult& r = *p;
    EXPECT_TRUE(r.decodingFinished);
    EXPECT_EQ(r.numUsers, 1);
    EXPECT_EQ(r.mcs, std::vector<std::uint8_t>{4});
    EXPECT_EQ(r.numSTS, std::vector<std::uint8_t>{2});
    EXPECT_EQ(r.scramblerInitialState, std::vector<std::int16_t>{93});
    ASSERT_EQ(r.mpdus.size(), 1u);
    EXPECT_EQ(r.mpdus[0], (std::vector<std::vector<std::uint8_t>>{{1, 2}, {3}}));
    EXPECT_EQ(r.mpduFailed[0], (std::vector<bool>{false, true}));
    EXPECT_EQ(r.csiDims[0], (std::array<std::uint16_t, 4>{2, 2, 1, 1}));
    ASSERT_EQ(r.csi[0].size(), 4u);
    EXPECT_EQ(r.csi[0][3], std::complex<float>(3.0F, -0.5F));  // scaled by 2^-15
    EXPECT_EQ(r.csiSubcarrierIndices[0], (std::vector<std::int16_t>{-1, 1}));
    EXPECT_EQ(r.evmDetails[0], (std::vector<float>{-30, -31, -32}));
    ASSERT_EQ(r.streamDetails[0].size(), 2u);
    EXPECT_EQ(r.streamDetails[0][1], (std::vector<float>{2, 3}));

    const auto& s = r.rxSummary;
    EXPECT_EQ(s[0] | s[1] << 8, 0x1234);
    std::uint64_t stamp = 0;
    std::memcpy(&stamp, s.data() + 2, 8);
    EXPECT_EQ(stamp, 2500000u);
    EXPECT_EQ(s[24] | s[25] << 8, 40);  // channel bandwidth
    EXPECT_EQ(s[26], 1);                // format
    EXPECT_EQ(s[27] | s[28] << 8, 40);  // packet bandwidth
    EXPECT_EQ(s[29] | s[30] << 8, 400);
    EXPECT_EQ(s[31], 4);  // MCS
    EXPECT_EQ(s[32], 2);  // streams
    EXPECT_EQ(s[33], 1);  // extension streams
    EXPECT_EQ(s[34], 4);  // antennas of this signal
    EXPECT_EQ(s[35], 1);  // users
    EXPECT_EQ(s[36], 0);  // user index
    EXPECT_EQ(floatAt(s, 37), -90.0F);
    EXPECT_EQ(floatAt(s, 41), -43.0F);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(floatAt(s, 45 + 4 * k), -40.0F - 2.0F * k);
    for (std::size_t i = 61; i < 77; ++i) EXPECT_EQ(s[i], 0x80) << i;
}

TEST(ReceiveResultPackaging, AbsentLengthLimitIsNoLimit)
{
    BasebandRxDecodingParameters b;
    RxDecodingParameters o;
    buildRxDecodingParameters(b, o);
    EXPECT_TRUE(std::isinf(o.maxPPDUDuration));
    b.maxPPDUDuration = 0.0F;
    buildRxDecodingParameters(b, o);
    EXPECT_EQ(o.maxPPDUDuration, 0.0F);
}

}  // namespace
