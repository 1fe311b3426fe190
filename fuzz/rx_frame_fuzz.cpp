// Received-frame records from outside: reading must never crash, and a frame
// that reads must write, rebuild and read back.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <stdexcept>

#include "frame/rx_frame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::cout.rdbuf(nullptr);  // the parse-error lines are expected here
    return 0;
}

namespace {

void exercise(const ModularZuvevuriruRxFrame& read)
{
    try {
        (void)read.toString();
    } catch (const std::runtime_error&) {
        // Unlisted device types and formats have no text.
    }
    if (read.toBuffer() != read.rawBuffer) __builtin_trap();

    if (!read.cargoSegments.empty()) {
        try {
            (void)ModularZuvevuriruRxFrame::concatenateFragmentedZuvevuriruRxFrames({read});
        } catch (const std::runtime_error&) {
            // Corrupt cargo groups are reported.
        }
    }

    ModularZuvevuriruRxFrame rebuilt = read;
    rebuilt.rebuildRawBuffer();
    const auto again = ModularZuvevuriruRxFrame::fromBuffer(rebuilt.rawBuffer.data(),
                                                            static_cast<uint32_t>(rebuilt.rawBuffer.size()));
    if (!again) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > UINT32_MAX) return 0;
    for (bool interpolate : {false, true}) {
        const auto frame = ModularZuvevuriruRxFrame::fromBuffer(data, static_cast<uint32_t>(size), interpolate);
        if (frame) exercise(*frame);
    }
    return 0;
}
