#include "baseband/numeric/replication.h"

#include <cassert>
#include <initializer_list>

namespace ZD {

namespace {

using detail::repetition;
using detail::tile;
using detail::tile_value;

template <typename T>
coder::array<T, 1> column(std::initializer_list<T> values)
{
    coder::array<T, 1> c;
    c.set_size(static_cast<int>(values.size()));
    int k = 0;
    for (const T& v : values) c[k++] = v;
    return c;
}

// A view of the first r x c elements of a as an r x c matrix (no copy).
template <typename T, int N>
coder::array<T, 2> matrix_view(const coder::array<T, N>& a, int r, int c)
{
    assert(static_cast<long long>(r) * c <= a.numel() && "fixed rows exceed the input");
    coder::array<T, 2> view;
    view.set(const_cast<T*>(a.data()), r, c);
    return view;
}

}  // namespace

void b_repmat(double n, coder::array<bool, 2>& b)
{
    const coder::array<bool, 1> pattern = column<bool>({false, true, true, true});
    coder::array<bool, 2> row = matrix_view(pattern, 1, 4);
    tile<bool, 2, 2>(row, {1, repetition(n)}, b);
}

void c_repmat(double n, coder::array<double, 1>& b)
{
    const coder::array<double, 1> bits = column<double>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                         1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0});
    tile<double, 1, 1>(bits, {repetition(n)}, b);
}

void repmat(double n, coder::array<double, 1>& b)
{
    tile<double, 1, 1>(column<double>({1, 0, 121, 78}), {repetition(n)}, b);
}

void repmat(double n, coder::array<double, 2>& b)
{
    const coder::array<double, 1> pilots = column<double>({1, 1, 1, -1, 1, 1, 1, -1});
    tile<double, 2, 2>(matrix_view(pilots, 4, 2), {repetition(n), 1}, b);
}

void e_repmat(bool v, bool b[2])
{
    b[0] = v;
    b[1] = v;
}

void repmat(coder::array<float, 1>& b) { tile_value<float, 1>(0.0F, {1}, b); }

void c_repmat(const coder::array<double, 2>& a, double n, coder::array<double, 2>& b)
{
    tile<double, 2, 2>(matrix_view(a, 4, a.size(1)), {repetition(n), 1}, b);
}

void d_repmat(const coder::array<double, 2>& a, double n, coder::array<double, 2>& b)
{
    tile<double, 2, 2>(matrix_view(a, 7, a.size(1)), {1, repetition(n)}, b);
}

void repmat(const coder::array<double, 1>& a, double n, coder::array<double, 1>& b)
{
    tile<double, 1, 1>(a, {repetition(n)}, b);
}

void repmat(const coder::array<double, 1>& a, double n, coder::array<double, 3>& b)
{
    tile<double, 1, 3>(a, {1, 1, repetition(n)}, b);
}

void repmat(const coder::array<double, 1>& a, double m, double n, coder::array<double, 3>& b)
{
    tile<double, 1, 3>(a, {1, repetition(m), repetition(n)}, b);
}

void repmat(const coder::array<double, 2>& a, double m, coder::array<double, 2>& b)
{
    tile<double, 2, 2>(matrix_view(a, 1, a.size(1)), {repetition(m), 1}, b);
}

void repmat(const coder::array<double, 2>& a, double n, coder::array<double, 3>& b)
{
    tile<double, 2, 3>(a, {1, 1, repetition(n)}, b);
}

void repmat(const coder::array<double, 2>& a, const double v[2], coder::array<double, 2>& b)
{
    tile<double, 2, 2>(matrix_view(a, 1, a.size(1)), {1, repetition(v[1])}, b);
}

void repmat(const coder::array<double, 2>& a, const double v[3], coder::array<double, 3>& b)
{
    tile<double, 2, 3>(a, {1, 1, repetition(v[2])}, b);
}

void repmat(const coder::array<float, 2>& a, coder::array<float, 2>& b) { tile<float, 2, 2>(a, {1, 2}, b); }

