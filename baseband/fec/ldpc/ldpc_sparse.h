// Compressed-sparse-column matrices of the LDPC code: the parity-check matrix H
// of every code and every matrix derived from it.
//
// Three arrays hold a matrix of n columns: `colStart` (n + 1 one-based positions;
// column j occupies positions colStart[j-1] .. colStart[j]-1 and colStart[n] is
// nnz + 1), `rowIndex` (one-based rows, ascending within a column) and `values`.
// `values` and `rowIndex` always have the same length, the room, which is at
// least max(nnz, 1); elements past nnz carry no meaning. A logical matrix stores
// only true values once it is in canonical form.
//
// `sparse` does not know its shape: each routine that depends on it takes the
// shape as a parameter (the lettered named forms fix it). `b_sparse` stores its
// shape; `c_sparse`, `d_sparse` and `e_sparse` hold doubles (a row of column sums
// without shape, a row vector with its column count, a column with its row count).
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

class sparse {
public:
    coder::array<bool, 1> values;
    coder::array<int, 1> colStart;
    coder::array<int, 1> rowIndex;

    // Number of stored entries, read from the last column start.
    int nnz() const { return colStart[colStart.numel() - 1] - 1; }
    int columnCount() const { return colStart.numel() - 1; }

    // Empty matrix of `cols` columns with room for max(room, 1) entries.
    static void allocateEmpty(int cols, int room, sparse& out);

    // Named forms of allocateEmpty, one per parity-part order.
    static void spallocLike(int room, sparse& out) { allocateEmpty(324, room, out); }
    static void b_spallocLike(int room, sparse& out) { allocateEmpty(648, room, out); }
    static void c_spallocLike(int room, sparse& out) { allocateEmpty(972, room, out); }
    static void d_spallocLike(int room, sparse& out) { allocateEmpty(336, room, out); }
    static void e_spallocLike(int room, sparse& out) { allocateEmpty(216, room, out); }
    static void f_spallocLike(int room, sparse& out) { allocateEmpty(432, room, out); }
    static void g_spallocLike(int room, sparse& out) { allocateEmpty(162, room, out); }
    static void h_spallocLike(int room, sparse& out) { allocateEmpty(486, room, out); }
    static void i_spallocLike(int room, sparse& out) { allocateEmpty(168, room, out); }
    static void j_spallocLike(int room, sparse& out) { allocateEmpty(108, room, out); }
    static void k_spallocLike(int room, sparse& out) { allocateEmpty(252, room, out); }
    static void l_spallocLike(int room, sparse& out) { allocateEmpty(126, room, out); }

    // Compaction: merges runs of equal rows within a column (OR of their values),
    // drops false entries and rewrites the column starts. The room is unchanged.
    void fillIn();

    // Derived matrices (the output is replaced whole; this matrix is only read).
    void leadingColumns(int cols, sparse& out) const;                         // A(:, 1:cols)
    void reverseRows(int order, sparse& out) const;                           // A(M:-1:1, :)
    void selectRows(int order, const coder::array<double, 1>& rows, sparse& out) const;  // A(p, :)
    void strictLower(int order, sparse& out) const;                           // below the diagonal
    void strictUpper(int order, sparse& out) const;                           // above the diagonal
    void b_not(sparse& out) const;                                            // negation of a 1 x 1

