/*
 * Tests dense matrix routines by rebuilding what their results must satisfy instead of comparing
 * stored outputs. Inputs come from fixed seeds or small hand-worked matrices, and references are
 * accumulated in long double so that their rounding stays small beside the tolerances. Products
 * are compared entry by entry, divisions through a reference solve, a reproduced right-hand side
 * or an orthogonal residual, and decompositions by multiplying the factors back together. Each
 * group also pins the edge behaviour: empty shapes, rank deficiency, and NaN or infinity, which
 * must come back as values and not as errors. Matrices are filled and indexed linearly in
 * column-major order.
 */
#include "baseband/numeric/decompositions.h"
#include "baseband/numeric/linear_algebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

namespace {

using ZD::coder::array;
namespace ci = ZD::coder::internal;
using cld = std::complex<long double>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Widens either complex type before any arithmetic, so products and sums in the references are
// formed in long double and not in the precision under test.
template <typename C>
cld to_cld(const C& z)
{
    return {static_cast<long double>(z.re), static_cast<long double>(z.im)};
}

template <typename C>
array<C, 2> random_complex(int m, int n, std::mt19937& rng)
{
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    array<C, 2> a;
    a.set_size(m, n);
    // Braced initialisation evaluates left to right, so the real part takes the first draw and the
    // imaginary part the second, which keeps the sequence fixed for a seed. The decltype casts
    // narrow to float or double to match the element type.
    for (C& z : a) z = {static_cast<decltype(z.re)>(dist(rng)), static_cast<decltype(z.re)>(dist(rng))};
    return a;
}

// Solves a square system in long double by Gaussian elimination with partial pivoting.
std::vector<long double> solve_long_double(std::vector<long double> a, std::vector<long double> b, int n)
{
    // Elimination works on by-value copies, so the caller's data survives. Entry (r, c) is at r +
    // n * c, and the matrix must be nonsingular because the pivots are used as divisors.
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r) {
            if (std::fabs(a[r + n * c]) > std::fabs(a[p + n * c])) p = r;
        }
        // Swaps the full row, including columns already eliminated; those are not read again. When
        // p equals c the swaps change nothing.
        for (int k = 0; k < n; ++k) std::swap(a[c + n * k], a[p + n * k]);
        std::swap(b[c], b[p]);
        for (int r = c + 1; r < n; ++r) {
            // The factor is taken before the row update, because the update starts at column c and
            // overwrites the entry it is computed from.
            const long double f = a[r + n * c] / a[c + n * c];
            for (int k = c; k < n; ++k) a[r + n * k] -= f * a[c + n * k];
            b[r] -= f * b[c];
        }
    }
    std::vector<long double> x(n);
    // Back substitution runs upwards, since x[r] needs every x[k] with k > r.
    for (int r = n - 1; r >= 0; --r) {
        long double s = b[r];
        for (int k = r + 1; k < n; ++k) s -= a[r + n * k] * x[k];
        x[r] = s / a[r + n * r];
    }
    return x;
}

TEST(ComplexProducts, AgreeWithALongDoubleReference)
{
    std::mt19937 rng(1);
    struct Shape {
        int m, k, n;
    };
    // The shapes cover a general case, a single row, an inner dimension larger than the outer
    // rows, and an inner dimension of 1, where each entry is one product.
    for (const Shape s : {Shape{3, 4, 5}, Shape{1, 7, 2}, Shape{2, 3, 6}, Shape{6, 1, 1}}) {
        const array<creal32_T, 2> a = random_complex<creal32_T>(s.m, s.k, rng);
        const array<creal32_T, 2> bt = random_complex<creal32_T>(s.n, s.k, rng);  // N x K
        const array<creal32_T, 2> b = random_complex<creal32_T>(s.k, s.n, rng);   // K x N
        array<creal32_T, 2> c_conj, c_plain;
        // This product takes the conjugate transpose of its second operand, so bt is stored as N x
        // K; b_mtimes takes its operand as it stands, K x N.
        ci::blas::mtimes(a, bt, c_conj);
        ci::blas::b_mtimes(a, b, c_plain);
        ASSERT_EQ(c_conj.size(0), s.m);
        ASSERT_EQ(c_conj.size(1), s.n);
        for (int i = 0; i < s.m; ++i) {
            for (int j = 0; j < s.n; ++j) {
                cld r_conj = 0, r_plain = 0;
                for (int q = 0; q < s.k; ++q) {
                    r_conj += to_cld(a.at(i, q)) * std::conj(to_cld(bt.at(j, q)));
                    r_plain += to_cld(a.at(i, q)) * to_cld(b.at(q, j));
                }
                EXPECT_LT(std::abs(to_cld(c_conj.at(i, j)) - r_conj), 1e-5L);
                EXPECT_LT(std::abs(to_cld(c_plain.at(i, j)) - r_plain), 1e-5L);
            }
        }
    }
    // Repeats the plain product in double precision with a row vector on the left, hence the
    // tighter bound. With one row, the linear indices a[q] and c[j] are also the column indices.
    const array<creal_T, 2> a = random_complex<creal_T>(1, 4, rng);
    const array<creal_T, 2> b = random_complex<creal_T>(4, 3, rng);
    array<creal_T, 2> c;
    ci::blas::b_mtimes(a, b, c);
    ASSERT_EQ(c.size(1), 3);
    for (int j = 0; j < 3; ++j) {
        cld r = 0;
        for (int q = 0; q < 4; ++q) r += to_cld(a[q]) * to_cld(b.at(q, j));
        EXPECT_LT(std::abs(to_cld(c[j]) - r), 1e-13L);
    }
}

