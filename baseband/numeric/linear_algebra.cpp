#include "baseband/numeric/linear_algebra.h"

#include "baseband/numeric/complex_division.h"
#include "baseband/numeric/lapack_interface.h"
#include "baseband/numeric/scalar_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ZD {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kNaNF = std::numeric_limits<float>::quiet_NaN();

// C = A * op(B) through one gemm call; zeros when a read dimension is empty.
template <typename T>
void gemm_product(const coder::array<T, 2>& A, int M, const coder::array<T, 2>& B, bool conj_b,
                  coder::array<T, 2>& C)
{
    const int K = A.size(1);
    const int N = conj_b ? B.size(0) : B.size(1);
    C.set_size(M, N);
    const int inner_b = conj_b ? B.size(1) : B.size(0);
    if (M == 0 || N == 0 || K == 0 || inner_b == 0) {
        std::fill(C.begin(), C.end(), T{});
        return;
    }
    const CBLAS_TRANSPOSE trans_b = conj_b ? CblasConjTrans : CblasNoTrans;
    const int ldb = conj_b ? N : K;
    if constexpr (std::is_same_v<T, creal32_T>) {
        const float alpha[2] = {1.0F, 0.0F};
        const float beta[2] = {0.0F, 0.0F};
        cblas_cgemm(CblasColMajor, CblasNoTrans, trans_b, M, N, K, alpha, A.data(), M, B.data(), ldb, beta,
                    C.data(), M);
    } else {
        const double alpha[2] = {1.0, 0.0};
        const double beta[2] = {0.0, 0.0};
        cblas_zgemm(CblasColMajor, CblasNoTrans, trans_b, M, N, K, alpha, A.data(), M, B.data(), ldb, beta,
                    C.data(), M);
    }
}

// Rank of a pivoted QR factor: leading diagonal entries with tol*|R11| < |Rjj|;
// a comparison involving NaN does not stop the count.
template <typename Mag>
int pivoted_rank(int count, double tol, Mag magnitude_of_diagonal)
{
    if (count == 0) return 0;
    const double first = magnitude_of_diagonal(0);
    int r = 0;
    while (r < count) {
        const double d = magnitude_of_diagonal(r);
        if (tol * first >= d) break;
        ++r;
    }
    return r;
}

}  // namespace

double b_norm(const coder::array<creal_T, 2>& x)
{
    const int m = x.size(0), n = x.size(1);
    if (m == 0 || n == 0) return 0.0;
    return cblas_dznrm2(m * n, x.data(), 1);
}

double mpower(double p) { return rt_powd_snf(2.0, p); }
double b_mpower(bool b) { return mpower(b ? 1.0 : 0.0); }

void mldivide(const coder::array<double, 2>& A, const coder::array<double, 1>& b, coder::array<double, 1>& x)
{
    const int m = A.size(0), n = A.size(1), nb = b.size(0);
    if (m == 0 || n == 0 || nb == 0) {
        x.set_size(n);
        std::fill(x.begin(), x.end(), 0.0);
        return;
    }
    if (m == n) {
        x = b;
        coder::array<double, 2> lu = A;
        const int k = std::min({n, m, nb});
        std::vector<lapack_int> ipiv(static_cast<std::size_t>(k));
        const lapack_int status = LAPACKE_dgetrf_work(detail::kColumnMajor, k, k, lu.data(), m, ipiv.data());
        if (status < 0) {
            std::fill(x.begin(), x.end(), kNaN);
        } else {
            LAPACKE_dgetrs_work(detail::kColumnMajor, 'N', k, 1, lu.data(), m, ipiv.data(), x.data(), nb);
        }
        return;
    }
    const int kq = std::min(m, n);
    coder::array<double, 2> qr = A;
    std::vector<lapack_int> jpvt(static_cast<std::size_t>(n), 0);
    std::vector<double> tau(static_cast<std::size_t>(kq));
    if (LAPACKE_dgeqp3(detail::kColumnMajor, m, n, qr.data(), m, jpvt.data(), tau.data()) != 0) {
        std::fill(qr.begin(), qr.end(), kNaN);
        std::fill(tau.begin(), tau.end(), kNaN);
        for (int j = 0; j < n; ++j) jpvt[static_cast<std::size_t>(j)] = j + 1;
    }
    const double tol = std::min(1.4901161193847656e-8, 2.220446049250313e-15 * std::max(m, n));
    const int r = pivoted_rank(kq, tol, [&](int j) { return std::fabs(qr[j + m * j]); });
    coder::array<double, 1> c = b;
    if (LAPACKE_dormqr(detail::kColumnMajor, 'L', 'T', nb, 1, kq, qr.data(), m, tau.data(), c.data(), nb) != 0) {
        std::fill(c.begin(), c.end(), kNaN);
    }
    x.set_size(n);
    std::fill(x.begin(), x.end(), 0.0);
    auto col = [&](int i) { return jpvt[static_cast<std::size_t>(i)] - 1; };
    for (int i = 0; i < r; ++i) x[col(i)] = c[i];
    for (int j = r - 1; j >= 0; --j) {
        x[col(j)] = x[col(j)] / qr[j + m * j];
        for (int i = 0; i < j; ++i) x[col(i)] = x[col(i)] - x[col(j)] * qr[i + m * j];
    }
}

