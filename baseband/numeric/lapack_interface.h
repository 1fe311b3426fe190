// CBLAS and LAPACKE as the numeric core calls them: complex arguments are plain
// {real, imaginary} records with the layout of creal_T and creal32_T.
#pragma once

#define LAPACK_COMPLEX_STRUCTURE
#include <cblas.h>
#include <lapacke.h>

#include "baseband/numeric/complex_types.h"

namespace ZD::detail {

inline lapack_complex_float* lapack_cast(creal32_T* p) { return reinterpret_cast<lapack_complex_float*>(p); }
inline const lapack_complex_float* lapack_cast(const creal32_T* p)
{
    return reinterpret_cast<const lapack_complex_float*>(p);
}
inline lapack_complex_double* lapack_cast(creal_T* p) { return reinterpret_cast<lapack_complex_double*>(p); }

constexpr int kColumnMajor = LAPACK_COL_MAJOR;

}  // namespace ZD::detail
