#include "platform/castrelle/virtual_rx_record_buffers.h"

std::vector<uint8_t> RxRecordBuffers::take() {
    if (spare.empty()) return {};
    auto buffer = std::move(spare.back());
    spare.pop_back();
    return buffer;
}

void RxRecordBuffers::giveBack(std::vector<uint8_t>&& buffer) {
    if (spare.size() < kKept && buffer.capacity() > 0) spare.push_back(std::move(buffer));
}