namespace coder::internal {

double mrdiv(const coder::array<double, 2>& a, const coder::array<double, 2>& d)
{
    const int n = d.size(1);
    if (a.size(1) == 0 || n == 0) return 0.0;
    if (n == 1) return a[0] / d[0];
    std::vector<double> dt(d.begin(), d.begin() + n);
    lapack_int jpvt[1] = {0};
    double tau[1];
    if (LAPACKE_dgeqp3(detail::kColumnMajor, n, 1, dt.data(), n, jpvt, tau) != 0) {
        std::fill(dt.begin(), dt.end(), kNaN);
        tau[0] = kNaN;
    }
    const double tol = std::min(1.4901161193847656e-8, 2.220446049250313e-15 * n);
    const double r11 = std::fabs(dt[0]);
    const bool rank_one = r11 > tol * r11 || std::isnan(r11);
    std::vector<double> c(a.begin(), a.begin() + n);
    if (LAPACKE_dormqr(detail::kColumnMajor, 'L', 'T', n, 1, 1, dt.data(), n, tau, c.data(), n) != 0) {
        std::fill(c.begin(), c.end(), kNaN);
    }
    return rank_one ? c[0] / dt[0] : 0.0;
}

namespace {

// |z| as the scaled hypotenuse in single precision.
float magnitude(const creal32_T& z) { return b_abs(z); }

creal32_T conj(creal32_T z) { return {z.re, -z.im}; }
creal32_T mul(creal32_T a, creal32_T b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
creal32_T sub(creal32_T a, creal32_T b) { return {a.re - b.re, a.im - b.im}; }
creal32_T add(creal32_T a, creal32_T b) { return {a.re + b.re, a.im + b.im}; }
bool is_zero(creal32_T z) { return z.re == 0.0F && z.im == 0.0F; }

// C := Q^H C from the reflectors held below the diagonal of qr (n x p) and tau.
void apply_reflectors(const coder::array<creal32_T, 2>& qr, int n, int kq, const std::vector<creal32_T>& tau,
                      coder::array<creal32_T, 2>& c, int columns)
{
    for (int i = 0; i < kq; ++i) {
        const creal32_T t = conj(tau[static_cast<std::size_t>(i)]);
        if (is_zero(t)) continue;
        for (int k = 0; k < columns; ++k) {
            creal32_T w = c[i + n * k];
            for (int l = i + 1; l < n; ++l) w = add(w, mul(conj(qr[l + n * i]), c[l + n * k]));
            w = mul(t, w);
            if (is_zero(w)) continue;
            c[i + n * k] = sub(c[i + n * k], w);
            for (int l = i + 1; l < n; ++l) c[l + n * k] = sub(c[l + n * k], mul(qr[l + n * i], w));
        }
    }
}

}  // namespace

void mrdiv(const coder::array<float, 2>& A, const coder::array<creal32_T, 2>& B, coder::array<creal32_T, 2>& X)
{
    const int M = A.size(0), N = A.size(1), P = B.size(0);
    if (M == 0 || N == 0 || P == 0 || B.size(1) == 0) {
        X.set_size(M, P);
        std::fill(X.begin(), X.end(), creal32_T{0.0F, 0.0F});
        return;
    }
    if (P == N) {
        X.set_size(M, N);
        for (int k = 0; k < M * N; ++k) X[k] = {A[k], 0.0F};
        coder::array<creal32_T, 2> lu = B;
        std::vector<lapack_int> ipiv(static_cast<std::size_t>(N));
        if (LAPACKE_cgetrf_work(detail::kColumnMajor, N, N, detail::lapack_cast(lu.data()), N, ipiv.data()) < 0) {
            std::fill(lu.begin(), lu.end(), creal32_T{kNaNF, 0.0F});
            for (int j = 0; j < N; ++j) ipiv[static_cast<std::size_t>(j)] = j + 1;
        }
        const float one[2] = {1.0F, 0.0F};
        cblas_ctrsm(CblasColMajor, CblasRight, CblasUpper, CblasNoTrans, CblasNonUnit, M, N, one, lu.data(), N,
                    X.data(), M);
        cblas_ctrsm(CblasColMajor, CblasRight, CblasLower, CblasNoTrans, CblasUnit, M, N, one, lu.data(), N,
                    X.data(), M);
        for (int j = N - 2; j >= 0; --j) {
            const int p = ipiv[static_cast<std::size_t>(j)] - 1;
            if (p != j) {
                for (int i = 0; i < M; ++i) std::swap(X[i + M * j], X[i + M * p]);
            }
        }
        return;
    }
    // Least squares: B^H Y = A^T with Y = X^H.
    coder::array<creal32_T, 2> bt;
    bt.set_size(N, P);
    for (int i = 0; i < P; ++i) {
        for (int j = 0; j < N; ++j) bt[j + N * i] = conj(B[i + P * j]);
    }
    const int kq = std::min(N, P);
    std::vector<lapack_int> jpvt(static_cast<std::size_t>(P), 0);
    std::vector<creal32_T> tau(static_cast<std::size_t>(kq));
    if (LAPACKE_cgeqp3(detail::kColumnMajor, N, P, detail::lapack_cast(bt.data()), N, jpvt.data(),
                       detail::lapack_cast(tau.data())) != 0) {
        std::fill(bt.begin(), bt.end(), creal32_T{kNaNF, 0.0F});
        std::fill(tau.begin(), tau.end(), creal32_T{kNaNF, 0.0F});
        for (int j = 0; j < P; ++j) jpvt[static_cast<std::size_t>(j)] = j + 1;
    }
    const float tol = std::min(3.4526698e-4F, 1.1920929e-6F * static_cast<float>(std::max(N, P)));
    const int r = pivoted_rank(kq, tol, [&](int j) { return static_cast<double>(magnitude(bt[j + N * j])); });
    coder::array<creal32_T, 2> c;
    c.set_size(N, M);
    for (int i = 0; i < M; ++i) {
        for (int j = 0; j < N; ++j) c[j + N * i] = {A[i + M * j], 0.0F};
    }
    const lapack_int status = LAPACKE_cunmqr(detail::kColumnMajor, 'L', 'C', N, M, kq, detail::lapack_cast(bt.data()),
                                             N, detail::lapack_cast(tau.data()), detail::lapack_cast(c.data()), N);
    if (status == -10 && M > 1) {
        apply_reflectors(bt, N, kq, tau, c, M);
    } else if (status != 0) {
        std::fill(c.begin(), c.end(), creal32_T{kNaNF, 0.0F});
    }
    coder::array<creal32_T, 2> y;
    y.set_size(P, M);
    std::fill(y.begin(), y.end(), creal32_T{0.0F, 0.0F});
    auto row = [&](int i) { return jpvt[static_cast<std::size_t>(i)] - 1; };
    for (int k = 0; k < M; ++k) {
        for (int i = 0; i < r; ++i) y[row(i) + P * k] = c[i + N * k];
        for (int j = r - 1; j >= 0; --j) {
            y[row(j) + P * k] = detail::divide(y[row(j) + P * k], bt[j + N * j]);
            for (int i = 0; i < j; ++i) {
                y[row(i) + P * k] = sub(y[row(i) + P * k], mul(y[row(j) + P * k], bt[i + N * j]));
            }
        }
    }
    X.set_size(M, P);
    for (int i = 0; i < M; ++i) {
        for (int j = 0; j < P; ++j) X[i + M * j] = conj(y[j + P * i]);
    }
}

namespace blas {

void mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B, coder::array<creal32_T, 2>& C)
{
    gemm_product(A, A.size(0), B, true, C);
}
void mtimes(const coder::array<creal_T, 2>& A, const coder::array<creal_T, 2>& B, coder::array<creal_T, 2>& C)
{
    gemm_product(A, A.size(0), B, false, C);
}
void b_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C)
{
    gemm_product(A, A.size(0), B, false, C);
}
void b_mtimes(const coder::array<creal_T, 2>& A, const coder::array<creal_T, 2>& B, coder::array<creal_T, 2>& C)
{
    gemm_product(A, 1, B, false, C);
}
void c_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C)
{
    gemm_product(A, 1, B, true, C);
}
void d_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C)
{
    gemm_product(A, 1, B, false, C);
}
void e_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C)
{
    gemm_product(A, 2, B, true, C);
}
void f_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C)
{
    gemm_product(A, 2, B, false, C);
}

}  // namespace blas
}  // namespace coder::internal
}  // namespace ZD