TEST(ComplexProducts, EmptyDimensions)
{
    array<creal32_T, 2> a, b, c;
    // A 3 x 0 matrix times the conjugate transpose of a 4 x 0 one is 3 x 4, and each entry is an
    // empty sum. The output must therefore be written with zeros, not merely resized.
    a.set_size(3, 0);
    b.set_size(4, 0);
    ci::blas::mtimes(a, b, c);  // inner dimension 0: zeros of the full outer size
    ASSERT_EQ(c.size(0), 3);
    ASSERT_EQ(c.size(1), 4);
    for (const creal32_T& z : c) {
        EXPECT_EQ(z.re, 0.0F);
        EXPECT_EQ(z.im, 0.0F);
    }
    a.set_size(0, 2);
    b.set_size(4, 2);
    ci::blas::mtimes(a, b, c);
    EXPECT_EQ(c.size(0), 0);
    EXPECT_EQ(c.size(1), 4);
}

TEST(FrobeniusNorm, SumOfSquaredMagnitudes)
{
    array<creal_T, 2> a;
    a.set_size(2, 2);
    a[0] = {3, 4};
    a[1] = {1, 0};
    a[2] = {0, 2};
    a[3] = {-2, 1};
    // The squared magnitudes are 25, 1, 4 and 5, so the norm is the square root of 35. An
    // imaginary part left out would change the sum.
    EXPECT_NEAR(ZD::b_norm(a), std::sqrt(25.0 + 1.0 + 4.0 + 5.0), 1e-14);
    a.set_size(0, 2);
    EXPECT_EQ(ZD::b_norm(a), 0.0);
    // The expected values are powers of two with the argument as exponent: -1 gives 0.5, true
    // gives 2 and false gives 1.
    EXPECT_EQ(ZD::mpower(-1.0), 0.5);
    EXPECT_EQ(ZD::b_mpower(true), 2.0);
    EXPECT_EQ(ZD::b_mpower(false), 1.0);
}

TEST(LeftDivision, SquareSystemsMatchALongDoubleSolve)
{
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int n : {1, 2, 5, 12}) {
        array<double, 2> a;
        a.set_size(n, n);
        array<double, 1> b;
        b.set_size(n);
        std::vector<long double> al(n * n), bl(n);
        // Diagonal entries sit at multiples of n + 1 in column-major order, for n = 5 at 0, 6, 12,
        // 18 and 24. Adding 3 there steers the random systems away from singular ones, and the
        // chained assignment gives both solvers the same doubles.
        for (int k = 0; k < n * n; ++k) al[k] = a[k] = dist(rng) + (k % (n + 1) == 0 ? 3.0 : 0.0);
        for (int k = 0; k < n; ++k) bl[k] = b[k] = dist(rng);
        array<double, 1> x;
        ZD::mldivide(a, b, x);
        const std::vector<long double> ref = solve_long_double(al, bl, n);
        ASSERT_EQ(x.size(0), n);
        for (int k = 0; k < n; ++k) EXPECT_NEAR(x[k], static_cast<double>(ref[k]), 1e-12) << "n = " << n;
    }
}

