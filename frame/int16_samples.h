#pragma once
// Samples on the int16 scale from floating-point values, the one conversion the
// platform uses wherever a float or double becomes an int16 sample: rounded to
// the nearest integer (halves away from zero), a finite value beyond
// -32768..32767 saturated to the nearer end, an infinity saturated to the end of
// its sign, and a value that is not a number made 0. Values not taken as they
// stand are counted, so that the caller can tell the operator.

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct Int16ConversionCounts {
    uint64_t notANumber = 0;  // made 0
    uint64_t infinite = 0;    // saturated
    uint64_t outOfRange = 0;  // finite, rounded beyond the range, saturated

    bool allExact() const { return notANumber == 0 && infinite == 0 && outOfRange == 0; }
    Int16ConversionCounts& operator+=(const Int16ConversionCounts& other);
    bool operator==(const Int16ConversionCounts&) const = default;
};

int16_t toInt16(double value, Int16ConversionCounts& counts);
// The same conversion where nobody reports the counts.
int16_t toInt16(double value);

// Real and imaginary part of every value, each counted on its own.
std::vector<std::complex<int16_t>> toInt16Samples(std::span<const std::complex<float>> values,
                                                  Int16ConversionCounts& counts);

// "sample values: 3 not numbers (made 0), 1 infinite and 2 beyond the int16 range
// (saturated)", naming the counts that are not 0; empty when every value was exact.
std::string describeInt16Conversion(const Int16ConversionCounts& counts);
