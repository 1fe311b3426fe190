/*
 * Evaluates two rotation index formulas element by element in double arithmetic, with operands of
 * one element spread over the result length. Both build a position from a group start s x a and a
 * floored remainder within the group.
 */
#include "baseband/fec/bcc/interleaver_index_formulas.h"

#include <cmath>

namespace ZD {

namespace {

// Floored modulo: the result has the sign of the divisor; a zero divisor gives a.
double floorMod(double a, double b)
{
    if (b == 0.0) return a;
    const double r = a - std::floor(a / b) * b;
    // Rounding can lift the remainder of a tiny negative a to b itself, which would fall into the
    // next group.
    return r == b ? 0.0 : r;
}

int broadcastLength(int a, int b, int c)
{
    if (c != 1) return c;
    if (b != 1) return b;
    return a;
}

// An operand shorter than the broadcast length (outside the contract) reads as 0.
double element(const coder::array<double, 2>& x, int e)
{
    if (x.numel() == 1) return x[0];
    return e < x.numel() ? x[e] : 0.0;
}

}  // namespace

void binary_expand_op_10(coder::array<int, 1>& out, const coder::array<double, 1>& v, double s,
                         const coder::array<double, 2>& a, const coder::array<double, 2>& b, double base,
                         const coder::array<double, 2>& c)
{
    const int length = broadcastLength(a.numel(), b.numel(), c.numel());
    out.set_size(length);
    for (int e = 0; e < length; ++e) {
        const double position = s * element(a, e) + floorMod(base + element(b, e) - element(c, e), s);
        // A NaN position also fails this test and gives 0 instead of an invalid index.
        const bool inside = position >= 0.0 && position < static_cast<double>(v.numel());
        out[e] = inside ? static_cast<int>(v[static_cast<int>(position)]) - 1 : 0;
    }
}

void binary_expand_op_118(coder::array<double, 1>& out, double s, const coder::array<double, 2>& a,
                          const coder::array<double, 2>& b, const coder::array<double, 2>& c)
{
    const int length = broadcastLength(a.numel(), b.numel(), c.numel());
    out.set_size(length);
    for (int e = 0; e < length; ++e) {
        // With s = 3, a = 2, b = 7 and c = 1 this is 6 + (8 mod 3) + 1 = 9.
        out[e] = s * element(a, e) + floorMod(element(b, e) + element(c, e), s) + 1.0;
    }
}

}  // namespace ZD
