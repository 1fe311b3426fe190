// The virtual radio's parallel decoding: blocks heard by the receive thread are
// decoded on several lanes, each a thread with its own decoding instance, and
// delivered in the order they were heard.
#pragma once

#include <complex>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "baseband/api/baseband_rx_parameters.h"
#include "frame/rx_frame.h"
#include "platform/castrelle/virtual_rx_record_buffers.h"
#include "platform/castrelle/virtual_rx_segment_pool.h"

// One block as the receive chains heard it (numSamples x numRx, column-major),
// its decoding parameters, and the frames decoded from it. Its memory is kept
// from block to block.
struct HeardBlock {
    std::vector<std::complex<int16_t>> samples;
    std::size_t numSamples = 0;
    uint8_t numRx = 0;
    BasebandRxDecodingParameters parameters;
    std::vector<ModularZuvevuriruRxFrame> frames;
    RxRecordBuffers recordBuffers;  // the memory of this block's delivered records
    RxSegmentPool rxSegments;       // and of their Rx segments
};

// Every heard block goes whole to one lane: block s to lane s modulo the lane
// count. A block is a whole burst with idle air around it, so no PPDU crosses
// from one block into the next; each PPDU is decoded once, by the lane of its
// block. Whichever lane finishes the oldest undelivered block hands it on, and
// every block decoded behind it, one thread at a time.
class RxDecodingLanes {
public:
    // Decodes the block on the lane's instance, filling its frames.
    using Decode = std::function<void(uint8_t lane, HeardBlock& block)>;
    // Hands on the block's frames (and gives their memory back).
    using Deliver = std::function<void(HeardBlock& block)>;

    // `owner` names the radio whose lanes these are, for onLaneOf.
    RxDecodingLanes(uint8_t numLanes, const void* owner, Decode decode, Deliver deliver);
    // Stops the lanes; blocks not yet delivered are dropped.
    ~RxDecodingLanes();
    RxDecodingLanes(const RxDecodingLanes&) = delete;
    RxDecodingLanes& operator=(const RxDecodingLanes&) = delete;

    // The block to fill next, once its place is free; null when `stopping`
    // says so first (checked every 50 ms). Called by one thread only; a block
    // claimed and not submitted is the one the next claim returns.
    HeardBlock* claim(const std::function<bool()>& stopping);
    // The claimed block, filled, goes to its lane.
    void submit();

    // Whether the calling thread is a lane of `owner`'s lanes.
    static bool onLaneOf(const void* owner);

private:
    enum class State { Free, Heard, Decoded };
    struct Place {
        HeardBlock block;
        State state = State::Free;
        uint64_t sequence = 0;
    };

    void laneLoop(uint8_t lane);
    // Delivers, in order, the decoded blocks from the oldest on; `lock` holds `mutex`.
    void deliverReady(std::unique_lock<std::mutex>& lock);

    const uint8_t numLanes;
    const void* const owner;
    const Decode decode;
    const Deliver deliver;
    std::vector<Place> places;  // block s in place s modulo its size, a multiple of the lanes

    std::mutex mutex;
    std::condition_variable changed;
    uint64_t nextHeard = 0;      // the sequence number of the next claimed block
    uint64_t nextDelivered = 0;  // the oldest block not yet delivered
    bool delivering = false;     // a lane is handing blocks on
    bool stopping = false;
    std::vector<std::thread> lanes;
};
