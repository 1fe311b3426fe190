#include "platform/castrelle/virtual_rx_record_buffers.h"

#include <utility>

std::vector<uint8_t> RxRecordBuffers::take() {
    if (spare.empty()) return {};
    auto buffer = std::move(spare.back());
    spare.pop_back();
    return buffer;
}

void RxRecordBuffers::giveBack(std::vector<uint8_t>&& buffer) {
    if (spare.size() < kKept && buffer.capacity() > 0) spare.push_back(std::move(buffer));
}

ModularZuvevuriruRxFrame RxRecordBuffers::takeSpent() {
    if (spent.empty()) return {};
    auto frame = std::move(spent.back());
    spent.pop_back();
    return frame;
}

void RxRecordBuffers::giveBack(ModularZuvevuriruRxFrame&& frame) {
    giveBack(std::move(frame.rawBuffer));
    if (spent.size() >= kKept) return;
    ModularZuvevuriruRxFrame kept;
    kept.mpdus = std::move(frame.mpdus);
    kept.payloadSegments = std::move(frame.payloadSegments);
    spent.push_back(std::move(kept));
}
