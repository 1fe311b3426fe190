#include "baseband/fec/ldpc/ldpc_parity_check.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/fec/ldpc/ldpc_prototypes.h"

namespace ZD {
namespace {

// Column j = c*Z + k + 1 of the expansion holds, for each block row r whose
// entry p is not -1, the row r*Z + ((k - p) mod Z) + 1. Walking the block rows
// in order yields every column's rows ascending, so the compressed columns come
// out in canonical order without a sort.
template <class Matrix, class Entry>
void expand(int mb, int nb, int z, Entry entry, Matrix& out)
{
    int blocks = 0;
    for (int c = 0; c < nb; ++c) {
        for (int r = 0; r < mb; ++r) blocks += entry(r, c) >= 0 ? 1 : 0;
    }
    const int count = blocks * z;
    const int cap = std::max(count, 1);
    const int cols = nb * z;
    out.values.set_size(cap);
    std::fill(out.values.begin(), out.values.end(), false);
    out.rowIndex.set_size(cap);
    std::fill(out.rowIndex.begin(), out.rowIndex.end(), 0);
    out.colStart.set_size(cols + 1);
    out.colStart[0] = 1;
    int w = 0;
    for (int c = 0; c < nb; ++c) {
        for (int k = 0; k < z; ++k) {
            for (int r = 0; r < mb; ++r) {
                const int p = entry(r, c);
                if (p < 0) continue;
                out.rowIndex[w] = r * z + ((k - p) % z + z) % z + 1;
                out.values[w] = true;
                ++w;
            }
            out.colStart[c * z + k + 1] = w + 1;
        }
    }
}

}  // namespace

void ldpcQuasiCyclicMatrix(double expansion, const coder::array<double, 2>& prototype, b_sparse& out)
{
    if (!(expansion >= 1.0 && expansion <= 65536.0) || expansion != std::floor(expansion)) {
        throw std::invalid_argument("LDPC expansion factor must be a positive whole number, got " +
                                    std::to_string(expansion));
    }
    const int z = static_cast<int>(expansion);
    const int mb = prototype.size(0);
    const int nb = prototype.size(1);
    for (int i = 0; i < prototype.numel(); ++i) {
        const double p = prototype[i];
        if (!(p == -1.0 || (p >= 0.0 && p <= expansion && p == std::floor(p)))) {
            throw std::invalid_argument("LDPC prototype entry " + std::to_string(p) +
                                        " is neither -1 nor a shift in 0.." + std::to_string(z));
        }
    }
    expand(mb, nb, z, [&](int r, int c) { return static_cast<int>(prototype[c * mb + r]); }, out);
    out.rowCount = mb * z;
    out.colCount = nb * z;
}

namespace wlan::internal {

void buildParityCheckMatrix(int codeIndex, sparse& out)
{
    const LdpcCode& code = ldpcCode(codeIndex);
    const signed char* table = code.table;
    const int mb = code.blockRows;
    expand(mb, code.blockCols, code.expansion, [=](int r, int c) { return static_cast<int>(table[c * mb + r]); },
           out);
}

}  // namespace wlan::internal
}  // namespace ZD
