// Cell entries: records of one array member, copied by value (a copy owns its
// own storage). A ...Row holds a row of such cells. DoubleMatrixCell and
// DoubleColumnCell hold the same array but are distinct records: the column
// cell's entries are k x 1.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <cstdint>

namespace ZD {

struct SingleMatrixCell {
    coder::array<float, 2> f1;
};

struct ByteVectorCell {
    coder::array<unsigned char, 1> f1;
};

struct ByteVectorCellRow {
    coder::array<ByteVectorCell, 2> f1;
};

struct SingleComplexCubeCell {
    coder::array<creal32_T, 3> f1;
};

struct SingleComplexCubeCellRow {
    coder::array<SingleComplexCubeCell, 2> f1;
};

struct Int16MatrixCell {
    coder::array<std::int16_t, 2> f1;
};

struct DoubleMatrixCell {
    coder::array<double, 2> f1;
};

struct DoubleColumnCell {
    coder::array<double, 2> f1;
};

struct DoubleColumnCellRow {
    coder::array<DoubleColumnCell, 2> f1;
};

struct Int8VectorCell {
    coder::array<signed char, 1> f1;
};

struct DoubleVectorCell {
    coder::array<double, 1> f1;
};

}  // namespace ZD

// The generated names of these records, for the code that still uses them.
#include "baseband/numeric/generated_names.h"
