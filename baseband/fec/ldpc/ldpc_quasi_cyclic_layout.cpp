/*
 * Finds the block structure of a parity-check matrix by trial. Candidate sizes run downwards from
 * the greatest common divisor of n and m, and the first one that fits every check is returned,
 * hence the largest. For each size the first check of a block row supplies the block columns and
 * shifts, and the row's other checks must agree with them edge by edge.
 */
#include "baseband/fec/ldpc/ldpc_quasi_cyclic_layout.h"

#include <numeric>

namespace ZD::comm::internal::ldpc {
namespace {

// The layout for block size z, or z = 0 when some block is not a shifted identity.
QuasiCyclicLayout layoutFor(int z, int n, int m, const int* checkStart, const int* checkDegree, const int* edgeColumn)
{
    QuasiCyclicLayout out;
    out.rowStart.push_back(0);
    for (int r0 = 0; r0 < m; r0 += z) {
        const int d = checkDegree[r0];
        if (d < 2) return {};
        const int* first = edgeColumn + checkStart[r0];
        for (int k = 0; k < d; ++k) {
            if (first[k] < 0 || first[k] >= n) return {};
            // With z = 4, columns 5 and 7 both fall in block column 1, so 4 is rejected.
            if (k > 0 && first[k] / z <= first[k - 1] / z) return {};  // one circulant per block column
            out.blockCol.push_back(first[k] / z);
            out.shift.push_back(first[k] % z);
        }
        for (int r = 1; r < z; ++r) {
            if (checkDegree[r0 + r] != d) return {};
            const int* cols = edgeColumn + checkStart[r0 + r];
            for (int k = 0; k < d; ++k) {
                const int c = out.blockCol[out.blockCol.size() - d + k];
                const int s = out.shift[out.shift.size() - d + k];
                // The wrap stays inside the block, so edge k belongs to the same circulant in
                // every check: with z = 4, c = 2 and s = 3, check r = 1 must meet column 8.
                if (cols[k] != c * z + (r + s) % z) return {};
            }
        }
        out.rowStart.push_back(static_cast<int>(out.blockCol.size()));
    }
    out.z = z;
    out.lanes = (z + kLayoutLaneMultiple - 1) / kLayoutLaneMultiple * kLayoutLaneMultiple;
    out.blockCols = n / z;
    return out;
}

}  // namespace

QuasiCyclicLayout findQuasiCyclicLayout(int n, int m, const int* checkStart, const int* checkDegree,
                                        const int* edgeColumn)
{
    if (n <= 0 || m <= 0) return {};
    const int g = std::gcd(n, m);
    // Stops at 2 because blocks of size 1 would fit without showing any structure.
    for (int z = g; z >= 2; --z) {
        if (g % z != 0) continue;
        QuasiCyclicLayout layout = layoutFor(z, n, m, checkStart, checkDegree, edgeColumn);
        if (layout.present()) return layout;
    }
    return {};
}

}  // namespace ZD::comm::internal::ldpc
