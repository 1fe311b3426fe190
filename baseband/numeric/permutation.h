// Dimension reordering of N-dimensional arrays. An order that keeps the
// relative order of the dimensions of size other than 1 moves no data: the
// storage is copied linearly; otherwise every element goes to its permuted place.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// True when perm moves no data (see the member list for the entries read and
// the dimensions whose emptiness decides at once).
bool b_nomovement(const double perm[4], const coder::array<creal32_T, 3>& a);
bool b_nomovement(const double perm[3], const coder::array<creal_T, 3>& a);
bool nomovement(const double perm[4], const coder::array<signed char, 3>& a);
bool nomovement(const double perm[3], const coder::array<float, 3>& a);
bool nomovement(const double perm[3], const coder::array<double, 2>& a);
bool nomovement(const double perm[4], const coder::array<creal32_T, 3>& a);
bool nomovement(const double perm[4], const coder::array<creal32_T, 4>& a);
bool nomovement(const double perm[3], const coder::array<creal_T, 2>& a);
bool nomovement(const double perm[3], const coder::array<creal_T, 3>& a);

void b_permute(const coder::array<signed char, 4>& a, coder::array<signed char, 4>& b);  // [1 3 4 2]
void b_permute(const coder::array<creal32_T, 4>& a, coder::array<creal32_T, 4>& b);      // [3 4 1 2]
void b_permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 3>& b);          // [3 2 1]
void c_permute(const coder::array<creal32_T, 4>& a, coder::array<creal32_T, 4>& b);      // [1 4 3 2]
void c_permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 3>& b);          // [1 3 2]
void d_permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 3>& b);          // [3 1 2]
void permute(const coder::array<signed char, 2>& a, coder::array<signed char, 3>& b);    // [1 4 2 3]
void permute(const coder::array<signed char, 3>& a, coder::array<signed char, 3>& b);    // [1 3 2]
void permute(const coder::array<signed char, 3>& a, coder::array<signed char, 4>& b);    // [1 3 4 2]
void permute(const coder::array<signed char, 4>& a, coder::array<signed char, 4>& b);    // [1 4 3 2]
void permute(const coder::array<float, 4>& a, coder::array<float, 4>& b);                // [1 4 3 2]
void permute(const coder::array<float, 4>& a, coder::array<float, 3>& b);                // [1 4 3 2]
void permute(const coder::array<float, 5>& a, coder::array<float, 5>& b);                // [1 5 2 3 4]
void permute(const coder::array<float, 5>& a, coder::array<float, 4>& b);                // [1 5 2 3 4]
void permute(const coder::array<double, 2>& a, coder::array<double, 3>& b);              // [1 3 2]
void permute(const coder::array<creal32_T, 2>& a, coder::array<creal32_T, 3>& b);        // [1 3 2]
void permute(const coder::array<creal32_T, 3>& a, coder::array<creal32_T, 3>& b);        // [1 3 2]
void permute(const coder::array<creal32_T, 4>& a, coder::array<creal32_T, 4>& b);        // [1 3 4 2]
void permute(const coder::array<creal32_T, 4>& a, coder::array<creal32_T, 3>& b);        // [1 3 4 2]
void permute(const coder::array<creal_T, 2>& a, coder::array<creal_T, 3>& b);            // [1 3 2]
void permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 3>& b);            // [2 1 3]
void permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 2>& b);            // [1 3 2]

}  // namespace ZD
