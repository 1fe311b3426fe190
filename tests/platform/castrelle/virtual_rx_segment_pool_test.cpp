// The radio's records are built from Rx segments it takes again once their
// last holder has let go: a record built from taken segments is the record a
// radio without any kept segment builds, byte for byte, and a segment (or CSI)
// someone still holds is never written. The stored record layout is checked
// against the record's own reader, as the decoding tests anchor it.
#include "platform/castrelle/virtual_rx_segment_pool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "frame/payload_segment.h"
#include "frame/tx_frame.h"
#include "platform/castrelle/virtual_rx_decoding.h"
#include "tests/platform/castrelle/received_frame_checks.h"

namespace {

using received_frame_checks::expectSameFrame;

std::vector<uint8_t> withFCS(uint16_t taskId, std::size_t payloadBytes) {
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(taskId).setDeviceType(ZuvevuriruDeviceType::VirtualSDR);
    frame.addSegment(std::make_shared<PayloadSegment>("p", std::string(payloadBytes, static_cast<char>(taskId))));
    auto mpdu = frame.toBuffer().front();
    mpdu.insert(mpdu.end(), {1, 2, 3, 4});
    return mpdu;
}

// A decoded PPDU of `users` users with `tones` CSI tones on `chains` chains,
// and a raw signal of `samples` samples per chain (none when 0); every value
// follows from `seed`.
BasebandRxDecodingResult resultOf(uint8_t users, uint16_t tones, uint8_t chains, std::size_t samples, int seed) {
    BasebandRxDecodingResult r(true, users);
    r.packetFormat = users > 1 ? 4 : 1;
    r.cbw = 20;
    r.ppduLength = 400 + seed;
    r.numUsers = users;
    r.cfo = 100.0F * static_cast<float>(seed);
    const auto value = [seed](std::size_t k) {
        return std::complex<float>(static_cast<float>(k) + 0.25F * static_cast<float>(seed), -static_cast<float>(seed));
    };
    for (uint8_t u = 0; u < users; ++u) {
        r.mcs[u] = static_cast<uint8_t>(seed % 8 + u);
        r.numSTS[u] = 1;
        r.mpdus[u] = {withFCS(static_cast<uint16_t>(seed * 10 + u), 60 + 20 * u + static_cast<std::size_t>(seed))};
        r.mpduFailed[u] = {false};
        r.csiDims[u] = {tones, 1, chains, 1};
        for (std::size_t k = 0; k < std::size_t{tones} * chains; ++k) r.csi[u].push_back(value(k + u));
        for (uint16_t t = 0; t < tones; ++t) r.csiSubcarrierIndices[u].push_back(static_cast<int16_t>(t - tones / 2));
    }
    r.legacyCSIDims = {52, 1, chains, 1};
    for (std::size_t k = 0; k < std::size_t{52} * chains; ++k) r.legacyCSI.push_back(value(3 * k));
    for (int16_t t = -26; t <= 26; ++t)
        if (t != 0) r.legacyCSISubcarrierIndices.push_back(t);
    if (samples > 0) {
        r.includesRawSignal = true;
        r.rawSignalDims = {static_cast<int>(samples), chains};
        for (std::size_t k = 0; k < samples * chains; ++k) r.rawSignal.push_back(value(7 * k));
    }
    return r;
}

VirtualReception reception(uint64_t timestamp) {
    VirtualReception at;
    at.timestampNs = timestamp;
    at.centerFreqMHz = 5180;
    at.numRx = 2;
    return at;
}

// The radio's memory of handed-on records: their buffers, MPDU lists and
// payload segments, and their Rx segments.
struct Memory {
    RxRecordBuffers buffers;
    RxSegmentPool segments;
};

std::vector<ModularZuvevuriruRxFrame> framesOf(BasebandRxDecodingResult r, uint64_t timestamp, Memory& memory) {
    std::vector<ModularZuvevuriruRxFrame> frames;
    appendDecodedRxFrames(r, reception(timestamp), memory.buffers, memory.segments, frames);
    return frames;
}

std::vector<ModularZuvevuriruRxFrame> freshFramesOf(const BasebandRxDecodingResult& r, uint64_t timestamp) {
    Memory fresh;
    return framesOf(r, timestamp, fresh);
}

// Each PPDU after a bigger one, with more users, longer CSI and a raw signal,
// whose segments a handler changed before it let go: the segments and lists
// are taken again, and the frames are those of a radio that never kept any.
TEST(RxSegmentPool, ATakenSegmentCarriesNothingOfItsLastFrame) {
    struct Step {
        const char* name;
        uint8_t users;
        uint16_t tones;
        uint8_t chains;
        std::size_t samples;
    };
    const Step steps[] = {
        {"two users, 242 tones, two chains, samples", 2, 242, 2, 300},
        {"one user, 56 tones, one chain, fewer samples", 1, 56, 1, 120},
        {"one user, 56 tones, no samples", 1, 56, 1, 0},
        {"two users again, samples again", 2, 106, 2, 200},
    };
    Memory memory;
    std::vector<const void*> seen;
    int seed = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto r = resultOf(step.users, step.tones, step.chains, step.samples, seed);
        auto frames = framesOf(r, 1000U * seed, memory);
        const auto expected = freshFramesOf(r, 1000U * seed);
        ASSERT_EQ(frames.size(), expected.size());
        for (std::size_t u = 0; u < frames.size(); ++u) {
            expectSameFrame(frames[u], expected[u]);
            EXPECT_EQ(frames[u].rawBuffer, expected[u].rawBuffer);
        }
        if (seed > 1) {
            // Warm: the summary and the payload segment are ones made before.
            EXPECT_NE(std::find(seen.begin(), seen.end(), frames.front().rxSBasicSegment.get()), seen.end());
            EXPECT_NE(std::find(seen.begin(), seen.end(), frames.front().payloadSegments.front().get()), seen.end());
        }
        for (auto& frame : frames) {
            seen.push_back(frame.rxSBasicSegment.get());
            seen.push_back(frame.payloadSegments.front().get());
            // What a handler may do to segments it was given, before it lets go.
            frame.rxSBasicSegment->segmentName = "changed";
            frame.sdrExtraSegment->rawBuffer.assign(500, 0xEE);
            frame.csiSegment->getCSI()->timingOffsets = {7, 8, 9};
            frame.csiSegment->getCSI()->rawCSIData.assign(40, 0x55);
            frame.legacyCSISegment->getCSI()->removeCSDAndInterpolateCSI();
            frame.payloadSegments.front()->segmentName = "changed";
            memory.buffers.giveBack(std::move(frame));
        }
        ++seed;
    }
}

