/*
 * Turns bit fields into numbers and numbers into bit fields, with the values held mostly as
 * doubles. Small templates do the arithmetic, the utilities members fix the field length and bit
 * order, and the global Optimized functions convert their input to double where needed and pass it
 * on. Bit matrices hold one number per row and are stored by columns, so neighbouring bits of a
 * number lie one column height apart. Most conversions take the lowest bit first, but bi2de and
 * the seven-bit bit2int take the highest first. Nothing is kept between calls.
 */
#include "baseband/numeric/bit_conversion.h"

#include "baseband/numeric/scalar_math.h"
#include "baseband/numeric/sums.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace ZD {

namespace {

// Sum of x[k] * 2^k over n elements (LSB first).
template <typename T>
double lsb_first(const T* x, int n)
{
    // Each element is added as it is, without a check for 0 or 1. Bits 1, 0, 1, 1 give 1 + 4 + 8 =
    // 13, a NaN makes the sum NaN, and n = 0 gives 0.
    double y = 0.0;
    double weight = 1.0;
    for (int k = 0; k < n; ++k) {
        y += static_cast<double>(x[k]) * weight;
        weight *= 2.0;
    }
    return y;
}

// The same with the weights from the power routine, as a running sum.
double lsb_first_running(const double* x, int n)
{
    double y = 0.0;
    for (int k = 0; k < n; ++k) y += x[k] * rt_powd_snf(2.0, static_cast<double>(k));
    return y;
}

// The first n elements of a fixed-length field held in an array.
const double* leading(const coder::array<double, 1>& x, int n)
{
    // The assert is gone in builds with NDEBUG, so the caller must supply at least n elements.
    // Elements beyond n are ignored.
    assert(x.numel() >= n && "field shorter than its fixed length");
    (void)n;
    return x.data();
}

// MSB first: starts from the last element, adds the others that are not 0.
template <typename T>
double msb_first(const T* x, int n)
{
    // The last element is read before the loop, so n must be at least 1. Bits 1, 1, 0 give 0 + 2 +
    // 4 = 6.
    double y = static_cast<double>(x[n - 1]);
    double weight = 2.0;
    for (int k = n - 2; k >= 0; --k) {
        if (x[k] != 0) y += static_cast<double>(x[k]) * weight;
        // Doubled outside the test, so a skipped 0 still moves the weight on to the next place.
        weight *= 2.0;
    }
    return y;
}

// floor(v * 2^-k) mod 2, NaN for NaN and infinities.
double bit_of(double v, double scale)
{
    // For v = 6 and scale 0.5 the floor is 3, which is odd, so bit 1 of 6 is 1.
    const double f = std::floor(v * scale);
    if (!std::isfinite(f)) return std::numeric_limits<double>::quiet_NaN();
    return std::fmod(f, 2.0);
}

// Writes bit k of every value into column k, halving the scale per column. Bits above the eighth
// are dropped: 300 gives the bits of 44, which are 0 0 1 1 0 1 0 0.
template <typename T>
void to_bytes(const T* d, int n, coder::array<double, 2>& y)
{
    y.set_size(n, 8);
    double scale = 1.0;
    for (int k = 0; k < 8; ++k) {
        for (int r = 0; r < n; ++r) y[r + n * k] = bit_of(static_cast<double>(d[r]), scale);
        scale *= 0.5;
    }
}

// Undoes to_bytes for whole values from 0 to 255. x must have eight columns, as the loop reads
// that many whatever its real width.
template <typename T>
void from_bytes(const T* x, int m, coder::array<double, 1>& y)
{
    y.set_size(m);
    for (int r = 0; r < m; ++r) {
        double v = 0.0;
        double weight = 1.0;
        for (int k = 0; k < 8; ++k) {
            v += static_cast<double>(x[r + m * k]) * weight;
            weight *= 2.0;
        }
        y[r] = v;
    }
}

}  // namespace

signed char bi2de(const signed char x[7])
{
    return static_cast<signed char>(static_cast<int>(msb_first(x, 7)) & 0xFF);
}

short b_bi2de(const signed char x[8])
{
    // Eight bits reach 255, more than a signed char holds, hence the wider return type than for
    // seven bits.
    return static_cast<short>(static_cast<int>(msb_first(x, 8)) & 0xFFFF);
}

