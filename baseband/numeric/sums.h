// Sums of the baseband. Every dense floating sum uses one fixed order: the summed
// dimension is cut into blocks of 1024 elements, each block is added left to
// right starting from its first element, and the block sums are added in block
// order. Single-precision data is summed in single precision; integer and
// logical data is converted exactly to double first.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// Sums along dimension 2 of R x L x C x D into R x 1 x C x D.
void b_sum(const coder::array<float, 4>& x, coder::array<float, 4>& y);
// Sums along dimension 2 of R x L x 1 x D into R x 1 x 1 x D (third extent not read).
void b_sum(const coder::array<creal32_T, 4>& x, coder::array<creal32_T, 4>& y);

double sum(const coder::array<unsigned int, 1>& x);
// Sum of a 1 x L row (first extent not read).
double sum(const coder::array<double, 2>& x);
// A scalar is its own sum, bit for bit.
double sum(double x);
// Exact sum of exactly 17 signed bytes.
double sum(const signed char x[17]);
// L x 1 x P summed along dimension 1 into 1 x 1 x P (second extent not read).
void sum(const coder::array<float, 3>& x, coder::array<float, 3>& y);
// R x L x 1 x D summed along dimension 2 into R x 1 x 1 x D (third extent not read).
void sum(const coder::array<float, 4>& x, coder::array<float, 4>& y);
// M x N x L summed along dimension 3 into M x N.
void sum(const coder::array<double, 3>& x, coder::array<double, 2>& y);
// M x L summed along dimension 2 into a column of M.
void sum(const coder::array<creal32_T, 2>& x, coder::array<creal32_T, 1>& y);
// L x N x P summed along dimension 1 into 1 x N x P.
void sum(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 3>& y);
// M x 1 x L summed along dimension 3 into a column of M (second extent not read).
void sum(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 1>& y);
// 1 x M x L summed along dimension 3 into 1 x M (first extent not read).
void sum(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 2>& y);
// M x N x L x Q summed along dimension 3 into M x N x 1 x Q.
void sum(const coder::array<creal32_T, 4>& x, coder::array<creal32_T, 4>& y);
// 1 x n row of singles (first extent not read); the same routine as b_combineVectorElements.
float sum(const coder::array<float, 2>& x);
// m x n singles summed along dimension 2 into m values; the same as b_combineVectorElements.
void sum(const coder::array<float, 2>& x, coder::array<float, 1>& y);

float b_combineVectorElements(const coder::array<float, 1>& x);
float b_combineVectorElements(const coder::array<float, 2>& x);
double b_combineVectorElements(const coder::array<double, 1>& x);
void b_combineVectorElements(const coder::array<float, 2>& x, coder::array<float, 1>& y);
// m x n x p summed along dimension 2 into m x 1 x p.
void b_combineVectorElements(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 3>& y);

// Counts of true elements.
int c_combineVectorElements(const coder::array<bool, 1>& x);
int combineVectorElements(const coder::array<bool, 2>& x);  // 1 x n, first extent not read
void d_combineVectorElements(const coder::array<bool, 2>& x, coder::array<int, 2>& y);  // per column
int e_combineVectorElements(bool x);

namespace coder::internal {
// Number of true elements of each page of an m x n x p array, as 1 x 1 x p doubles.
void applyToMultipleDims(const coder::array<bool, 3>& x, coder::array<double, 3>& y);
}  // namespace coder::internal

}  // namespace ZD
