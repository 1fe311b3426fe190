// Small pure helpers: rational approximation, remainder by 4, element
// repetition, the free size of a reshape, rounding half away from zero, degree
// sine, square root, squeezing a singleton middle dimension, running row sums.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <cstdint>

namespace ZD {

// Continued-fraction approximation of x within tolerance: returns the numerator
// (carrying the sign), writes the non-negative denominator.
double scalarRat(double x, double tolerance, double& denominator);
// scalarRat with the relative tolerance 1e-6 * |x|.
double rat(double x, double& denominator);
// Truncated remainder of x by 4; NaN for a non-finite x.
double b_rem(double x);
// Each element twice: out[2i] = out[2i+1] = v[i].
void repelem(const coder::array<bool, 1>& v, coder::array<bool, 1>& out);

float b_round(float x);
double b_round(double x);
std::int64_t b_round(std::int64_t x);
// Replaces an angle in degrees by its sine; exact at multiples of 90 degrees.
void b_sind(double& x);
void b_sqrt(float& x);
void b_sqrt(double& x);
// m x 1 x n into m x n (n x 1 when m = 1, m x 1 when n = 1).
void squeeze(const coder::array<creal32_T, 3>& a, coder::array<creal32_T, 2>& out);

namespace coder::internal {
// The size of the free dimension of a reshape of count elements when the other
// sizes are given (truncated to integers); 0 when their product is not positive.
int computeDimsData(int count);
int computeDimsData(int count, double s1);
int computeDimsData(int count, double s1, double s2);
int computeDimsData(int count, double s1, double s2, double s3);
int computeDimsData(int count, double s1, double s2, double s3, double s4);
int b_computeDimsData(int count);  // the given size is 8
int c_computeDimsData(int count);  // the given size is 52
// Running sum along a 1 x n row, in place.
void useConstantDim(coder::array<double, 2>& x);
}  // namespace coder::internal

}  // namespace ZD

// out = a ./ single(g(idx)) with singleton rows expanded, as R x 1 x C.
void binary_expand_op_143(coder::array<creal32_T, 3>& out, const coder::array<creal32_T, 2>& a,
                          const coder::array<double, 1>& g, const coder::array<double, 1>& idx,
                          const coder::array<double, 1>& s);
