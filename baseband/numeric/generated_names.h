// The generated names of the numeric records, kept as aliases of the records
// that say what they hold. Code here uses the long names.
#pragma once

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/introsort.h"

namespace ZD {
using cell_wrap_0 = SingleMatrixCell;
using cell_wrap_1 = ByteVectorCell;
using cell_wrap_2 = ByteVectorCellRow;
using cell_wrap_3 = SingleComplexCubeCell;
using cell_wrap_4 = SingleComplexCubeCellRow;
using cell_wrap_5 = Int16MatrixCell;
using cell_wrap_7 = DoubleMatrixCell;
using cell_wrap_8 = DoubleColumnCell;
using cell_wrap_9 = DoubleColumnCellRow;
using cell_wrap_10 = Int8VectorCell;
using cell_wrap_46 = DoubleVectorCell;
using b_struct_T = SortRangeFrame;
using anonymous_function = TwoKeyOrder;
using b_anonymous_function = OneKeyOrder;
}  // namespace ZD
