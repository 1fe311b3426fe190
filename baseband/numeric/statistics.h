// Small numeric building blocks: evenly spaced points, logarithms and decibels,
// means, extrema with positions, the modulo family, next power of two,
// polar-to-Cartesian conversion and element-wise squares.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// count points from 0 to last (1 x floor(count)); the last point is exact.
void linspace(double last, double count, coder::array<double, 2>& y);
void b_log(creal_T& z);
float b_log2(float x);
double b_log2(double x);
float mag2db(float x);
double mag2db();  // 20 log10(32768)

void b_mean(const coder::array<float, 2>& x, coder::array<float, 2>& y);  // 3 x n -> 1 x n
void mean(const coder::array<float, 2>& x, coder::array<float, 2>& y);    // 2 x n -> 1 x n
float mean(const coder::array<float, 1>& x);
float mean(const coder::array<float, 2>& x);  // 1 x n
float mean(const coder::array<float, 3>& x);  // 1 x 1 x n
double mean(const coder::array<double, 1>& x);
// S1 x S2 x S3 averaged along dimension 2 into S1 x 1 x S3.
void mean(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 3>& y);

double b_mod(double x);  // mod(x, 2)
double c_mod(double x);  // mod(x, 4)
double d_mod(double x);  // mod(x, 3)
double e_mod(double x);  // mod(x, 8)
double f_mod(double x);  // mod(x, -4), in (-4, 0] with a zero of -0
double b_mod(double a, double b);
long long b_mod(long long a, long long b);

int nextpow2(int a);
double nextpow2(double x);

// x = cos(theta) .* r, y = sin(theta) .* r.
void pol2cart(const coder::array<float, 3>& theta, const coder::array<float, 3>& r, coder::array<float, 3>& x,
              coder::array<float, 3>& y);
void power(const coder::array<float, 1>& x, coder::array<float, 1>& y);
void power(const coder::array<float, 2>& x, coder::array<float, 2>& y);
void power(const coder::array<float, 3>& x, coder::array<float, 3>& y);

namespace coder::internal {

// Extrema ignore NaN unless every element is NaN; the first extreme position wins.
float maximum(const coder::array<float, 1>& x);
float maximum(const coder::array<float, 1>& x, int& idx);
double maximum(const coder::array<double, 1>& x);
double maximum(const coder::array<double, 1>& x, int& idx);
double maximum(const coder::array<double, 2>& x);  // 1 x n
float minimum(const coder::array<float, 1>& x);
float minimum(const coder::array<float, 2>& x, int& idx);    // 1 x n
double minimum(const coder::array<double, 2>& x, int& idx);  // 1 x n
double minimum(const coder::array<double, 3>& x, int& idx);  // 1 x 1 x n
float maximum2(float x);  // fmaxf(x, 0)
double maximum2(double a, double b);
float minimum2(float a, double b);
double minimum2(double a, double b);

namespace scalar {
double g_mod(double a, double b);
}  // namespace scalar
}  // namespace coder::internal

}  // namespace ZD
