#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/rx_frame.h"

// The memory of records whose frames have been handed on, kept for the records
// of the next PPDUs so that it stays in use between frames (one thread at a
// time): their record buffers, and their MPDU lists and payload segments.
class RxRecordBuffers {
public:
    // A kept buffer (its contents are of no use), else an empty one.
    std::vector<std::uint8_t> take();
    void giveBack(std::vector<std::uint8_t>&& buffer);

    // A handed-on frame holding only its MPDU lists and payload segments (which
    // handlers may still hold; the frame library reads over those no one else
    // does), else an empty frame.
    ModularZuvevuriruRxFrame takeSpent();
    // Keeps the frame's record buffer, MPDU lists and payload segments; the
    // rest of it (its Rx segments among them) is let go.
    void giveBack(ModularZuvevuriruRxFrame&& frame);

private:
    static constexpr std::size_t kKept = 8;
    std::vector<std::vector<std::uint8_t>> spare;
    std::vector<ModularZuvevuriruRxFrame> spent;
};
