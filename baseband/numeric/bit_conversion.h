// Conversions between bit vectors and integer values. Three bit orders exist:
// MSB first (bi2de, b_bi2de, the fixed bit2int), LSB first (the bi2deRightMSB
// members and their bi2deOptimized wrappers, the array bit2int), and integer to
// bits LSB first (de2biBase2RightMSB, de2biOptimized). Bits are weighted by
// their numeric value, so a non-binary element contributes value * weight.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

signed char bi2de(const signed char x[7]);  // weights 64 .. 1
short b_bi2de(const signed char x[8]);      // weights 128 .. 1
double bi2de(const coder::array<double, 1>& x);  // first 12 elements, weights 2048 .. 1
signed char bit2int(const signed char x[7]);     // 64 b1 + ... + b7, modulo 256
// Groups of 8 elements, first of each group weight 1; trailing elements ignored.
void bit2int(const coder::array<double, 1>& x, coder::array<double, 1>& y);

namespace comm::internal::utilities {
double b_bi2deRightMSB(const coder::array<double, 1>& x);  // first 17
double b_bi2deRightMSB(const double x[6]);
double bi2deRightMSB(const coder::array<double, 1>& x);  // first 9
double bi2deRightMSB(const coder::array<double, 2>& x);  // a 1 x n row
double bi2deRightMSB(const double x[7]);
// The first 24 elements read as 3 x 8: y[j] = sum over k of x(j, k) 2^k.
void bi2deRightMSB(const coder::array<double, 1>& x, double y[3]);
// m x 8 bytes, column 1 least significant, into m values.
void bi2deRightMSB(const coder::array<double, 2>& x, coder::array<double, 1>& y);
double c_bi2deRightMSB(const coder::array<double, 1>& x);  // first 19
double c_bi2deRightMSB(const double x[3]);
double d_bi2deRightMSB(const coder::array<double, 1>& x);  // first 21
double d_bi2deRightMSB(const double x[2]);
double e_bi2deRightMSB(const coder::array<double, 1>& x);  // first 14
double e_bi2deRightMSB(const double x[4]);
double f_bi2deRightMSB(const coder::array<double, 1>& x);  // first 16
double g_bi2deRightMSB(const coder::array<double, 1>& x);  // first 12
double h_bi2deRightMSB(const coder::array<double, 1>& x);  // first 8

// n values to n x 8 bits (column 1 least significant): floor(v / 2^k) mod 2.
void de2biBase2RightMSB(const coder::array<double, 1>& d, coder::array<double, 2>& y);
// The w low bits of one value as a 1 x w row.
void de2biBase2RightMSB(double d, double w, coder::array<double, 2>& y);
}  // namespace comm::internal::utilities

}  // namespace ZD

// Wrappers on signed and unsigned bytes (LSB first) and the further exported
// names of the same conversions.
double bi2deOptimized(const signed char x[7]);
double b_bi2deOptimized(const signed char x[16]);
double c_bi2deOptimized(const signed char x[2]);
double d_bi2deOptimized(const signed char x[17]);
double e_bi2deOptimized(const signed char x[19]);
double f_bi2deOptimized(const signed char x[21]);
double g_bi2deOptimized(const signed char x[4]);
double h_bi2deOptimized(const signed char x[8]);
void bi2deOptimized(const coder::array<unsigned char, 2>& x, coder::array<double, 1>& y);
void bi2deOptimized(const coder::array<double, 2>& x, coder::array<double, 1>& y);
double bi2deOptimized(const coder::array<double, 2>& x);
double bi2deOptimized(const double x[6]);
double bi2deOptimized(double x);
double b_bi2deOptimized(const double x[3]);
double b_bi2deOptimized(const coder::array<double, 1>& x);
double c_bi2deOptimized(const coder::array<double, 1>& x);
double c_bi2deOptimized(const double x[4]);
void de2biOptimized(const coder::array<double, 1>& d, coder::array<double, 2>& y);
void de2biOptimized(const coder::array<unsigned char, 1>& d, coder::array<double, 2>& y);
