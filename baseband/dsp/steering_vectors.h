// Steering vectors of antenna arrays of 1 to 16 elements: element k is
// exp(+j 2 pi (p_k . u)) for positions p_k in wavelengths and the unit vector u
// of [azimuth, elevation] in degrees. One member per element count.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::phased::internal {

// The shared computation: n elements at pos (3 x n, column-major) into out.
void steeringVectorCore(const double* pos, int n, const double ang[2], creal_T* out);

creal_T steeringvec(const double pos[3], const double ang[2]);
void steeringvec(const double pos[6], const double ang[2], creal_T sv[2]);
void steeringvec(const coder::array<double, 1>& pos, const double ang[2], creal_T sv[3]);
void steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);
void b_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 5 elements
void c_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 6 elements
void d_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 7 elements
void e_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 8 elements
void f_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 9 elements
void g_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 10 elements
void h_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 11 elements
void i_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 12 elements
void j_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 13 elements
void k_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 14 elements
void l_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 15 elements
void m_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv);  // 16 elements

}  // namespace ZD::phased::internal
