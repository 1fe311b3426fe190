// Set algebra on double vectors of integral values (differences, intersections,
// complements within 1..N) and membership. Values compare with ==, so a NaN
// equals nothing; positions are 1-based.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

// Difference of two columns in any order: the distinct values of a absent from
// b, in order of first occurrence; ia their first positions in a; ib empty.
void b_do_vectors(const coder::array<double, 1>& a, const coder::array<double, 1>& b, coder::array<double, 1>& c,
                  coder::array<int, 1>& ia, coder::array<int, 1>& ib);
// Differences of ascending sets.
void b_do_vectors(const coder::array<double, 2>& a, const coder::array<double, 2>& b, coder::array<double, 2>& c,
                  coder::array<int, 1>& ia, coder::array<int, 1>& ib);
void do_vectors(const coder::array<double, 1>& a, const coder::array<double, 1>& b, coder::array<double, 1>& c,
                coder::array<int, 1>& ia, coder::array<int, 1>& ib);
// Intersections of ascending sets; ia and ib are the first positions in a and b.
void c_do_vectors(const coder::array<double, 1>& a, const coder::array<double, 1>& b, coder::array<double, 1>& c,
                  coder::array<int, 1>& ia, coder::array<int, 1>& ib);
void do_vectors(const coder::array<double, 1>& a, const coder::array<double, 2>& b, coder::array<double, 1>& c,
                coder::array<int, 1>& ia, coder::array<int, 1>& ib);
void do_vectors(const coder::array<double, 2>& a, const coder::array<double, 2>& b, coder::array<double, 2>& c,
                coder::array<int, 1>& ia, coder::array<int, 1>& ib);

// 1..N minus the ascending column b, for the fixed N of each member.
void b_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 648
void c_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 972
void d_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 336
void do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                coder::array<int, 1>& ib);  // 324
void e_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 216
void f_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 432
void g_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 162
void h_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 486
void i_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 168
void j_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 108
void k_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 252
void l_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib);  // 126

// Membership of each value in a set; loc is the lowest matching position, 0 when absent.
void b_isMember(const coder::array<double, 1>& a, const coder::array<double, 1>& s, coder::array<bool, 1>& tf,
                coder::array<int, 1>& loc);
void isMember(const coder::array<double, 1>& a, const coder::array<double, 1>& s, coder::array<bool, 1>& tf);
void c_isMember(const coder::array<double, 2>& a, const coder::array<double, 2>& s, coder::array<bool, 2>& tf);
// Non-decreasing with every NaN at the end.
bool issorted(const coder::array<double, 1>& x);

}  // namespace ZD
