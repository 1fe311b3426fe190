// Steering vectors for one azimuth (degrees) in the horizontal plane, for
// positions in wavelengths given with one coordinate per element (y), two
// (y, z) or three (x, y, z). One member per layout and element count 1 to 16.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// The shared computation: n elements of `rows` coordinates each into out.
void steerVectorCore(const double* pos, int rows, int n, double azimuth, creal_T* out);

creal_T steervec(double pos, double azimuth);  // 1 coordinate(s), 1 element(s)
void steervec(const double* pos, double azimuth, creal_T* sv);  // 1 coordinate(s), 2 element(s)
void b_steervec(const double* pos, double azimuth, creal_T* sv);  // 1 coordinate(s), 3 element(s)
void steervec(const double* pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 4 element(s)
void b_steervec(const double* pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 5 element(s)
void c_steervec(const double* pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 6 element(s)
void d_steervec(const double* pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 7 element(s)
void steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 8 element(s)
void b_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 9 element(s)
void c_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 10 element(s)
void d_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 11 element(s)
void e_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 12 element(s)
void f_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 13 element(s)
void g_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 14 element(s)
void h_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 15 element(s)
void i_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 1 coordinate(s), 16 element(s)
creal_T steervec(const double* pos, double azimuth);  // 2 coordinate(s), 1 element(s)
void c_steervec(const double* pos, double azimuth, creal_T* sv);  // 2 coordinate(s), 2 element(s)
void d_steervec(const double* pos, double azimuth, creal_T* sv);  // 2 coordinate(s), 3 element(s)
void j_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 4 element(s)
void k_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 5 element(s)
void l_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 6 element(s)
void m_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 7 element(s)
void n_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 8 element(s)
void o_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 9 element(s)
void p_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 10 element(s)
void q_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 11 element(s)
void r_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 12 element(s)
void s_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 13 element(s)
void t_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 14 element(s)
void u_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 15 element(s)
void v_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 2 coordinate(s), 16 element(s)
creal_T b_steervec(const double* pos, double azimuth);  // 3 coordinate(s), 1 element(s)
void e_steervec(const double* pos, double azimuth, creal_T* sv);  // 3 coordinate(s), 2 element(s)
void steervec(const coder::array<double, 1>& pos, double azimuth, creal_T* sv);  // 3 coordinate(s), 3 element(s)
void w_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 4 element(s)
void x_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 5 element(s)
void y_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 6 element(s)
void ab_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 7 element(s)
void bb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 8 element(s)
void cb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 9 element(s)
void db_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 10 element(s)
void eb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 11 element(s)
void fb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 12 element(s)
void gb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 13 element(s)
void hb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 14 element(s)
void ib_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 15 element(s)
void jb_steervec(const coder::array<double, 1>& pos, double azimuth, coder::array<creal_T, 1>& sv);  // 3 coordinate(s), 16 element(s)

}  // namespace ZD
