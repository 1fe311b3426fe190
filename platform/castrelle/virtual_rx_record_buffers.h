#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The memory of records whose frames have been handed on, kept for the records
// of the next PPDUs so that it stays in use between frames (one receive thread).
class RxRecordBuffers {
public:
    // A kept buffer (its contents are of no use), else an empty one.
    std::vector<std::uint8_t> take();
    void giveBack(std::vector<std::uint8_t>&& buffer);

private:
    static constexpr std::size_t kKept = 8;
    std::vector<std::vector<std::uint8_t>> spare;
};
