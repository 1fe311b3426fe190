// The signal-file reader over bytes from outside: it may refuse the image with
// std::invalid_argument, never crash or read outside it, and what it accepts
// holds only samples x channels bursts.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "frame/signal_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    try {
        const SignalFileContent content = readSignalFile(data, size);
        for (const SignalBurst& burst : content.bursts) {
            const auto& d = burst.signals.dimensions;
            const int64_t channels = d.size() >= 2 ? d[1] : 1;
            if (channels != content.info.numChannels) __builtin_trap();
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
