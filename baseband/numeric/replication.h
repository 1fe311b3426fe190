// Tiling of arrays, scalars and fixed patterns. Counts arrive as doubles and are
// truncated toward zero; a negative or NaN count repeats nothing (an empty
// dimension). Elements that own storage are deep-copied.
#pragma once

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace ZD {

namespace detail {

// A repetition count: truncated, and 0 for a negative or NaN count.
inline int repetition(double n)
{
    if (!(n > 0.0)) return 0;
    if (n >= 2147483647.0) return 2147483647;
    return static_cast<int>(n);
}

// out(i_d + s_d t_d) = in(i_d) for input sizes s (rank NI, padded with 1) and
// repetitions reps (rank NO >= NI).
template <typename T, int NI, int NO>
void tile(const coder::array<T, NI>& in, const std::array<int, NO>& reps, coder::array<T, NO>& out)
{
    static_assert(NO >= NI, "the output has at least the input's rank");
    std::array<int, NO> in_size{};
    std::array<long long, NO> out_size{};
    for (int d = 0; d < NO; ++d) {
        in_size[d] = d < NI ? in.size(d) : 1;
        out_size[d] = static_cast<long long>(in_size[d]) * reps[d];
    }
    if constexpr (!std::is_trivially_copyable_v<T>) out = coder::array<T, NO>();  // drop every old entry
    [&]<std::size_t... D>(std::index_sequence<D...>) { out.set_size(out_size[D]...); }(std::make_index_sequence<NO>{});
    const long long total = out.numel();
    std::array<int, NO> idx{};
    for (long long k = 0; k < total; ++k) {
        long long src = 0;
        long long stride = 1;
        for (int d = 0; d < NO; ++d) {
            src += static_cast<long long>(idx[d] % in_size[d]) * stride;
            stride *= in_size[d];
        }
        out[static_cast<int>(k)] = in[static_cast<int>(src)];
        for (int d = 0; d < NO; ++d) {
            if (++idx[d] < out_size[d]) break;
            idx[d] = 0;
        }
    }
}

// A single element tiled as an r0 x r1 (x ...) array of copies.
template <typename T, int NO>
void tile_value(const T& value, const std::array<int, NO>& reps, coder::array<T, NO>& out)
{
    coder::array<T, 1> one;
    one.set_size(1);
    one[0] = value;
    tile<T, 1, NO>(one, reps, out);
}

}  // namespace detail

// Fixed patterns and scalars.
void b_repmat(double n, coder::array<bool, 2>& b);    // 1 x 4n of false, true, true, true
void c_repmat(double n, coder::array<double, 1>& b);  // 32n bits of the octets 1, 0, 121, 78
void repmat(double n, coder::array<double, 1>& b);    // 4n values 1, 0, 121, 78
void repmat(double n, coder::array<double, 2>& b);    // 4n x 2 of 1, 1, 1, -1
void e_repmat(bool v, bool b[2]);
void repmat(coder::array<float, 1>& b);  // one element, 0

// Numeric arrays.
void c_repmat(const coder::array<double, 2>& a, double n, coder::array<double, 2>& b);  // 4 x c -> 4n x c
void d_repmat(const coder::array<double, 2>& a, double n, coder::array<double, 2>& b);  // 7 x c -> 7 x cn
void repmat(const coder::array<double, 1>& a, double n, coder::array<double, 1>& b);
void repmat(const coder::array<double, 1>& a, double n, coder::array<double, 3>& b);  // k x 1 x n
void repmat(const coder::array<double, 1>& a, double m, double n, coder::array<double, 3>& b);
void repmat(const coder::array<double, 2>& a, double m, coder::array<double, 2>& b);  // 1 x c -> m x c
void repmat(const coder::array<double, 2>& a, double n, coder::array<double, 3>& b);  // r x c x n
void repmat(const coder::array<double, 2>& a, const double v[2], coder::array<double, 2>& b);  // 1 x c v[2]
void repmat(const coder::array<double, 2>& a, const double v[3], coder::array<double, 3>& b);  // r x c x v[3]
void repmat(const coder::array<float, 2>& a, coder::array<float, 2>& b);                      // r x 2c
void c_repmat(const coder::array<creal_T, 2>& a, double n, coder::array<creal_T, 3>& b);      // r x 2 x n
void repmat(const coder::array<creal_T, 1>& a, double n, coder::array<creal_T, 2>& b);  // 52 x 2 -> 52n x 2
void repmat(const coder::array<creal_T, 1>& a, double n, coder::array<creal_T, 3>& b);  // k x 1 x n
void repmat(const coder::array<creal_T, 2>& a, double m, coder::array<creal_T, 2>& b);  // rm x c
void repmat(const coder::array<creal_T, 2>& a, double n, coder::array<creal_T, 3>& b);  // r x c x n
void repmat(const coder::array<creal_T, 3>& a, double m, coder::array<creal_T, 3>& b);  // rm x c x p

// Cell entries.
void repmat(const SingleMatrixCell& a, double n, coder::array<SingleMatrixCell, 1>& b);
void repmat(const ByteVectorCell& a, double n, coder::array<ByteVectorCell, 2>& b);
void repmat(const ByteVectorCellRow& a, double n, coder::array<ByteVectorCellRow, 1>& b);
void repmat(const SingleComplexCubeCell& a, double n, coder::array<SingleComplexCubeCell, 2>& b);
void repmat(const SingleComplexCubeCellRow& a, double n, coder::array<SingleComplexCubeCellRow, 1>& b);
void repmat(const DoubleMatrixCell& a, double n, coder::array<DoubleMatrixCell, 1>& b);
void repmat(const DoubleColumnCellRow& a, double n, coder::array<DoubleColumnCellRow, 1>& b);
// Each entry a k x 1 copy of the k values.
void repmat(const DoubleVectorCell& a, double n, coder::array<DoubleColumnCell, 2>& b);
void repmat(double n, coder::array<Int8VectorCell, 2>& b);  // entries [1]
void repmat(double n, coder::array<SingleComplexCubeCell, 2>& b);   // entries 0 x 0 x 1
void repmat(double n, coder::array<Int16MatrixCell, 1>& b);   // entries 0 x 0

}  // namespace ZD
