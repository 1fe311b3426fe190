// Signal-file bytes from outside through the conversion a replay makes of them:
// every sample value of every burst the reader accepts becomes a defined int16
// (the nearest one, the end of its sign beyond the range or when infinite, 0
// for a value that is not a number), and each value not taken as it stood is
// counted once under its kind.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "frame/int16_samples.h"
#include "frame/signal_file.h"

namespace {

// Checks one part against what it was made from, and counts it.
void check(float value, int16_t converted, Int16ConversionCounts& expected) {
    if (std::isnan(value)) {
        ++expected.notANumber;
        if (converted != 0) __builtin_trap();
    } else if (value > -32768.5F && value < 32767.5F) {
        if (std::fabs(static_cast<double>(converted) - value) > 0.5) __builtin_trap();
    } else {
        ++(std::isinf(value) ? expected.infinite : expected.outOfRange);
        if (converted != (value > 0 ? 32767 : -32768)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    SignalFileContent content;
    try {
        content = readSignalFile(data, size);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    Int16ConversionCounts replay;
    for (const SignalBurst& burst : content.bursts) {
        const auto& values = burst.signals.values;
        Int16ConversionCounts counts, expected;
        const auto samples = toInt16Samples(values, counts);
        if (samples.size() != values.size()) __builtin_trap();
        for (std::size_t i = 0; i < values.size(); ++i) {
            check(values[i].real(), samples[i].real(), expected);
            check(values[i].imag(), samples[i].imag(), expected);
        }
        if (!(counts == expected)) __builtin_trap();
        replay += counts;
    }
    if (describeInt16Conversion(replay).empty() != replay.allExact()) __builtin_trap();
    return 0;
}