double bi2de(const coder::array<double, 1>& x) { return msb_first(leading(x, 12), 12); }  // NaN counts as not 0

signed char bit2int(const signed char x[7])
{
    unsigned int y = 0;
    // The first element gets weight 64, so 1 0 0 0 0 0 1 gives 65. An element of -1 counts as 255
    // because of the unsigned conversion.
    for (int k = 0; k < 7; ++k) y += static_cast<unsigned int>(static_cast<unsigned char>(x[k])) << (6 - k);
    return static_cast<signed char>(y & 0xFFU);
}

// Unlike the overload for seven bits, this one takes the lowest bit of each group first. An
// incomplete last group is ignored: 20 bits give two values and the last four are not read.
void bit2int(const coder::array<double, 1>& x, coder::array<double, 1>& y)
{
    const int groups = static_cast<int>(static_cast<double>(x.size(0)) * 0.125);
    y.set_size(groups);
    for (int j = 0; j < groups; ++j) y[j] = lsb_first(x.data() + 8LL * j, 8);
}

namespace comm::internal::utilities {

// The field length depends on both the name and the argument type: under this name an array is
// read as 17 bits and a plain pointer as 6. Changing the type of an argument can therefore change
// how many bits are read.
double b_bi2deRightMSB(const coder::array<double, 1>& x) { return lsb_first(leading(x, 17), 17); }
double b_bi2deRightMSB(const double x[6]) { return lsb_first(x, 6); }
double bi2deRightMSB(const coder::array<double, 1>& x) { return lsb_first(leading(x, 9), 9); }
double bi2deRightMSB(const coder::array<double, 2>& x) { return lsb_first(x.data(), x.size(1)); }
double bi2deRightMSB(const double x[7]) { return lsb_first(x, 7); }

void bi2deRightMSB(const coder::array<double, 1>& x, double y[3])
{
    assert(x.numel() >= 24 && "three octets of bits");
    for (int j = 0; j < 3; ++j) {
        double v = 0.0;
        for (int k = 0; k < 8; ++k) {
            const double weight = static_cast<double>(static_cast<unsigned char>(rt_powd_snf(2.0, k)));
            // The 24 bits are a 3 x 8 matrix stored by columns, so bit k of octet j is at j + 3 *
            // k, not at 8 * j + k.
            v += x[j + 3 * k] * weight;
        }
        y[j] = v;
    }
}

void bi2deRightMSB(const coder::array<double, 2>& x, coder::array<double, 1>& y)
{
    from_bytes(x.data(), x.size(0), y);
}

double c_bi2deRightMSB(const coder::array<double, 1>& x) { return lsb_first(leading(x, 19), 19); }
double c_bi2deRightMSB(const double x[3]) { return lsb_first(x, 3); }
double d_bi2deRightMSB(const coder::array<double, 1>& x) { return lsb_first(leading(x, 21), 21); }
double d_bi2deRightMSB(const double x[2]) { return lsb_first(x, 2); }
double e_bi2deRightMSB(const coder::array<double, 1>& x) { return lsb_first(leading(x, 14), 14); }
double e_bi2deRightMSB(const double x[4]) { return lsb_first(x, 4); }
double f_bi2deRightMSB(const coder::array<double, 1>& x) { return lsb_first_running(leading(x, 16), 16); }
double g_bi2deRightMSB(const coder::array<double, 1>& x) { return lsb_first_running(leading(x, 12), 12); }
double h_bi2deRightMSB(const coder::array<double, 1>& x) { return lsb_first_running(leading(x, 8), 8); }

void de2biBase2RightMSB(const coder::array<double, 1>& d, coder::array<double, 2>& y)
{
    to_bytes(d.data(), d.size(0), y);
}

void de2biBase2RightMSB(double d, double w, coder::array<double, 2>& y)
{
    // A NaN width gives a single NaN, and a width below 1 gives an empty row.
    if (std::isnan(1.0 - w)) {
        y.set_size(1, 1);
        y[0] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (w < 1.0) {
        y.set_size(1, 0);
        return;
    }
    // Cutting 1 - w toward zero rounds the width down: w = 3.5 gives 1 - (-2) = 3 bits, and d = 6
    // then gives 0, 1, 1.
    const int count = static_cast<int>(1.0 - std::trunc(1.0 - w));
    y.set_size(1, count);
    for (int k = 0; k < count; ++k) y[k] = bit_of(d, rt_powd_snf(2.0, -static_cast<double>(k)));
}

}  // namespace comm::internal::utilities
}  // namespace ZD

