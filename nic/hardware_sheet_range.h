#pragma once

#include <string>
#include <utility>

// Refuses a value outside a range of the radio's hardware sheet, in Hz, with one line:
// "<subject> is outside the radio's <quantity> range, <low> to <high> MHz (see its hardware sheet)".
// `subject` names the option and the value the operator gave.
void requireWithinHardwareSheet(double valueHz, const std::pair<double, double>& rangeHz, const std::string& subject,
                                const std::string& quantity);
