/*
 * Checks how a raw decoding record becomes the result handed to callers, and that results reused
 * from a pool carry nothing over. Hand-built records go through the packager twice, into a pooled
 * result and into a new one, and a field-by-field comparison must find the two equal. Whether the
 * pool may hand a result out again depends on its shared pointers: one still held anywhere is not
 * reused. Because such comparisons cannot show an error common to both packagings, further tests
 * check literal values, including the octet layout of the 77-octet summary. The last test covers
 * the conversion of an unset length limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "baseband/api/receive_call.h"
#include "baseband/api/receive_result_pool.h"

namespace {

// Copies the four octets instead of casting the pointer, since the floats in the summary start at
// odd offsets such as 37, 41 and 45, where a direct float read could be misaligned. There is no
// bounds check: at + 4 must not exceed 77.
float floatAt(const std::array<std::uint8_t, 77>& s, std::size_t at)
{
    float v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// The values 40 and 3 come back in the packaged result even when the record itself is empty, and
// the bandwidth is also expected at octets 24 and 27 of the summary.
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
    // The array is stored column by column and a column is one stream, so filling it with 0 to 3
    // gives the streams {0, 1} and {2, 3}. Were the order swapped, the second stream would read
    // {1, 3}.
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
    // Packaging scales by 2^-15, so element k becomes k - 0.5i: for k = 3, 98304 / 32768 = 3 and
    // -16384 / 32768 = -0.5. Both are exact in binary, which lets the test compare without a
    // tolerance.
    for (int k = 0; k < 4; ++k) r.csi[0].f1[0].f1[k] = {32768.0F * k, -16384.0F};
    r.numCSIBlocks.set_size(1, 1);
    r.numCSIBlocks[0] = 1;
    r.csiSubcarrierIndices.set_size(1, 1);
    r.csiSubcarrierIndices[0].f1.set_size(1, 2);
    r.csiSubcarrierIndices[0].f1[0] = -1;
    r.csiSubcarrierIndices[0].f1[1] = 1;
    r.rssPerAntenna.set_size(1, 4);
    // The levels are -40, -42, -44 and -46. Their plain average is -43, the figure expected at
    // octet 41 of the summary.
    for (int k = 0; k < 4; ++k) r.rssPerAntenna[k] = -40.0F - 2.0F * k;
    r.noiseFloor = -90;
    return r;
}

// The decoded record with less in it: of its two MPDUs only the first
// held, one stream's details of two, no CSI block, no EVM details, no FCS
// results. What is not held comes back empty.
RxDecodingResults smallerRecord()
{
    RxDecodingResults r = decodedRecord();
    // numMPDUs[0] stays at 2 while one MPDU is held, so the count promises more than the array
    // has.
    r.mpdus[0].f1.set_size(1, 1);
    r.mpduFailed.set_size(1, 0);
    // The reverse mismatch: the count says zero although the CSI array still holds its block.
    r.numCSIBlocks[0] = 0;
    r.evmDetails[0].f1.set_size(1, 0);
    // One stream of three values follows two streams of two, so a reused result has to drop a
    // stream and lengthen the one it keeps. numSTS still says 2.
    r.streamDetails[0].f1.set_size(3, 1);
    r.csiSubcarrierIndices[0].f1.set_size(1, 0);
    r.packetFormat = 0;
    return r;
}

// The summary of an HT PPDU given up, undecoded, for a fresh preamble.
RxDecodingResults cutRecord()
{
    RxDecodingResults r;
    r.packetFormat = 1;
    r.hasSignalsRemain = 1;
    r.packetStartHardwareIndex = 4000;
    r.ppduLength = 9000;
    // The end index is inclusive: 4000 + 9000 - 1 = 12999.
    r.ppduEndHardwareIndex = 12999;
    r.cutByFreshPreamble = 1;
    return r;
}

// Every field of two results, the summary without the system time it was
// packaged at (octets 10..17).
void expectSameResult(const BasebandRxDecodingResult& got, const BasebandRxDecodingResult& fresh)
{
    // Floats are compared exactly, as both results come from the same code run on the same record.
    // A field added to the result type has to be added here by hand, or leftovers in it go
    // unnoticed.
    EXPECT_EQ(got.rxDecoderId, fresh.rxDecoderId);
    EXPECT_EQ(got.decodingFinished, fresh.decodingFinished);
    EXPECT_EQ(got.packetDetectedOnly, fresh.packetDetectedOnly);
    EXPECT_EQ(got.longPacketSkipped, fresh.longPacketSkipped);
    EXPECT_EQ(got.cutByFreshPreamble, fresh.cutByFreshPreamble);
    EXPECT_EQ(got.packetFormat, fresh.packetFormat);
    EXPECT_EQ(got.hasSignalsRemain, fresh.hasSignalsRemain);
    EXPECT_EQ(got.expectedInputIndex, fresh.expectedInputIndex);
    EXPECT_EQ(got.packetStartHardwareIndex, fresh.packetStartHardwareIndex);
    EXPECT_EQ(got.packetStartHardwareTime, fresh.packetStartHardwareTime);
    EXPECT_EQ(got.ppduLength, fresh.ppduLength);
    EXPECT_EQ(got.ppduEndHardwareIndex, fresh.ppduEndHardwareIndex);
    EXPECT_EQ(got.scramblerInitialState, fresh.scramblerInitialState);
    EXPECT_EQ(got.cbw, fresh.cbw);
    EXPECT_EQ(got.numUsers, fresh.numUsers);
    EXPECT_EQ(got.subcarrierSpacing, fresh.subcarrierSpacing);
    EXPECT_EQ(got.noiseFloor, fresh.noiseFloor);
    EXPECT_EQ(got.cfo, fresh.cfo);
    EXPECT_EQ(got.residualCFO, fresh.residualCFO);
    EXPECT_EQ(got.sfo, fresh.sfo);
    EXPECT_EQ(got.formatDetectionMetric, fresh.formatDetectionMetric);
    EXPECT_EQ(got.evm, fresh.evm);
    EXPECT_EQ(got.evmDetails, fresh.evmDetails);
    EXPECT_EQ(got.streamDetails, fresh.streamDetails);
    EXPECT_EQ(got.mcs, fresh.mcs);
    EXPECT_EQ(got.numSTS, fresh.numSTS);
    EXPECT_EQ(got.numMPDUs, fresh.numMPDUs);
    EXPECT_EQ(got.mpdus, fresh.mpdus);
    EXPECT_EQ(got.mpduFailed, fresh.mpduFailed);
    EXPECT_EQ(got.includesRawSignal, fresh.includesRawSignal);
    EXPECT_EQ(got.csiDims, fresh.csiDims);
    EXPECT_EQ(got.csi, fresh.csi);
    EXPECT_EQ(got.csiSubcarrierIndices, fresh.csiSubcarrierIndices);
    EXPECT_EQ(got.fieldIndices, fresh.fieldIndices);
    EXPECT_EQ(got.legacyCSIDims, fresh.legacyCSIDims);
    EXPECT_EQ(got.legacyCSI, fresh.legacyCSI);
    EXPECT_EQ(got.legacyCSISubcarrierIndices, fresh.legacyCSISubcarrierIndices);
    EXPECT_EQ(got.rawSignalDims, fresh.rawSignalDims);
    EXPECT_EQ(got.rawSignal, fresh.rawSignal);
    // Takes the array by value, so clearing the octets leaves the compared results untouched. The
    // two packagings happen at different moments, and their clock octets may differ.
    auto withoutTime = [](std::array<std::uint8_t, 77> s) {
        std::fill(s.begin() + 10, s.begin() + 18, std::uint8_t{0});
        return s;
    };
    EXPECT_EQ(withoutTime(got.rxSummary), withoutTime(fresh.rxSummary));
}

// The order of the steps matters: a full record before a smaller or empty one exposes leftovers,
// and a full one after an empty one shows that the storage grows back.
TEST(ReceiveResultPackaging, ARecordTakenAgainHoldsNothingOfItsLastPPDU)
{
    // Each record follows the ones before it into the same pool; each is let
    // go before the next is taken, so the pool hands the same records again.
    const struct {
        const char* name;
        RxDecodingResults record;
    } steps[] = {
        {"decoded", decodedRecord()},
        {"smaller after decoded", smallerRecord()},
        {"given up for a fresh preamble", cutRecord()},
        {"nothing decoded", RxDecodingResults{}},
        {"decoded after nothing", decodedRecord()},
        {"decoded again", decodedRecord()},
        {"smaller again", smallerRecord()},
    };
    ReceiveResultPool pool;
    const BasebandRxDecodingResult* firstFinished = nullptr;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const bool finished = step.record.decodingFinished != 0;
        auto got = pool.take(finished, static_cast<std::uint8_t>(step.record.numUsers));
        packageRawDecodingResult(options(), step.record, *got);
        expectSameResult(*got, *packageRawDecodingResult(options(), step.record));
        // A raw pointer on purpose of identity alone: a shared pointer kept here would count as a
        // holder, and the pool could not hand the same result out again. The unfinished steps in
        // between must not displace it either.
        if (finished && firstFinished == nullptr) firstFinished = got.get();
        if (finished) {
            EXPECT_EQ(got.get(), firstFinished);
        }
    }
}

// The raw signal of a kept record is written over, longer, shorter or not
// asked for: each packaging equals a fresh one.
TEST(ReceiveResultPackaging, ARecordTakenAgainHoldsOnlyItsOwnRawSignal)
{
    const struct {
        const char* name;
        int rows, antennas;
        bool included;
    } steps[] = {{"6 x 2", 6, 2, true}, {"longer", 9, 2, true},  {"shorter", 3, 1, true},
                 {"not asked for", 5, 1, false}, {"empty", 0, 1, true}, {"after none", 4, 2, true}};
    ReceiveResultPool pool;
    // Runs on across the steps so that no sample value occurs twice: the first step uses 1 to 12,
    // the second starts at 13. A sample left from an earlier step therefore differs from whatever
    // belongs in its place.
    float next = 1.0F;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        RxDecodingResults record = decodedRecord();
        record.rawSignal.set_size(step.rows, step.antennas);
        for (int k = 0; k < record.rawSignal.numel(); ++k, next += 1.0F) record.rawSignal[k] = {next, -next};
        RxDecodingParameters p = options();
        p.includeRawSignal = step.included ? 1 : 0;
        auto got = pool.take(true, 1);
        packageRawDecodingResult(p, record, *got);
        expectSameResult(*got, *packageRawDecodingResult(p, record));
        // Checked against the step itself, because the comparison above would also pass if both
        // packagings kept a signal that was not asked for.
        EXPECT_EQ(got->rawSignal.size(), step.included ? static_cast<std::size_t>(step.rows * step.antennas) : 0U);
    }
}

TEST(ReceiveResultPackaging, ARecordStillHeldIsNeverTakenAgain)
{
    ReceiveResultPool pool;
    auto held = pool.take(true, 1);
    packageRawDecodingResult(options(), decodedRecord(), *held);
    const auto other = pool.take(true, 1);
    EXPECT_NE(other.get(), held.get());
    // Taking a second result must leave the contents of the held one as they were.
    expectSameResult(*held, *packageRawDecodingResult(options(), decodedRecord()));
    // A copy handed on keeps the record held after the first holder lets go.
    const auto handedOn = held;
    held.reset();
    // The addresses can be compared because handedOn keeps its object alive; a freed one could
    // have its address given to a new object.
    EXPECT_NE(pool.take(true, 1).get(), handedOn.get());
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
    // The octets for the system time are zero too, so no clock value is written for an undecoded
    // record.
    EXPECT_EQ(p->rxSummary, (std::array<std::uint8_t, 77>{}));
    std::ostringstream line;
    // Built directly and not packaged, so the decoder id prints as 0 and not as the 3 from
    // options().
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
    // Two-octet fields have the low octet first: s[0] is 0x34 and s[1] is 0x12.
    EXPECT_EQ(s[0] | s[1] << 8, 0x1234);
    std::uint64_t stamp = 0;
    std::memcpy(&stamp, s.data() + 2, 8);
    // The record's start time of 2.5 s appears as a 64-bit count of microseconds.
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
    // The four antenna levels end at octet 45 + 4 * 4 = 61. The 16 octets after them hold 0x80 in
    // a decoded summary, not zero.
    for (std::size_t i = 61; i < 77; ++i) EXPECT_EQ(s[i], 0x80) << i;
}

TEST(ReceiveResultPackaging, AbsentLengthLimitIsNoLimit)
{
    BasebandRxDecodingParameters b;
    RxDecodingParameters o;
    buildRxDecodingParameters(b, o);
    EXPECT_TRUE(std::isinf(o.maxPPDUDuration));
    // Zero is a limit in its own right and passes through unchanged. The same output object is
    // used again, so the infinity from the first call has to be overwritten.
    b.maxPPDUDuration = 0.0F;
    buildRxDecodingParameters(b, o);
    EXPECT_EQ(o.maxPPDUDuration, 0.0F);
}

}  // namespace
