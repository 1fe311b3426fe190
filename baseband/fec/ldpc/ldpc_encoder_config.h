// The encoder configuration of one LDPC code: how the parity part P of H (its
// last M columns) is solved over GF(2), with every matrix the encoder walks held
// as zero-based column lists (row list, column starts, column sums).
#pragma once

#include "baseband/fec/ldpc/ldpc_sparse.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {

// method: 1 T lower triangular (forward substitution), -1 T upper triangular
// (backward substitution), 0 P = L * R' * T factorised. rowOrder: the single
// value -2 (rows in order), or M entries (element j of the partly solved vector
// is element rowOrder[j] of it). Triangular lists carry no diagonal; it is all ones.
struct LdpcEncoderFactors {
    signed char method = 0;
    coder::array<int, 1> lowerRowIndex;
    coder::array<int, 2> lowerColStart;
    coder::array<int, 2> lowerColSum;
    coder::array<int, 1> rowOrder;
    coder::array<int, 1> infoRowIndex;
    coder::array<int, 2> infoColStart;
    coder::array<int, 2> infoColSum;
    coder::array<int, 1> parityRowIndex;
    coder::array<int, 2> parityColStart;
    coder::array<int, 2> parityColSum;
};

// Dense M x M logical matrix (column-major flat vector) to compressed columns.
void denseToSparse(const coder::array<bool, 1>& dense, int order, sparse& out);

inline void f_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 324, out); }
inline void g_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 648, out); }
inline void h_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 972, out); }
inline void i_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 336, out); }
inline void j_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 216, out); }
inline void k_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 432, out); }
inline void l_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 162, out); }
inline void m_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 486, out); }
inline void n_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 168, out); }
inline void o_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 108, out); }
inline void p_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 252, out); }
inline void q_sparse(const coder::array<bool, 1>& x, sparse& out) { denseToSparse(x, 126, out); }

class ldpcEncoderConfig {
public:
    sparse checkMatrix;
    double infoBitCount = 0.0;
    double parityBitCount = 0.0;
    LdpcEncoderFactors encoding;

    // Rewrites the whole configuration from H (M x (K + M)). When P is singular
    // over GF(2) the record keeps method 0 and empty lists: see isEncodable().
    void derive(const sparse& checkMatrixIn, int infoBits, int parityBits);

    // False after a derivation whose factorisation failed (or before any): such
    // a record describes no encoder and must not be read by it.
    bool isEncodable() const { return encoding.rowOrder.numel() > 0; }

    // Named forms, one per code in the order of ldpc_prototypes.h.
    void init(const sparse& h) { derive(h, 324, 324); }
    void b_init(const sparse& h) { derive(h, 648, 648); }
    void c_init(const sparse& h) { derive(h, 972, 972); }
    void d_init(const sparse& h) { derive(h, 336, 336); }
    void e_init(const sparse& h) { derive(h, 432, 216); }
    void f_init(const sparse& h) { derive(h, 864, 432); }
    void g_init(const sparse& h) { derive(h, 1296, 648); }
    void h_init(const sparse& h) { derive(h, 486, 162); }
    void i_init(const sparse& h) { derive(h, 972, 324); }
    void j_init(const sparse& h) { derive(h, 1458, 486); }
    void k_init(const sparse& h) { derive(h, 504, 168); }
    void l_init(const sparse& h) { derive(h, 540, 108); }
    void m_init(const sparse& h) { derive(h, 1080, 216); }
    void n_init(const sparse& h) { derive(h, 1620, 324); }
    void o_init(const sparse& h) { derive(h, 420, 252); }
    void p_init(const sparse& h) { derive(h, 546, 126); }

    // 1.0 lower triangular with every diagonal entry stored, -1.0 upper, else 0.0
    // (a diagonal matrix counts as lower). Stored positions count whatever their value.
    static double fullDiagonalTriangularity(const sparse& square, int order);

    // Zero-based column lists of a matrix of `cols` columns.
    static void toColumnLists(const sparse& a, int cols, coder::array<int, 1>& rowIndex,
                              coder::array<int, 1>& colStart, coder::array<int, 1>& colSum);

    // GF(2) factorisation A = L * U with the pivot row of column k in rowOrder(k)
    // (one-based, doubles); L unit lower triangular, U(rowOrder, :) unit upper
    // triangular. False when A is singular; rowOrder is then still a permutation.
    static bool factorizeGF2(const sparse& a, int order, sparse& lower, sparse& upper,
                             coder::array<double, 1>& rowOrder);

