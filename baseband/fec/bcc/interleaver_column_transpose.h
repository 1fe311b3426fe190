// Deinterleaving of one unrotated stream as a transposition. Such a block's
// received order is the encoder order written into `columns` columns of
// `rows` rows and read column by column, the values of each column rotated
// within groups of s: encoder position columns a + c comes from received
// position rows c + s floor(a / s) + (a - c) mod s. The kernels move whole
// columns at a time instead of reading a list of sources value by value.
#pragma once

#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal::interleave {

struct ColumnTranspose {
    int columns = 0;
    int rows = 0;
    int s = 1;
    bool usable = false;
};

// The transposition whose sources are exactly `sources` (the received
// position of every encoder position of an n-value block), unusable when the
// list is of another form.
ColumnTranspose columnTransposeOf(int n, int columns, int s, const int* sources);

// Deinterleaves `blocks` consecutive blocks of columns x rows values from `in`
// into `out` (no overlap), each value times factors[r] for its received
// position r in the block when `factors` is given (one product, the same for
// every kernel). The kernels move the same values to the same places, by
// value, and by column vectors of 8 with AVX2 and of 16 with AVX-512.
using ColumnTransposeKernel = void(const ColumnTranspose& t, const float* in, const float* factors, float* out,
                                   int blocks);
void columnTransposeGeneric(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks);
void columnTransposeAvx2(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks);
void columnTransposeAvx512(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks);
const numeric::KernelRegistry<ColumnTransposeKernel, 3>& columnTransposeKernels();
// The best kernel of the family for this processor.
ColumnTransposeKernel* bestColumnTranspose();

}  // namespace ZD::wlan::internal::interleave
