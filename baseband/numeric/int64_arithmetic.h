// Arithmetic that mixes 64-bit sample counters with doubles. Every result is the
// exact mathematical value rounded to the nearest integer (ties away from zero)
// and saturated to the int64 range; a NaN operand gives 0. Comparisons are exact.
#pragma once

#include <cstdint>

namespace ZD {

std::int64_t b_plus(std::int64_t a, double x);   // a + x
std::int64_t minus(double x, std::int64_t a);    // x - a
std::int64_t c_times(double x, std::int64_t a);  // a * x
// a * 25000.000000000004 (exactly 25000 + 2^-38).
std::int64_t c_times(std::int64_t a);
// Is the int64 at least the double? (operands in the caller's order)
bool eml_i64relops(double x, std::int64_t a);  // x <= a
bool eml_i64relops(std::int64_t a, double x);  // a >= x

namespace coder::internal {
std::int64_t i64ddiv(std::int64_t a, double x);  // a / x
}  // namespace coder::internal

}  // namespace ZD