    static double isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 324); }
    static double b_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 648); }
    static double c_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 972); }
    static double d_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 336); }
    static double e_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 216); }
    static double f_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 432); }
    static double g_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 162); }
    static double h_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 486); }
    static double i_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 168); }
    static double j_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 108); }
    static double k_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 252); }
    static double l_isfulldiagtriangular(const sparse& a) { return fullDiagonalTriangularity(a, 126); }

#define ZD_LDPC_COLUMN_LISTS(name, cols)                                                             \
    static void name(const sparse& a, coder::array<int, 1>& r, coder::array<int, 1>& s,              \
                     coder::array<int, 1>& c)                                                        \
    {                                                                                                \
        toColumnLists(a, cols, r, s, c);                                                             \
    }
    ZD_LDPC_COLUMN_LISTS(ConvertMatrixFormat, 324)
    ZD_LDPC_COLUMN_LISTS(b_ConvertMatrixFormat, 648)
    ZD_LDPC_COLUMN_LISTS(c_ConvertMatrixFormat, 972)
    ZD_LDPC_COLUMN_LISTS(d_ConvertMatrixFormat, 336)
    ZD_LDPC_COLUMN_LISTS(e_ConvertMatrixFormat, 432)
    ZD_LDPC_COLUMN_LISTS(f_ConvertMatrixFormat, 216)
    ZD_LDPC_COLUMN_LISTS(g_ConvertMatrixFormat, 864)
    ZD_LDPC_COLUMN_LISTS(h_ConvertMatrixFormat, 432)
    ZD_LDPC_COLUMN_LISTS(i_ConvertMatrixFormat, 1296)
    ZD_LDPC_COLUMN_LISTS(j_ConvertMatrixFormat, 486)
    ZD_LDPC_COLUMN_LISTS(k_ConvertMatrixFormat, 162)
    ZD_LDPC_COLUMN_LISTS(l_ConvertMatrixFormat, 972)
    ZD_LDPC_COLUMN_LISTS(m_ConvertMatrixFormat, 1458)
    ZD_LDPC_COLUMN_LISTS(n_ConvertMatrixFormat, 486)
    ZD_LDPC_COLUMN_LISTS(o_ConvertMatrixFormat, 504)
    ZD_LDPC_COLUMN_LISTS(p_ConvertMatrixFormat, 168)
    ZD_LDPC_COLUMN_LISTS(q_ConvertMatrixFormat, 540)
    ZD_LDPC_COLUMN_LISTS(r_ConvertMatrixFormat, 108)
    ZD_LDPC_COLUMN_LISTS(s_ConvertMatrixFormat, 1080)
    ZD_LDPC_COLUMN_LISTS(t_ConvertMatrixFormat, 1620)
    ZD_LDPC_COLUMN_LISTS(u_ConvertMatrixFormat, 420)
    ZD_LDPC_COLUMN_LISTS(v_ConvertMatrixFormat, 252)
    ZD_LDPC_COLUMN_LISTS(w_ConvertMatrixFormat, 546)
    ZD_LDPC_COLUMN_LISTS(x_ConvertMatrixFormat, 126)
#undef ZD_LDPC_COLUMN_LISTS

#define ZD_LDPC_FACTORIZE(name, order)                                                               \
    static bool name(const sparse& a, sparse& l, sparse& u, coder::array<double, 1>& rows)           \
    {                                                                                                \
        return factorizeGF2(a, order, l, u, rows);                                                   \
    }
    ZD_LDPC_FACTORIZE(gf2factorize, 324)
    ZD_LDPC_FACTORIZE(b_gf2factorize, 648)
    ZD_LDPC_FACTORIZE(c_gf2factorize, 972)
    ZD_LDPC_FACTORIZE(d_gf2factorize, 336)
    ZD_LDPC_FACTORIZE(e_gf2factorize, 216)
    ZD_LDPC_FACTORIZE(f_gf2factorize, 432)
    ZD_LDPC_FACTORIZE(g_gf2factorize, 162)
    ZD_LDPC_FACTORIZE(h_gf2factorize, 486)
    ZD_LDPC_FACTORIZE(i_gf2factorize, 168)
    ZD_LDPC_FACTORIZE(j_gf2factorize, 108)
    ZD_LDPC_FACTORIZE(k_gf2factorize, 252)
    ZD_LDPC_FACTORIZE(l_gf2factorize, 126)
#undef ZD_LDPC_FACTORIZE
};

}  // namespace ZD