// A frame a handler keeps (a copy of the one handed on), and a CSI it keeps
// without its segment, stay as they were while later PPDUs are decoded; the
// later frames get other segments.
TEST(RxSegmentPool, ASegmentSomeoneHoldsIsNeverTaken) {
    Memory memory;
    auto handedOn = framesOf(resultOf(1, 56, 2, 100, 1), 1, memory);
    const auto kept = handedOn.front();
    memory.buffers.giveBack(std::move(handedOn.front()));
    const auto keptRecord = kept.rawBuffer;
    const auto keptPayload = kept.payloadSegments.front()->getSyncedRawBuffer();
    std::shared_ptr<CSI> keptCSI = framesOf(resultOf(1, 56, 2, 100, 2), 2, memory).front().csiSegment->getCSI();
    const auto keptValues = keptCSI->CSIArray.values;
    for (int seed = 3; seed < 6; ++seed) {
        const auto r = resultOf(1, 56, 2, 100, seed);
        auto frames = framesOf(r, seed, memory);
        expectSameFrame(frames.front(), freshFramesOf(r, seed).front());
        EXPECT_NE(frames.front().rxSBasicSegment, kept.rxSBasicSegment);
        EXPECT_NE(frames.front().csiSegment, kept.csiSegment);
        EXPECT_NE(frames.front().legacyCSISegment, kept.legacyCSISegment);
        EXPECT_NE(frames.front().sdrExtraSegment, kept.sdrExtraSegment);
        EXPECT_NE(frames.front().basebandSignalSegment, kept.basebandSignalSegment);
        EXPECT_NE(frames.front().csiSegment->getCSI(), keptCSI);
        EXPECT_NE(frames.front().payloadSegments.front(), kept.payloadSegments.front());
        memory.buffers.giveBack(std::move(frames.front()));
    }
    std::vector<uint8_t> record;
    kept.composeBuffer(record);
    EXPECT_EQ(record, keptRecord);
    EXPECT_EQ(keptCSI->CSIArray.values, keptValues);
    EXPECT_EQ(kept.payloadSegments.front()->getSyncedRawBuffer(), keptPayload);
}

// Handlers on another thread read the frames and let them go while the radio
// builds the next ones (the thread checker sees any write before a handler is
// done with a segment): every frame a handler reads is the one of its PPDU.
TEST(RxSegmentPool, HandlersOnAnotherThreadLetGoWhileRecordsAreBuilt) {
    constexpr int kPPDUs = 120;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<int, ModularZuvevuriruRxFrame>> handedOn;
    bool done = false;
    int checked = 0;
    std::thread handler([&] {
        for (;;) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done || !handedOn.empty(); });
            if (handedOn.empty()) return;
            auto [seed, frame] = std::move(handedOn.front());
            handedOn.pop_front();
            lock.unlock();
            const auto expected = freshFramesOf(resultOf(1, 56, 1, 64, seed), seed);
            expectSameFrame(frame, expected.front());
            ++checked;
        }
    });
    Memory memory;
    for (int seed = 1; seed <= kPPDUs; ++seed) {
        auto frames = framesOf(resultOf(1, 56, 1, 64, seed), seed, memory);
        {
            std::lock_guard lock(mutex);
            handedOn.emplace_back(seed, frames.front());
        }
        changed.notify_one();
        memory.buffers.giveBack(std::move(frames.front()));
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_one();
    handler.join();
    EXPECT_EQ(checked, kPPDUs);
}

}  // namespace