TEST(LeftDivision, LeastSquaresAndRankDeficiency)
{
    // 3 x 2 full rank with b in the range: the exact solution.
    array<double, 2> a;
    a.set_size(3, 2);
    // Stored by columns: (1, 2, 3) and (1, 0, -1). The right-hand side below becomes (-1, 4, 9),
    // which the columns reach exactly, so the residual is zero and the solution is (2, -3).
    const double full[6] = {1, 2, 3, 1, 0, -1};
    for (int k = 0; k < 6; ++k) a[k] = full[k];
    array<double, 1> b;
    b.set_size(3);
    for (int i = 0; i < 3; ++i) b[i] = 2.0 * a.at(i, 0) - 3.0 * a.at(i, 1);
    array<double, 1> x;
    ZD::mldivide(a, b, x);
    EXPECT_NEAR(x[0], 2.0, 1e-13);
    EXPECT_NEAR(x[1], -3.0, 1e-13);

    // Rank 1: the column pivoted second gets 0, the other solves the system.
    const double rank_one[6] = {1, 2, 3, 2, 4, 6};
    for (int k = 0; k < 6; ++k) a[k] = rank_one[k];
    for (int i = 0; i < 3; ++i) b[i] = a.at(i, 1);
    // The second column is twice the first, has the larger norm and is therefore pivoted first.
    // The right-hand side equals that column, giving (0, 1). This is a basic solution; the
    // minimum-norm one would be (0.4, 0.8).
    ZD::mldivide(a, b, x);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_NEAR(x[1], 1.0, 1e-13);

    // Square and singular: no error, non-finite entries.
    array<double, 2> s;
    s.set_size(2, 2);
    s[0] = 1;
    s[1] = 2;
    s[2] = 2;
    s[3] = 4;
    array<double, 1> rhs;
    rhs.set_size(2);
    rhs[0] = 1;
    rhs[1] = 1;
    // The rows are (1, 2) and (2, 4) with right-hand side (1, 1), which is inconsistent.
    // Eliminating with the second row as pivot leaves 2 - 0.5 * 4 = 0 against 1 - 0.5 = 0.5, and
    // dividing by that zero gives infinity.
    ZD::mldivide(s, rhs, x);
    EXPECT_TRUE(!std::isfinite(x[0]) || !std::isfinite(x[1]));

    array<double, 2> empty;
    empty.set_size(0, 3);
    ZD::mldivide(empty, rhs, x);
    // The solution takes its length from the columns of the matrix, so even without equations it
    // has three entries.
    ASSERT_EQ(x.size(0), 3);
    for (double v : x) EXPECT_EQ(v, 0.0);
}

TEST(LeftDivision, RejectedFactorisationFillsNaN)
{
    // A NaN in the matrix makes the pivoted QR reject its argument: the factor
    // and the reflectors become NaN and so does the solution, without an error.
    array<double, 2> a;
    a.set_size(3, 2);
    for (int k = 0; k < 6; ++k) a[k] = k + 1.0;
    // Index 4 is row 1 of column 1. Although the first column is finite, both unknowns are
    // expected to be NaN.
    a[4] = kNaN;
    array<double, 1> b;
    b.set_size(3);
    b[0] = b[1] = b[2] = 1.0;
    array<double, 1> x;
    ZD::mldivide(a, b, x);
    ASSERT_EQ(x.size(0), 2);
    EXPECT_TRUE(std::isnan(x[0]));
    EXPECT_TRUE(std::isnan(x[1]));
}

TEST(RightDivision, RowVectorRatio)
{
    auto row = [](std::initializer_list<double> v) {
        array<double, 2> r;
        r.set_size(1, static_cast<int>(v.size()));
        int k = 0;
        for (double x : v) r[k++] = x;
        return r;
    };
    // For row vectors the quotient is the scalar x that best fits x * B = A, which is A·B / B·B:
    // here (2 + 8) / (1 + 4) = 2.
    EXPECT_NEAR(ci::mrdiv(row({2, 4}), row({1, 2})), 2.0, 1e-15);
    // A zero divisor of several elements goes the least-squares way and gives 0, whereas the
    // single-element case on the next line is an ordinary division and gives infinity.
    EXPECT_EQ(ci::mrdiv(row({2, 4}), row({0, 0})), 0.0);
    EXPECT_EQ(ci::mrdiv(row({3}), row({0})), std::numeric_limits<double>::infinity());
    EXPECT_NEAR(ci::mrdiv(row({1, 2, 2}), row({1, 1, 1})), 5.0 / 3.0, 1e-15);
}

