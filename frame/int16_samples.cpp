#include "frame/int16_samples.h"

#include <cmath>

Int16ConversionCounts& Int16ConversionCounts::operator+=(const Int16ConversionCounts& other) {
    notANumber += other.notANumber;
    infinite += other.infinite;
    outOfRange += other.outOfRange;
    return *this;
}

int16_t toInt16(double value, Int16ConversionCounts& counts) {
    if (std::isnan(value)) {
        ++counts.notANumber;
        return 0;
    }
    const double rounded = std::round(value);
    if (rounded > 32767.0 || rounded < -32768.0) {
        ++(std::isinf(value) ? counts.infinite : counts.outOfRange);
        return rounded > 0 ? int16_t{32767} : int16_t{-32768};
    }
    return static_cast<int16_t>(rounded);
}

int16_t toInt16(double value) {
    Int16ConversionCounts ignored;
    return toInt16(value, ignored);
}

std::vector<std::complex<int16_t>> toInt16Samples(std::span<const std::complex<float>> values,
                                                  Int16ConversionCounts& counts) {
    std::vector<std::complex<int16_t>> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = {toInt16(values[i].real(), counts), toInt16(values[i].imag(), counts)};
    return out;
}

std::string describeInt16Conversion(const Int16ConversionCounts& counts) {
    if (counts.allExact()) return "";
    std::string saturated;
    if (counts.infinite) saturated = std::to_string(counts.infinite) + " infinite";
    if (counts.outOfRange)
        saturated += (saturated.empty() ? "" : " and ") + std::to_string(counts.outOfRange) + " beyond the int16 range";
    std::string text = "sample values: ";
    if (counts.notANumber) text += std::to_string(counts.notANumber) + " not numbers (made 0)";
    if (!saturated.empty()) text += (counts.notANumber ? ", " : "") + saturated + " (saturated)";
    return text;
}
