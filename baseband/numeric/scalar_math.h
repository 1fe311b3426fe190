// The smallest routines of the numeric core: integer division with defined
// results for a zero divisor, power with IEEE special cases, magnitudes,
// arctangents, degree cosine, numeric-to-character conversion and labels.
#pragma once

#include "baseband/numeric/baseband_enums.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/option_words.h"

#include <cstdint>

// Quotient rounded toward zero; a zero denominator gives the saturated extreme
// of the numerator's sign.
int div_s32(int numerator, int denominator);
// Quotient rounded toward minus infinity; the denominator is never 0.
int div_nzp_s32_floor(int numerator, int denominator);
double rt_powd_snf(double u0, double u1);
float rt_powf_snf(float u0, float u1);

// Text "CBW%d" of a bandwidth, as a 1 x L character row.
void CBWEnum2String(CBWEnum bandwidth, coder::array<char, 2>& out);

namespace ZD {

float b_abs(float x);
double b_abs(double x);
double b_abs(const creal_T& x);
float b_abs(const creal32_T& x);
void b_abs(const coder::array<float, 1>& x, coder::array<float, 1>& y);
void b_abs(const coder::array<double, 1>& x, coder::array<double, 1>& y);
void b_abs(const coder::array<creal32_T, 1>& x, coder::array<float, 1>& y);
void b_abs(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y);
void b_abs(const coder::array<creal32_T, 3>& x, coder::array<float, 3>& y);  // m x 1 x p
void b_abs(const coder::array<creal_T, 1>& x, coder::array<double, 1>& y);
void b_abs(const double x[2], double y[2]);
void c_abs(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y);  // 2 x n
void c_abs(const coder::array<creal32_T, 3>& x, coder::array<float, 3>& y);
void d_abs(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y);  // 3 x n
void e_abs(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y);  // 1 x n

// Phase of each element (single precision).
void angle(const coder::array<creal32_T, 1>& x, coder::array<float, 1>& y);
void angle(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y);  // 1 x n
void angle(const coder::array<creal32_T, 3>& x, coder::array<float, 3>& y);

double b_ceil(double x);
// Replaces an angle in degrees by its cosine; exact at multiples of 90 degrees.
void b_cosd(double& x);
namespace detail {
// cos(x - 90 quarterTurnsBack) for x in degrees (so 1 gives the sine): x is
// reduced to within 45 degrees of a multiple of 90 before the one call of cos
// or sin, which makes multiples of 90 exact. NaN for a non-finite x.
double cosineOfDegrees(double x, int quarterTurnsBack);
}  // namespace detail
// n x 2 numbers to n x 2 characters: truncated, modulo 256, NaN and Inf to 0.
void b_char(const coder::array<double, 2>& x, coder::array<char, 2>& y);
// Exchanges the two elements when the shift is odd.
void circshift(int a[2], int shift);

namespace coder::internal {
double checkNonEmptyCellValueList(const coder::array<double, 2>& list);

namespace scalar {
float b_atan2(float y, float x);
double b_atan2(double y, double x);
void b_atanh(float* x);
}  // namespace scalar
}  // namespace coder::internal

}  // namespace ZD