TEST(RightDivision, ComplexSquareAndLeastSquares)
{
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> dist(-1.0F, 1.0F);
    // Identity: A with zero imaginary parts.
    array<float, 2> a;
    a.set_size(2, 3);
    for (float& v : a) v = dist(rng);
    array<creal32_T, 2> eye;
    eye.set_size(3, 3);
    // In a 3 x 3 matrix the diagonal lies at indices 0, 4 and 8, the multiples of 4.
    for (int k = 0; k < 9; ++k) eye[k] = {k % 4 == 0 ? 1.0F : 0.0F, 0.0F};
    array<creal32_T, 2> x;
    ci::mrdiv(a, eye, x);
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(x[k].re, a[k]);
        EXPECT_EQ(x[k].im, 0.0F);
    }

    // Square random B: X B reproduces A.
    const array<creal32_T, 2> b = random_complex<creal32_T>(3, 3, rng);
    // X is judged by multiplying it back. The bound is looser than for the plain products because
    // the random B gets no help with its conditioning, which amplifies single-precision error.
    ci::mrdiv(a, b, x);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            cld s = 0;
            for (int q = 0; q < 3; ++q) s += to_cld(x.at(i, q)) * to_cld(b.at(q, j));
            EXPECT_LT(std::abs(s - cld(a.at(i, j))), 1e-4L);
        }
    }

    // Tall least squares (P < N): the residual is orthogonal to the rows of B.
    array<float, 2> a4;
    a4.set_size(3, 5);
    for (float& v : a4) v = dist(rng);
    const array<creal32_T, 2> b2 = random_complex<creal32_T>(2, 5, rng);
    ci::mrdiv(a4, b2, x);
    ASSERT_EQ(x.size(0), 3);
    ASSERT_EQ(x.size(1), 2);
    for (int i = 0; i < 3; ++i) {
        std::vector<cld> residual(5);
        for (int j = 0; j < 5; ++j) {
            cld s = 0;
            for (int q = 0; q < 2; ++q) s += to_cld(x.at(i, q)) * to_cld(b2.at(q, j));
            residual[j] = s - cld(a4.at(i, j));
        }
        for (int q = 0; q < 2; ++q) {
            cld dot = 0;
            // Orthogonality to each row of B is the normal-equation condition that marks a
            // least-squares solution. Comparing the residual with zero would be wrong, as five
            // equations per row have only two unknowns.
            for (int j = 0; j < 5; ++j) dot += residual[j] * std::conj(to_cld(b2.at(q, j)));
            EXPECT_LT(std::abs(dot), 1e-4L);
        }
    }

    // A NaN in one row of A poisons only that row of X when there are several rows,
    // and all of X when there is one.
    a4[1] = std::numeric_limits<float>::quiet_NaN();
    // Index 1 is row 1, column 0 of A. Rows of A act as separate right-hand sides, so rows 0 and 2
    // must keep finite results.
    ci::mrdiv(a4, b2, x);
    for (int q = 0; q < 2; ++q) {
        EXPECT_TRUE(std::isnan(x.at(1, q).re));
        EXPECT_TRUE(std::isfinite(x.at(0, q).re));
        EXPECT_TRUE(std::isfinite(x.at(2, q).re));
    }
    array<float, 2> one_row;
    one_row.set_size(1, 5);
    for (float& v : one_row) v = 1.0F;
    one_row[2] = std::numeric_limits<float>::quiet_NaN();
    ci::mrdiv(one_row, b2, x);
    for (const creal32_T& z : x) EXPECT_TRUE(std::isnan(z.re));
}

