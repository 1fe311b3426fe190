#include "platform/castrelle/virtual_rx_lanes.h"

#include <pthread.h>

#include <chrono>
#include <string>

namespace {

// How many blocks each lane may hold, heard or decoded but not yet delivered.
constexpr std::size_t kBlocksPerLane = 2;
constexpr auto kWaitSlice = std::chrono::milliseconds(50);

thread_local const void* laneOwner = nullptr;

}  // namespace

RxDecodingLanes::RxDecodingLanes(uint8_t numLanes, const void* owner, Decode decode, Deliver deliver)
    : numLanes(numLanes < 1 ? 1 : numLanes),
      owner(owner),
      decode(std::move(decode)),
      deliver(std::move(deliver)),
      places(kBlocksPerLane * this->numLanes) {
    lanes.reserve(this->numLanes);
    for (uint8_t lane = 0; lane < this->numLanes; ++lane) lanes.emplace_back([this, lane] { laneLoop(lane); });
}

RxDecodingLanes::~RxDecodingLanes() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (auto& lane : lanes) lane.join();
}

bool RxDecodingLanes::onLaneOf(const void* radio) { return radio != nullptr && laneOwner == radio; }

HeardBlock* RxDecodingLanes::claim(const std::function<bool()>& stopRequested) {
    std::unique_lock lock(mutex);
    Place& place = places[nextHeard % places.size()];
    while (place.state != State::Free) {
        if (stopping || stopRequested()) return nullptr;
        changed.wait_for(lock, kWaitSlice);
    }
    return &place.block;
}

void RxDecodingLanes::submit() {
    {
        std::lock_guard lock(mutex);
        Place& place = places[nextHeard % places.size()];
        place.sequence = nextHeard++;
        place.state = State::Heard;
    }
    changed.notify_all();
}

void RxDecodingLanes::laneLoop(uint8_t lane) {
    laneOwner = owner;
    const std::string name = "vrx-lane-" + std::to_string(lane);
    pthread_setname_np(pthread_self(), name.c_str());
    std::unique_lock lock(mutex);
    for (uint64_t sequence = lane;; sequence += numLanes) {
        Place& place = places[sequence % places.size()];
        changed.wait(lock, [&] { return stopping || (place.state == State::Heard && place.sequence == sequence); });
        if (stopping) return;
        lock.unlock();
        place.block.parameters.rxDecoderId = lane;
        decode(lane, place.block);
        lock.lock();
        place.state = State::Decoded;
        deliverReady(lock);
    }
}

void RxDecodingLanes::deliverReady(std::unique_lock<std::mutex>& lock) {
    if (delivering) return;  // the lane handing blocks on takes this one too
    delivering = true;
    while (!stopping) {
        Place& place = places[nextDelivered % places.size()];
        if (place.state != State::Decoded || place.sequence != nextDelivered) break;
        lock.unlock();
        deliver(place.block);
        lock.lock();
        place.state = State::Free;
        ++nextDelivered;
        changed.notify_all();
    }
    delivering = false;
}
