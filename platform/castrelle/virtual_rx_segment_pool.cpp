#include "platform/castrelle/virtual_rx_segment_pool.h"

#include <utility>

#include "frame/sole_holder.h"

namespace {

// Whether the pool alone holds the segment and what it refers to, which a handler may keep on its own.
bool heldByPoolAlone(const std::shared_ptr<CSISegment>& segment) {
    return heldByCallerAlone(segment) && heldByCallerAlone(segment->getCSI());
}
template <typename Segment>
bool heldByPoolAlone(const std::shared_ptr<Segment>& segment) {
    return heldByCallerAlone(segment);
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

std::shared_ptr<BasebandSignalSegment> RxSegmentPool::rawSignal(std::vector<std::complex<float>>& values,
                                                                std::span<const int64_t> dimensions,
                                                                SignalMatrixStorageMajority majority) {
    auto segment = rawSignals.take();
    segment->segmentName = BasebandSignalSegment::kName;
    segment->exchangeSignals(values, dimensions, majority);
    return segment;
}