TEST(Svd, ReconstructsTheMatrixInEconomyShapes)
{
    std::mt19937 rng(12);
    struct Shape {
        int m, n;
    };
    // Tall, wide, square and 1 x 1 inputs; the economy size k is the smaller dimension, so the 2 x
    // 5 case expects U as 2 x 2 and V as 5 x 2.
    for (const Shape s : {Shape{4, 3}, Shape{2, 5}, Shape{3, 3}, Shape{1, 1}}) {
        const array<creal_T, 2> a = random_complex<creal_T>(s.m, s.n, rng);
        array<creal_T, 2> u, v;
        array<double, 2> sv;
        ZD::svd(a, u, sv, v);
        const int k = std::min(s.m, s.n);
        ASSERT_EQ(u.size(0), s.m);
        ASSERT_EQ(u.size(1), k);
        ASSERT_EQ(sv.size(0), k);
        ASSERT_EQ(sv.size(1), k);
        ASSERT_EQ(v.size(0), s.n);
        ASSERT_EQ(v.size(1), k);
        for (int i = 1; i < k; ++i) EXPECT_GE(sv.at(i - 1, i - 1), sv.at(i, i));
        for (int i = 0; i < s.m; ++i) {
            for (int j = 0; j < s.n; ++j) {
                cld r = 0;
                // The factors are checked through their product because singular vectors are fixed
                // only up to a phase. V is returned unconjugated, hence the conj here.
                for (int q = 0; q < k; ++q) r += to_cld(u.at(i, q)) * static_cast<long double>(sv.at(q, q)) * std::conj(to_cld(v.at(j, q)));
                EXPECT_LT(std::abs(r - to_cld(a.at(i, j))), 1e-12L);
            }
        }
    }
}

TEST(Svd, NonFiniteAndEmptyInputs)
{
    array<creal_T, 2> a;
    a.set_size(3, 2);
    for (creal_T& z : a) z = {1.0, 0.5};
    a[3] = {std::numeric_limits<double>::infinity(), 0.0};
    array<creal_T, 2> u, v;
    array<double, 2> s;
    // Index 3 is row 0 of column 1. One infinity turns U, V and the diagonal into NaN, while the
    // off-diagonal entries of the singular value matrix stay 0.
    ZD::svd(a, u, s, v);
    for (const creal_T& z : u) EXPECT_TRUE(std::isnan(z.re));
    for (const creal_T& z : v) EXPECT_TRUE(std::isnan(z.re));
    EXPECT_TRUE(std::isnan(s.at(0, 0)));
    EXPECT_TRUE(std::isnan(s.at(1, 1)));
    EXPECT_EQ(s.at(0, 1), 0.0);

    // The decomposition itself, handed NaN, is rejected by the driver: NaN fills.
    a[3] = {kNaN, 0.0};
    array<double, 1> sv;
    ci::b_svd(a, u, sv, v);
    for (double x : sv) EXPECT_TRUE(std::isnan(x));
    for (const creal_T& z : u) EXPECT_TRUE(std::isnan(z.re));

    a.set_size(0, 4);
    // With k = 0 the factors are 0 x 0 and 4 x 0: V keeps the column count of the input even
    // though it holds no elements.
    ZD::svd(a, u, s, v);
    EXPECT_EQ(u.size(1), 0);
    EXPECT_EQ(v.size(0), 4);
    EXPECT_EQ(v.size(1), 0);
    EXPECT_EQ(s.numel(), 0);

    a.set_size(2, 3);
    for (creal_T& z : a) z = {0.0, 0.0};
    // An all-zero matrix has only zero singular values; a division by its zero norm would show up
    // here as NaN.
    ZD::svd(a, u, s, v);
    for (double x : s) EXPECT_EQ(x, 0.0);
}