void c_repmat(const coder::array<creal_T, 2>& a, double n, coder::array<creal_T, 3>& b)
{
    tile<creal_T, 2, 3>(matrix_view(a, a.size(0), 2), {1, 1, repetition(n)}, b);
}

void repmat(const coder::array<creal_T, 1>& a, double n, coder::array<creal_T, 2>& b)
{
    tile<creal_T, 2, 2>(matrix_view(a, 52, 2), {repetition(n), 1}, b);
}

void repmat(const coder::array<creal_T, 1>& a, double n, coder::array<creal_T, 3>& b)
{
    tile<creal_T, 1, 3>(a, {1, 1, repetition(n)}, b);
}

void repmat(const coder::array<creal_T, 2>& a, double m, coder::array<creal_T, 2>& b)
{
    tile<creal_T, 2, 2>(a, {repetition(m), 1}, b);
}

void repmat(const coder::array<creal_T, 2>& a, double n, coder::array<creal_T, 3>& b)
{
    tile<creal_T, 2, 3>(a, {1, 1, repetition(n)}, b);
}

void repmat(const coder::array<creal_T, 3>& a, double m, coder::array<creal_T, 3>& b)
{
    tile<creal_T, 3, 3>(a, {repetition(m), 1, 1}, b);
}

void repmat(const SingleMatrixCell& a, double n, coder::array<SingleMatrixCell, 1>& b) { tile_value<SingleMatrixCell, 1>(a, {repetition(n)}, b); }
void repmat(const ByteVectorCell& a, double n, coder::array<ByteVectorCell, 2>& b)
{
    tile_value<ByteVectorCell, 2>(a, {1, repetition(n)}, b);
}
void repmat(const ByteVectorCellRow& a, double n, coder::array<ByteVectorCellRow, 1>& b) { tile_value<ByteVectorCellRow, 1>(a, {repetition(n)}, b); }
void repmat(const SingleComplexCubeCell& a, double n, coder::array<SingleComplexCubeCell, 2>& b)
{
    tile_value<SingleComplexCubeCell, 2>(a, {1, repetition(n)}, b);
}
void repmat(const SingleComplexCubeCellRow& a, double n, coder::array<SingleComplexCubeCellRow, 1>& b) { tile_value<SingleComplexCubeCellRow, 1>(a, {repetition(n)}, b); }
void repmat(const DoubleMatrixCell& a, double n, coder::array<DoubleMatrixCell, 1>& b) { tile_value<DoubleMatrixCell, 1>(a, {repetition(n)}, b); }
void repmat(const DoubleColumnCellRow& a, double n, coder::array<DoubleColumnCellRow, 1>& b) { tile_value<DoubleColumnCellRow, 1>(a, {repetition(n)}, b); }

void repmat(const DoubleVectorCell& a, double n, coder::array<DoubleColumnCell, 2>& b)
{
    DoubleColumnCell entry;
    const int k = a.f1.size(0);
    entry.f1.set_size(k, 1);
    for (int i = 0; i < k; ++i) entry.f1[i] = a.f1[i];
    tile_value<DoubleColumnCell, 2>(entry, {1, repetition(n)}, b);
}

void repmat(double n, coder::array<Int8VectorCell, 2>& b)
{
    Int8VectorCell entry;
    entry.f1.set_size(1);
    entry.f1[0] = 1;
    tile_value<Int8VectorCell, 2>(entry, {1, repetition(n)}, b);
}

void repmat(double n, coder::array<SingleComplexCubeCell, 2>& b)
{
    SingleComplexCubeCell entry;
    entry.f1.set_size(0, 0, 1);
    tile_value<SingleComplexCubeCell, 2>(entry, {1, repetition(n)}, b);
}

void repmat(double n, coder::array<Int16MatrixCell, 1>& b)
{
    Int16MatrixCell entry;
    entry.f1.set_size(0, 0);
    tile_value<Int16MatrixCell, 1>(entry, {repetition(n)}, b);
}

}  // namespace ZD
