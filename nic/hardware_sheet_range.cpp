#include "nic/hardware_sheet_range.h"

#include <fmt/format.h>
#include <stdexcept>

void requireWithinHardwareSheet(double valueHz, const std::pair<double, double>& rangeHz, const std::string& subject,
                                const std::string& quantity) {
    if (valueHz >= rangeHz.first && valueHz <= rangeHz.second) return;
    throw std::invalid_argument(fmt::format("{} is outside the radio's {} range, {:g} to {:g} MHz (see its hardware sheet)",
                                            subject, quantity, rangeHz.first / 1e6, rangeHz.second / 1e6));
}
