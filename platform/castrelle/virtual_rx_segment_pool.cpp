#include "platform/castrelle/virtual_rx_segment_pool.h"

#include <atomic>
#include <utility>

namespace {

// Whether the pool's reference is the only one. The last other holder let go
// with a release; the copy's count step (acquire-release in the standard
// library, and one that thread checkers see) and the fence after the count
// order whatever that holder did with the record before the pool writes it.
template <typename T>
bool onlyPoolHolds(const std::shared_ptr<T>& held) {
    const std::shared_ptr<T> probe = held;
    if (probe.use_count() != 2) return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

// The same for the segment and for what it refers to, which a handler may keep on its own.
bool heldByPoolAlone(const std::shared_ptr<CSISegment>& segment) {
    return onlyPoolHolds(segment) && onlyPoolHolds(segment->getCSI());
}
template <typename Segment>
bool heldByPoolAlone(const std::shared_ptr<Segment>& segment) {
    return onlyPoolHolds(segment);
}

}  // namespace

template <typename Segment>
std::shared_ptr<Segment> RxSegmentPool::Kept<Segment>::take() {
    for (const auto& segment : segments) {
        if (heldByPoolAlone(segment)) return segment;
    }
    auto made = std::make_shared<Segment>();
    if (segments.size() < kKept) segments.push_back(made);
    return made;
}

std::shared_ptr<RxSBasicSegment> RxSegmentPool::summary(const RxSBasic& basic) {
    auto segment = summaries.take();
    segment->segmentName = RxSBasicSegment::kName;
    segment->setBasic(basic);
    return segment;
}

std::shared_ptr<SDRExtraSegment> RxSegmentPool::sdrExtra(const SDRExtra& extra) {
    auto segment = sdrExtras.take();
    segment->segmentName = SDRExtraSegment::kName;
    segment->setSdrExtra(extra);
    return segment;
}

void RxSegmentPool::reset(CSI& csi) {
    auto indices = std::move(csi.subcarrierIndices);
    auto values = std::move(csi.CSIArray.values);
    auto dimensions = std::move(csi.CSIArray.dimensions);
    csi = CSI{};
    indices.clear();
    values.clear();
    dimensions.clear();
    csi.subcarrierIndices = std::move(indices);
    csi.CSIArray.values = std::move(values);
    csi.CSIArray.dimensions = std::move(dimensions);
}

std::shared_ptr<CSISegment> RxSegmentPool::csiSegment(const char* name) {
    auto segment = csis.take();
    if (!segment->getCSI()) segment->setCSI(std::make_shared<CSI>());
    reset(*segment->getCSI());
    segment->segmentName = name;
    return segment;
}

std::shared_ptr<BasebandSignalSegment> RxSegmentPool::rawSignal(std::span<const std::complex<float>> values,
                                                                std::span<const int64_t> dimensions,
                                                                SignalMatrixStorageMajority majority) {
    auto segment = rawSignals.take();
    segment->segmentName = BasebandSignalSegment::kName;
    segment->assignSignals(values, dimensions, majority);
    return segment;
}
