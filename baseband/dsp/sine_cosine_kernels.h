// The cosine and sine of single-precision phases, as interchangeable kernels
// for the instruction sets the processor may offer. The vector forms give the
// values of the C library's single-precision sine and cosine on processors
// where that library takes its fused multiply-add form: the same reduction by
// quarter turns and the same polynomials in double precision, step for step,
// checked against the library over every phase of magnitude below 128.
// Phases of magnitude 120 or more and phases that are not finite take the
// library's routines.
//
// The steps, in double precision: a phase below 2^-12 in magnitude (by the
// exponent field of its bits) has itself as sine and one as cosine; below
// pi/4 the polynomials take it as it is; below 120 it is reduced by the
// nearest multiple n of a quarter turn (n from the product with 2^24 2/pi,
// truncated, plus 2^23, shifted down by 24), the remainder x - n pi/2 in one
// fused step, the sine's argument negated for n mod 4 of 1 and 2, the cosine
// polynomial negated for n mod 4 of 2 and 3 (the library negates its
// coefficients: the same values, rounding to nearest being symmetric) and the
// sine and cosine exchanged for odd n. The polynomials:
//   sin = (x + x^3 s1) + x^5 (s2 + x^2 s3)
//   cos = ((c0 + x^2 c1) + x^4 c2) + x^6 (c3 + x^2 c4)
// each product-and-sum one fused step, rounded to single precision at the end.
#pragma once

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// out[i] = {cos(phase[i]), sin(phase[i])} for i < n.
using SineCosineKernel = void(const float* phase, int n, creal32_T* out);

void sineCosineGeneric(const float* phase, int n, creal32_T* out);
void sineCosineAvx2(const float* phase, int n, creal32_T* out);
void sineCosineAvx512(const float* phase, int n, creal32_T* out);

namespace sine_cosine {

constexpr double kQuarterTurnsPerRadian = 0x1.45f306dc9c883p+23;  // 2^24 2/pi
constexpr double kQuarterTurn = 0x1.921fb54442d18p+0;
constexpr double kC0 = 1.0, kC1 = -0x1.ffffffd0c621cp-2, kC2 = 0x1.55553e1068f19p-5, kC3 = -0x1.6c087e89a359dp-10,
                 kC4 = 0x1.99343027bf8c3p-16;
constexpr double kS1 = -0x1.555545995a603p-3, kS2 = 0x1.1107605230bc4p-7, kS3 = -0x1.994eb3774cf24p-13;
// Exponent-field classes (bits 20 .. 30 of the phase): tiny below, plain
// below, reduced up to; larger ones and non-finite ones are left to the library.
constexpr int kTinyBelow = 0x398;
constexpr int kPlainBelow = 0x3f4;
constexpr int kReducedUpTo = 0x42e;

}  // namespace sine_cosine

const numeric::KernelRegistry<SineCosineKernel, 3>& sineCosineKernels();

}  // namespace ZD
