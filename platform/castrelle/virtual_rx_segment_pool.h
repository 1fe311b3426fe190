// The Rx segments of the records a radio has handed on, taken again for the
// records of later PPDUs once no one else holds them: handlers keep a record's
// segments as long as they like, and a segment one of them still holds is
// never touched. A segment taken again is what a new one with the given
// contents would be, with its buffers' memory kept. One thread at a time.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "frame/baseband_signal_segment.h"
#include "frame/csi.h"
#include "frame/csi_segment.h"
#include "frame/rx_sbasic_segment.h"
#include "frame/sdr_extra_segment.h"

class RxSegmentPool {
public:
    std::shared_ptr<RxSBasicSegment> summary(const RxSBasic& basic);
    std::shared_ptr<SDRExtraSegment> sdrExtra(const SDRExtra& extra);
    // A CSI segment named `name` whose CSI is a new CSI as `fill` leaves it
    // (its lists start empty, their memory kept); null when `fill` says false.
    template <typename Fill>
    std::shared_ptr<CSISegment> csi(const char* name, Fill&& fill);
    // The signals taken from `values`, which gets the memory of an earlier
    // segment's; throws std::invalid_argument as exchangeSignals does.
    std::shared_ptr<BasebandSignalSegment> rawSignal(std::vector<std::complex<float>>& values,
                                                     std::span<const int64_t> dimensions,
                                                     SignalMatrixStorageMajority majority);

private:
    // Segments of one kind, up to kKept of them.
    template <typename Segment>
    struct Kept {
        std::vector<std::shared_ptr<Segment>> segments;
        // A kept segment that only this pool holds (with all it refers to), else a new one.
        std::shared_ptr<Segment> take();
    };
    static constexpr std::size_t kKept = 16;

    // A new CSI's state, the memory of its lists kept.
    static void reset(CSI& csi);
    std::shared_ptr<CSISegment> csiSegment(const char* name);

    Kept<RxSBasicSegment> summaries;
    Kept<SDRExtraSegment> sdrExtras;
    Kept<CSISegment> csis;
    Kept<BasebandSignalSegment> rawSignals;
};

template <typename Fill>
std::shared_ptr<CSISegment> RxSegmentPool::csi(const char* name, Fill&& fill) {
    auto segment = csiSegment(name);
    const auto& values = segment->getCSI();
    if (!fill(*values)) return nullptr;
    segment->setCSI(values);
    return segment;
}
