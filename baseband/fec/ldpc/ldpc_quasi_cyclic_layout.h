// The quasi-cyclic structure of a parity-check matrix as the layered vector
// decoders walk it. H is an array of Z x Z blocks, each zero or a cyclically
// shifted identity: check r of block row b meets, in block column c with shift
// s, the variable c*Z + (r + s) mod Z. The Z checks of one block row share no
// variable, so a layer of the vector decoders is a whole block row.
#pragma once

#include <vector>

namespace ZD::comm::internal::ldpc {

struct QuasiCyclicLayout {
    int z = 0;          // block size; 0 when H has no such structure (or a check of degree below 2)
    int lanes = 0;      // Z rounded up to a whole number of the widest vector (16 floats)
    int blockCols = 0;  // N / Z
    std::vector<int> rowStart;  // per block row, its first circulant; one more entry closes the list
    std::vector<int> blockCol;  // per circulant, in the order of the checks' edges (columns ascending)
    std::vector<int> shift;     // per circulant

    bool present() const { return z > 0; }
    int blockRows() const { return static_cast<int>(rowStart.size()) - 1; }
    int circulants() const { return static_cast<int>(blockCol.size()); }
};

constexpr int kLayoutLaneMultiple = 16;

// The largest block size Z (a common divisor of M and N) for which the tables
// (check order, columns ascending in every check) have that structure, with
// every check of degree 2 or more; otherwise a layout with z = 0.
QuasiCyclicLayout findQuasiCyclicLayout(int n, int m, const int* checkStart, const int* checkDegree,
                                        const int* edgeColumn);

}  // namespace ZD::comm::internal::ldpc