TEST(PseudoInverse, PenroseConditionsAndDroppedSingularValues)
{
    std::mt19937 rng(21);
    const array<creal32_T, 2> a = random_complex<creal32_T>(5, 3, rng);
    array<creal32_T, 2> x;
    // A 5 x 3 random matrix is expected to have independent columns, so the pseudoinverse is a
    // left inverse. A X is not tested against the identity, since a rank of 3 cannot give a 5 x 5
    // one.
    ZD::eml_pinv(a, x);
    ASSERT_EQ(x.size(0), 3);
    ASSERT_EQ(x.size(1), 5);
    for (int i = 0; i < 3; ++i) {  // X A = I for a full-rank tall A
        for (int j = 0; j < 3; ++j) {
            cld s = 0;
            for (int q = 0; q < 5; ++q) s += to_cld(x.at(i, q)) * to_cld(a.at(q, j));
            EXPECT_LT(std::abs(s - cld(i == j ? 1.0L : 0.0L)), 1e-5L);
        }
    }

    array<creal32_T, 2> d;
    d.set_size(2, 2);
    for (creal32_T& z : d) z = {0.0F, 0.0F};
    d[0] = {2.0F, 0.0F};
    // The singular values are 2 and 0. The first is inverted to 0.5 and the second is dropped;
    // inverting it too would bring infinities into the result.
    ZD::eml_pinv(d, x);
    EXPECT_FLOAT_EQ(x[0].re, 0.5F);
    EXPECT_EQ(x[1].re, 0.0F);
    EXPECT_EQ(x[2].re, 0.0F);
    EXPECT_EQ(x[3].re, 0.0F);

    d[3] = {std::numeric_limits<float>::infinity(), 0.0F};
    // One infinite entry makes the whole result NaN, including the entries that were finite
    // before.
    ZD::eml_pinv(d, x);
    for (const creal32_T& z : x) EXPECT_TRUE(std::isnan(z.re));

    array<creal32_T, 2> empty;
    empty.set_size(0, 3);
    // The empty result still has the transposed shape, 3 x 0 for a 0 x 3 input.
    ZD::eml_pinv(empty, x);
    EXPECT_EQ(x.size(0), 3);
    EXPECT_EQ(x.size(1), 0);
}

TEST(LineFit, SlopeAndIntercept)
{
    // Copies the samples into the array types that polyfit takes, with double abscissas and float
    // ordinates. The slope comes back in p[0] and the intercept in p[1].
    auto fit = [](std::vector<double> xs, std::vector<float> ys, float p[2]) {
        array<double, 1> x;
        array<float, 1> y;
        x.set_size(static_cast<int>(xs.size()));
        y.set_size(static_cast<int>(ys.size()));
        for (int k = 0; k < x.numel(); ++k) {
            x[k] = xs[static_cast<std::size_t>(k)];
            y[k] = ys[static_cast<std::size_t>(k)];
        }
        ZD::polyfit(x, y, p);
    };
    float p[2];
    fit({0, 1, 2, 3}, {1, 3, 5, 7}, p);
    EXPECT_NEAR(p[0], 2.0F, 1e-5F);
    EXPECT_NEAR(p[1], 1.0F, 1e-5F);
    // Two points fix the line exactly: the slope is -7 / 3.5 = -2, and 4 = -2 * -1.5 + 1 gives the
    // intercept.
    fit({-1.5, 2.0}, {4.0F, -3.0F}, p);
    EXPECT_NEAR(p[0], -2.0F, 1e-5F);
    EXPECT_NEAR(p[1], 1.0F, 1e-5F);
    // Without samples both coefficients are set to zero; p still holds the previous fit before
    // this call.
    fit({}, {}, p);
    EXPECT_EQ(p[0], 0.0F);
    EXPECT_EQ(p[1], 0.0F);
    fit({4.0}, {2.0F}, p);  // the x column is pivoted first: (y/x, 0)
    EXPECT_FLOAT_EQ(p[0], 0.5F);
    EXPECT_EQ(p[1], 0.0F);

    // Noisy samples: compare with the closed-form least-squares line.
    std::mt19937 rng(2);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::vector<double> xs;
    std::vector<float> ys;
    for (int k = 0; k < 52; ++k) {
        xs.push_back(k - 26.0);
        ys.push_back(static_cast<float>(0.03 * (k - 26.0) - 0.4 + noise(rng)));
    }
    fit(xs, ys, p);
    long double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        sx += xs[k];
        sy += ys[k];
        sxx += xs[k] * xs[k];
        sxy += xs[k] * ys[k];
    }
    const long double n = static_cast<long double>(xs.size());
    // The abscissas run from -26 to 25 and sum to -26, not 0, so the cross terms matter. The
    // reference uses the same noisy samples, so it does not depend on which noise the library
    // generates.
    const long double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    EXPECT_NEAR(p[0], static_cast<float>(slope), 1e-5F);
    EXPECT_NEAR(p[1], static_cast<float>((sy - slope * sx) / n), 1e-5F);

    // A rejected factorisation (NaN abscissa) gives NaN coefficients.
    xs[3] = kNaN;
    fit(xs, ys, p);
    EXPECT_TRUE(std::isnan(p[0]));
    EXPECT_TRUE(std::isnan(p[1]));
}

}  // namespace