namespace util = ZD::comm::internal::utilities;

namespace {

// Signed bits converted to doubles (sign kept) and handed to the LSB-first
// member of their length.
template <int N>
double signed_bits(const signed char* x, double (*member)(const coder::array<double, 1>&))
{
    // Declared before the view so that it outlives it. N must be at least the number of elements
    // the member reads.
    double bits[N];
    for (int k = 0; k < N; ++k) bits[k] = static_cast<double>(x[k]);
    coder::array<double, 1> view;
    view.set(bits, N);
    return member(view);
}

template <int N>
double signed_bits(const signed char* x, double (*member)(const double*))
{
    double bits[N];
    for (int k = 0; k < N; ++k) bits[k] = static_cast<double>(x[k]);
    return member(bits);
}

// signed_bits accepts two kinds of function pointer, so an overloaded member name alone would be
// ambiguous. Each of these wrappers settles on one signature.
double row_of_seven(const double* x) { return util::bi2deRightMSB(x); }
double pair(const double* x) { return util::d_bi2deRightMSB(x); }
double quad(const double* x) { return util::e_bi2deRightMSB(x); }
double seventeen(const coder::array<double, 1>& x) { return util::b_bi2deRightMSB(x); }
double nineteen(const coder::array<double, 1>& x) { return util::c_bi2deRightMSB(x); }
double twenty_one(const coder::array<double, 1>& x) { return util::d_bi2deRightMSB(x); }

}  // namespace

double bi2deOptimized(const signed char x[7]) { return signed_bits<7>(x, row_of_seven); }
double b_bi2deOptimized(const signed char x[16]) { return signed_bits<16>(x, util::f_bi2deRightMSB); }
double c_bi2deOptimized(const signed char x[2]) { return signed_bits<2>(x, pair); }
double d_bi2deOptimized(const signed char x[17]) { return signed_bits<17>(x, seventeen); }
double e_bi2deOptimized(const signed char x[19]) { return signed_bits<19>(x, nineteen); }
double f_bi2deOptimized(const signed char x[21]) { return signed_bits<21>(x, twenty_one); }
double g_bi2deOptimized(const signed char x[4]) { return signed_bits<4>(x, quad); }
double h_bi2deOptimized(const signed char x[8]) { return signed_bits<8>(x, util::h_bi2deRightMSB); }

void bi2deOptimized(const coder::array<unsigned char, 2>& x, coder::array<double, 1>& y)
{
    ZD::coder::array<double, 2> bits;
    bits.set_size(x.size(0), 8);
    // Copies in storage order, which keeps rows and columns in place only if x has eight columns.
    for (int k = 0; k < bits.numel(); ++k) bits[k] = static_cast<double>(x[k]);
    util::bi2deRightMSB(bits, y);
}

void bi2deOptimized(const coder::array<double, 2>& x, coder::array<double, 1>& y) { util::bi2deRightMSB(x, y); }
double bi2deOptimized(const coder::array<double, 2>& x) { return util::bi2deRightMSB(x); }
double bi2deOptimized(const double x[6]) { return util::b_bi2deRightMSB(x); }
double bi2deOptimized(double x) { return ZD::sum(x); }
double b_bi2deOptimized(const double x[3]) { return util::c_bi2deRightMSB(x); }
// The letter prefixes do not match those of the utilities members: the array form of b_ reads 12
// bits through g_, and that of c_ reads 9.
double b_bi2deOptimized(const coder::array<double, 1>& x) { return util::g_bi2deRightMSB(x); }
double c_bi2deOptimized(const coder::array<double, 1>& x) { return util::bi2deRightMSB(x); }
double c_bi2deOptimized(const double x[4]) { return util::e_bi2deRightMSB(x); }

void de2biOptimized(const coder::array<double, 1>& d, coder::array<double, 2>& y) { util::de2biBase2RightMSB(d, y); }

void de2biOptimized(const coder::array<unsigned char, 1>& d, coder::array<double, 2>& y)
{
    ZD::coder::array<double, 1> values;
    values.set_size(d.size(0));
    for (int k = 0; k < d.size(0); ++k) values[k] = static_cast<double>(d[k]);
    util::de2biBase2RightMSB(values, y);
}
