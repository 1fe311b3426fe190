// Parity-check matrices of the sixteen LDPC codes, expanded from their prototypes.
#pragma once

#include "baseband/fec/ldpc/ldpc_sparse.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {

// Expands a quasi-cyclic prototype (mb x nb, column-major doubles: -1 for a zero
// block, a shift p in 0 .. Z for the identity shifted right by p; p = Z is the
// identity) into its (mb*Z) x (nb*Z) logical matrix. Throws std::invalid_argument
// when Z is not a positive whole number or an entry is outside that range.
void ldpcQuasiCyclicMatrix(double expansion, const coder::array<double, 2>& prototype, b_sparse& out);

}  // namespace ZD

namespace ZD::wlan::internal {

// H of the code with the given index (see ldpc_prototypes.h), M x N.
void buildParityCheckMatrix(int codeIndex, sparse& out);

inline void ldpcMatrix(sparse& out) { buildParityCheckMatrix(0, out); }    // 1/2, 648
inline void b_ldpcMatrix(sparse& out) { buildParityCheckMatrix(1, out); }  // 1/2, 1296
inline void c_ldpcMatrix(sparse& out) { buildParityCheckMatrix(2, out); }  // 1/2, 1944
inline void d_ldpcMatrix(sparse& out) { buildParityCheckMatrix(3, out); }  // 1/2, 672
inline void e_ldpcMatrix(sparse& out) { buildParityCheckMatrix(4, out); }  // 2/3, 648
inline void f_ldpcMatrix(sparse& out) { buildParityCheckMatrix(5, out); }  // 2/3, 1296
inline void g_ldpcMatrix(sparse& out) { buildParityCheckMatrix(6, out); }  // 2/3, 1944
inline void h_ldpcMatrix(sparse& out) { buildParityCheckMatrix(7, out); }  // 3/4, 648
inline void i_ldpcMatrix(sparse& out) { buildParityCheckMatrix(8, out); }  // 3/4, 1296
inline void j_ldpcMatrix(sparse& out) { buildParityCheckMatrix(9, out); }  // 3/4, 1944
inline void k_ldpcMatrix(sparse& out) { buildParityCheckMatrix(10, out); } // 3/4, 672
inline void l_ldpcMatrix(sparse& out) { buildParityCheckMatrix(11, out); } // 5/6, 648
inline void m_ldpcMatrix(sparse& out) { buildParityCheckMatrix(12, out); } // 5/6, 1296
inline void n_ldpcMatrix(sparse& out) { buildParityCheckMatrix(13, out); } // 5/6, 1944
inline void o_ldpcMatrix(sparse& out) { buildParityCheckMatrix(14, out); } // 5/8, 672
inline void p_ldpcMatrix(sparse& out) { buildParityCheckMatrix(15, out); } // 13/16, 672

}  // namespace ZD::wlan::internal
