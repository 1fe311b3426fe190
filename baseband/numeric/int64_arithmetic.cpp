#include "baseband/numeric/int64_arithmetic.h"

#include <cmath>
#include <limits>

namespace ZD {

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// A finite non-zero |x| as mantissa * 2^exponent with a 53-bit integer mantissa.
struct Split {
    std::uint64_t mantissa;
    int exponent;
};

Split split(double magnitude)
{
    int p;
    const double f = std::frexp(magnitude, &p);
    return {static_cast<std::uint64_t>(std::ldexp(f, 53)), p - 53};
}

int bit_length(u128 v)
{
    int n = 0;
    while (v != 0) {
        v >>= 1;
        ++n;
    }
    return n;
}

// Saturates a signed magnitude: negative results below INT64_MIN and positive
// results above INT64_MAX clamp to the ends.
std::int64_t apply_sign(bool negative, u128 magnitude)
{
    if (negative) {
        return magnitude >= (static_cast<u128>(1) << 63) ? kMin : -static_cast<std::int64_t>(magnitude);
    }
    return magnitude > static_cast<u128>(kMax) ? kMax : static_cast<std::int64_t>(magnitude);
}

// value / 2^shift rounded half away from zero on the magnitude.
u128 shift_round(u128 value, int shift)
{
    if (shift <= 0) return value;
    if (shift >= 128) return 0;
    const u128 quotient = value >> shift;
    const u128 half = static_cast<u128>(1) << (shift - 1);
    return (value & half) != 0 ? quotient + 1 : quotient;
}

std::uint64_t magnitude_of(std::int64_t a)
{
    return a < 0 ? 0ULL - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
}

// |a| * |x| rounded, given |x| = M * 2^e; saturates past 2^64 - 1 as a flag.
u128 product_magnitude(std::uint64_t a, Split x)
{
    const u128 product = static_cast<u128>(a) * x.mantissa;  // < 2^117
    if (x.exponent >= 0) {
        if (product != 0 && bit_length(product) + x.exponent > 64) return ~static_cast<u128>(0);
        return product << x.exponent;
    }
    return shift_round(product, -x.exponent);
}

}  // namespace

std::int64_t b_plus(std::int64_t a, double x)
{
    if (std::isnan(x)) return 0;
    if (std::isinf(x)) return x > 0 ? kMax : kMin;
    if (x == 0.0) return a;
    const double magnitude = std::fabs(x);
    if (magnitude >= 0x1p64) return x > 0 ? kMax : kMin;
    if (magnitude < 0.5) return a;  // |x| < 1/2 never moves an integer's rounding
    // Exact sum as a fraction over 2^53: x = M * 2^e with e >= -53 here.
    const Split s = split(magnitude);
    const int scale = s.exponent < 0 ? -s.exponent : 0;
    const i128 ax = static_cast<i128>(s.mantissa) << (s.exponent > 0 ? s.exponent : 0);
    const i128 sum = (static_cast<i128>(a) << scale) + (x < 0 ? -ax : ax);
    const bool negative = sum < 0;
    const u128 rounded = shift_round(static_cast<u128>(negative ? -sum : sum), scale);
    return apply_sign(negative, rounded);
}

std::int64_t minus(double x, std::int64_t a)
{
    if (a != kMin) return b_plus(-a, x);
    // x + 2^63 exactly.
    if (std::isnan(x)) return 0;
    if (x >= 0.0) return kMax;
    if (std::isinf(x) || x <= -0x1p64) return kMin;
    const double magnitude = std::fabs(x);
    if (magnitude < 0.5) return kMax;  // 2^63 - |x| rounds to 2^63, which saturates
    const Split s = split(magnitude);
    const int scale = s.exponent < 0 ? -s.exponent : 0;
    const i128 ax = static_cast<i128>(s.mantissa) << (s.exponent > 0 ? s.exponent : 0);
    const i128 sum = (static_cast<i128>(1) << (63 + scale)) - ax;
    const bool negative = sum < 0;
    return apply_sign(negative, shift_round(static_cast<u128>(negative ? -sum : sum), scale));
}

std::int64_t c_times(double x, std::int64_t a)
{
    if (std::isnan(x) || x == 0.0 || a == 0) return 0;
    const bool negative = (a < 0) != (x < 0);
    if (std::isinf(x)) return negative ? kMin : kMax;
    return apply_sign(negative, product_magnitude(magnitude_of(a), split(std::fabs(x))));
}

std::int64_t c_times(std::int64_t a) { return c_times(25000.000000000004, a); }

bool eml_i64relops(double x, std::int64_t a) { return eml_i64relops(a, x); }

bool eml_i64relops(std::int64_t a, double x)
{
    if (std::isnan(x)) return false;
    if (x < -0x1p63) return true;
    if (x >= 0x1p63) return false;
    // a is an integer: a >= x exactly when a >= ceil(x), and ceil(x) fits int64 here.
    return a >= static_cast<std::int64_t>(std::ceil(x));
}

namespace coder::internal {

std::int64_t i64ddiv(std::int64_t a, double x)
{
    if (a == 0) return 0;
    if (std::isnan(x) || std::isinf(x)) return 0;
    const bool negative = (a < 0) != std::signbit(x);
    if (x == 0.0) return negative ? kMin : kMax;
    const std::uint64_t dividend = magnitude_of(a);
    const Split s = split(std::fabs(x));
    u128 quotient;
    if (s.exponent >= 0) {
        if (s.exponent > 12) return 0;  // |x| >= 2^65 > 4|a|
        const u128 divisor = static_cast<u128>(s.mantissa) << s.exponent;
        quotient = dividend / divisor;
        if (2 * (dividend % divisor) >= divisor) ++quotient;
    } else {
        const int shift = -s.exponent;
        if (bit_length(dividend) + shift > 127) return negative ? kMin : kMax;  // quotient >= 2^72
        const u128 numerator = static_cast<u128>(dividend) << shift;
        quotient = numerator / s.mantissa;
        if (2 * (numerator % s.mantissa) >= s.mantissa) ++quotient;
    }
    return apply_sign(negative, quotient);
}

}  // namespace coder::internal
}  // namespace ZD
