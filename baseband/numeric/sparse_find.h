// Row and column (1-based) of every stored entry of a compressed-column sparse
// matrix, column by column. A template over the matrix fields (colStart,
// rowIndex, colCount) so that the named form can forward to it wherever the
// matrix class is defined.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::detail {

template <typename In>
void sparse_find(const In& x, coder::array<int, 1>& i, coder::array<int, 1>& j)
{
    const int nnz = x.colStart[x.colCount] - 1;
    i.set_size(nnz);
    j.set_size(nnz);
    for (int k = 0; k < nnz; ++k) i[k] = x.rowIndex[k];
    int column = 1;
    for (int k = 1; k <= nnz; ++k) {
        while (k >= x.colStart[column]) ++column;  // skips empty columns
        j[k - 1] = column;
    }
}

}  // namespace ZD::detail