    // Named forms. One argument: leading columns (K) or row reversal (M).
    void parenReference(sparse& out) const { leadingColumns(324, out); }
    void c_parenReference(sparse& out) const { leadingColumns(648, out); }
    void e_parenReference(sparse& out) const { leadingColumns(972, out); }
    void f_parenReference(sparse& out) const { leadingColumns(336, out); }
    void g_parenReference(sparse& out) const { leadingColumns(432, out); }
    void i_parenReference(sparse& out) const { leadingColumns(864, out); }
    void j_parenReference(sparse& out) const { leadingColumns(1296, out); }
    void k_parenReference(sparse& out) const { leadingColumns(486, out); }
    void l_parenReference(sparse& out) const { leadingColumns(972, out); }
    void m_parenReference(sparse& out) const { leadingColumns(1458, out); }
    void n_parenReference(sparse& out) const { leadingColumns(504, out); }
    void o_parenReference(sparse& out) const { leadingColumns(540, out); }
    void p_parenReference(sparse& out) const { leadingColumns(1080, out); }
    void q_parenReference(sparse& out) const { leadingColumns(1620, out); }
    void r_parenReference(sparse& out) const { leadingColumns(420, out); }
    void s_parenReference(sparse& out) const { leadingColumns(546, out); }
    void b_parenReference(sparse& out) const { reverseRows(324, out); }
    void d_parenReference(sparse& out) const { reverseRows(648, out); }
    void h_parenReference(sparse& out) const { reverseRows(216, out); }
    // With a list of one-based rows (held as doubles): row selection.
    void parenReference(const coder::array<double, 1>& p, sparse& out) const { selectRows(324, p, out); }
    void b_parenReference(const coder::array<double, 1>& p, sparse& out) const { selectRows(648, p, out); }
    void c_parenReference(const coder::array<double, 1>& p, sparse& out) const { selectRows(216, p, out); }

    void tril(sparse& out) const { strictLower(324, out); }
    void b_tril(sparse& out) const { strictLower(648, out); }
    void c_tril(sparse& out) const { strictLower(972, out); }
    void d_tril(sparse& out) const { strictLower(336, out); }
    void e_tril(sparse& out) const { strictLower(216, out); }
    void f_tril(sparse& out) const { strictLower(432, out); }
    void g_tril(sparse& out) const { strictLower(162, out); }
    void h_tril(sparse& out) const { strictLower(486, out); }
    void i_tril(sparse& out) const { strictLower(168, out); }
    void j_tril(sparse& out) const { strictLower(108, out); }
    void k_tril(sparse& out) const { strictLower(252, out); }
    void l_tril(sparse& out) const { strictLower(126, out); }
    void triu(sparse& out) const { strictUpper(324, out); }
    void b_triu(sparse& out) const { strictUpper(648, out); }
    void c_triu(sparse& out) const { strictUpper(972, out); }
    void d_triu(sparse& out) const { strictUpper(336, out); }
    void e_triu(sparse& out) const { strictUpper(216, out); }
    void f_triu(sparse& out) const { strictUpper(432, out); }
    void g_triu(sparse& out) const { strictUpper(162, out); }
    void h_triu(sparse& out) const { strictUpper(486, out); }
    void i_triu(sparse& out) const { strictUpper(168, out); }
    void j_triu(sparse& out) const { strictUpper(108, out); }
    void k_triu(sparse& out) const { strictUpper(252, out); }
    void l_triu(sparse& out) const { strictUpper(126, out); }
};

class b_sparse {
public:
    coder::array<bool, 1> values;
    coder::array<int, 1> colStart;
    coder::array<int, 1> rowIndex;
    int rowCount = 0;
    int colCount = 0;

    int nnz() const { return colStart[colStart.numel() - 1] - 1; }

    void fillIn();
    void ctranspose(b_sparse& out) const;
};

class c_sparse {
public:
    coder::array<double, 1> values;
    coder::array<int, 1> colStart;
    coder::array<int, 1> rowIndex;
};

class d_sparse {
public:
    coder::array<double, 1> values;
    coder::array<int, 1> colStart;
    coder::array<int, 1> rowIndex;
    int colCount = 0;
};

class e_sparse {
public:
    coder::array<double, 1> values;
    coder::array<int, 1> colStart;
    coder::array<int, 1> rowIndex;
    int rowCount = 0;
};

// Position of the last entry of a column whose row is at most `row` (a - 1 when
// there is none); `found` tells whether that entry's row equals `row`. a and b are
// the column's first position and the position after its last (one-based).
int sparse_locBsearch(const coder::array<int, 1>& rowIndex, int row, int a, int b, bool& found);

}  // namespace ZD
