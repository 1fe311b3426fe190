#include "baseband/numeric/decompositions.h"

#include "baseband/numeric/lapack_interface.h"
#include "baseband/numeric/nonfinite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ZD {

namespace {

constexpr float kNaNF = std::numeric_limits<float>::quiet_NaN();

template <typename C>
bool all_finite(const C* a, long long n)
{
    for (long long k = 0; k < n; ++k) {
        if (!std::isfinite(a[k].re) || !std::isfinite(a[k].im)) return false;
    }
    return true;
}

template <typename C, typename V>
void conjugate_transpose(const V& vt, int k, int n, V& v)
{
    v.set_size(n, k);
    for (int i = 0; i < k; ++i) {
        for (int j = 0; j < n; ++j) v[j + n * i] = C{vt[i + k * j].re, -vt[i + k * j].im};
    }
}

// Spacing of floats at |v|.
float float_spacing(float v)
{
    const float a = std::fabs(v);
    if (!std::isfinite(a)) return kNaNF;
    if (a < 2.3509887e-38F) return 1.4012985e-45F;
    int e;
    std::frexp(a, &e);
    return std::ldexp(1.0F, e - 24);
}

}  // namespace

namespace coder::internal {

void b_svd(const coder::array<creal_T, 2>& A, coder::array<creal_T, 2>& U, coder::array<double, 1>& s,
           coder::array<creal_T, 2>& V)
{
    const int m = A.size(0), n = A.size(1);
    if (m == 0 || n == 0) {
        U.set_size(m, 0);
        s.set_size(0);
        V.set_size(n, 0);
        return;
    }
    const int k = std::min(m, n);
    coder::array<creal_T, 2> w = A;
    coder::array<creal_T, 2> vt;
    U.set_size(m, k);
    vt.set_size(k, n);
    s.set_size(k);
    lapack_int status = LAPACKE_zgesdd(detail::kColumnMajor, 'S', m, n, detail::lapack_cast(w.data()), m, s.data(),
                                       detail::lapack_cast(U.data()), m, detail::lapack_cast(vt.data()), k);
    if (status < 0) {
        std::fill(U.begin(), U.end(), creal_T{rtNaN, 0.0});
        std::fill(s.begin(), s.end(), rtNaN);
        std::fill(vt.begin(), vt.end(), creal_T{rtNaN, 0.0});
    } else if (status > 0) {
        w = A;
        std::vector<double> superdiagonal(static_cast<std::size_t>(std::max(k - 1, 1)));
        status = LAPACKE_zgesvd(detail::kColumnMajor, 'S', 'S', m, n, detail::lapack_cast(w.data()), m, s.data(),
                                detail::lapack_cast(U.data()), m, detail::lapack_cast(vt.data()), k,
                                superdiagonal.data());
        if (status < 0) {
            std::fill(U.begin(), U.end(), creal_T{rtNaN, 0.0});
            std::fill(s.begin(), s.end(), rtNaN);
            std::fill(vt.begin(), vt.end(), creal_T{rtNaN, 0.0});
        }
    }
    conjugate_transpose<creal_T>(vt, k, n, V);
}

}  // namespace coder::internal

void svd(const coder::array<creal_T, 2>& A, coder::array<creal_T, 2>& U, coder::array<double, 2>& S,
         coder::array<creal_T, 2>& V)
{
    const int m = A.size(0), n = A.size(1);
    coder::array<double, 1> s;
    if (all_finite(A.data(), static_cast<long long>(m) * n)) {
        coder::internal::b_svd(A, U, s, V);
    } else {
        const int k = std::min(m, n);
        U.set_size(m, k);
        s.set_size(k);
        V.set_size(n, k);
        std::fill(U.begin(), U.end(), creal_T{rtNaN, 0.0});
        std::fill(s.begin(), s.end(), rtNaN);
        std::fill(V.begin(), V.end(), creal_T{rtNaN, 0.0});
    }
    const int k = s.size(0);
    S.set_size(U.size(1), V.size(1));
    std::fill(S.begin(), S.end(), 0.0);
    for (int i = 0; i < k; ++i) S[i + S.size(0) * i] = s[i];
}

void eml_pinv(const coder::array<creal32_T, 2>& A, coder::array<creal32_T, 2>& X)
{
    const int m = A.size(0), n = A.size(1);
    X.set_size(n, m);
    std::fill(X.begin(), X.end(), creal32_T{0.0F, 0.0F});
    if (m == 0 || n == 0) return;
    if (!all_finite(A.data(), static_cast<long long>(m) * n)) {
        std::fill(X.begin(), X.end(), creal32_T{kNaNF, 0.0F});
        return;
    }
    const int k = std::min(m, n);
    coder::array<creal32_T, 2> w = A;
    coder::array<creal32_T, 2> u, vt, v;
    std::vector<float> s(static_cast<std::size_t>(k));
    u.set_size(m, k);
    vt.set_size(k, n);
    lapack_int status = LAPACKE_cgesdd(detail::kColumnMajor, 'S', m, n, detail::lapack_cast(w.data()), m, s.data(),
                                       detail::lapack_cast(u.data()), m, detail::lapack_cast(vt.data()), k);
    if (status > 0) {
        w = A;
        std::vector<float> superdiagonal(static_cast<std::size_t>(std::max(k - 1, 1)));
        status = LAPACKE_cgesvd(detail::kColumnMajor, 'S', 'S', m, n, detail::lapack_cast(w.data()), m, s.data(),
                                detail::lapack_cast(u.data()), m, detail::lapack_cast(vt.data()), k,
                                superdiagonal.data());
    }
    conjugate_transpose<creal32_T>(vt, k, n, v);
    if (status < 0) {
        std::fill(u.begin(), u.end(), creal32_T{kNaNF, 0.0F});
        std::fill(s.begin(), s.end(), kNaNF);
        std::fill(v.begin(), v.end(), creal32_T{kNaNF, 0.0F});
    }
    float tol = float_spacing(s[0]) * static_cast<float>(m);
    for (float value : s) {
        if (!std::isfinite(value)) {
            tol = 3.4028235e38F;
            break;
        }
    }
    int r = 0;
    while (r < k && s[static_cast<std::size_t>(r)] > tol) ++r;
    if (r == 0) return;
    for (int j = 0; j < r; ++j) {
        const float scale[2] = {1.0F / s[static_cast<std::size_t>(j)], 0.0F};
        cblas_cscal(n, scale, v.data() + static_cast<long long>(n) * j, 1);
    }
    const float one[2] = {1.0F, 0.0F};
    const float zero[2] = {0.0F, 0.0F};
    cblas_cgemm(CblasColMajor, CblasNoTrans, CblasConjTrans, n, m, r, one, v.data(), n, u.data(), m, zero, X.data(),
                n);
}

void LineFit::factor(std::span<const double> x)
{
    if (factored_ && std::equal(x.begin(), x.end(), x_.begin(), x_.end())) return;
    const int n = static_cast<int>(x.size());
    x_.assign(x.begin(), x.end());
    qr_.resize(static_cast<std::size_t>(2 * n));
    b_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        qr_[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)];
        qr_[static_cast<std::size_t>(n + i)] = 1.0;
    }
    pivots_[0] = 1;
    pivots_[1] = 2;
    tau_[0] = tau_[1] = 0.0;
    if (n > 0) {
        lapack_int pivots[2] = {0, 0};
        if (LAPACKE_dgeqp3(detail::kColumnMajor, n, 2, qr_.data(), n, pivots, tau_) != 0) {
            std::fill(qr_.begin(), qr_.end(), rtNaN);
            tau_[0] = tau_[1] = rtNaN;
        } else {
            pivots_[0] = static_cast<int>(pivots[0]);
            pivots_[1] = static_cast<int>(pivots[1]);
        }
    }
    rank_ = 0;
    for (int j = 0; j < std::min(n, 2); ++j) {
        if (qr_[static_cast<std::size_t>(j + n * j)] != 0.0) ++rank_;  // NaN counts as non-zero
    }
    qrSingle_.resize(qr_.size());
    for (std::size_t i = 0; i < qr_.size(); ++i) qrSingle_[i] = static_cast<float>(qr_[i]);
    tauSingle_[0] = static_cast<float>(tau_[0]);
    tauSingle_[1] = static_cast<float>(tau_[1]);
    factored_ = true;
}

void LineFit::solve(std::span<const float> y, float p[2])
{
    const int n = static_cast<int>(x_.size());
    // The factors in single precision, rounded once when they were formed.
    const float* r = qrSingle_.data();
    auto R = [&](int i, int j) { return r[static_cast<std::size_t>(i + n * j)]; };
    std::copy_n(y.begin(), n, b_.begin());
    for (int j = 0; j < std::min(n, 2); ++j) {
        if (tau_[j] == 0.0) continue;
        float w = b_[static_cast<std::size_t>(j)];
        for (int i = j + 1; i < n; ++i) w += R(i, j) * b_[static_cast<std::size_t>(i)];
        w *= tauSingle_[j];
        if (w == 0.0F) continue;
        b_[static_cast<std::size_t>(j)] -= w;
        for (int i = j + 1; i < n; ++i) b_[static_cast<std::size_t>(i)] -= R(i, j) * w;
    }
    p[0] = 0.0F;
    p[1] = 0.0F;
    for (int i = 0; i < rank_; ++i) p[pivots_[i] - 1] = b_[static_cast<std::size_t>(i)];
    for (int j = rank_ - 1; j >= 0; --j) {
        p[pivots_[j] - 1] = p[pivots_[j] - 1] / R(j, j);
        for (int i = 0; i < j; ++i) p[pivots_[i] - 1] -= R(i, j) * p[pivots_[j] - 1];
    }
}

void polyfit(const coder::array<double, 1>& x, const coder::array<float, 1>& y, float p[2])
{
    LineFit fit;
    fit.factor({x.data(), static_cast<std::size_t>(x.size(0))});
    fit.solve({y.data(), static_cast<std::size_t>(y.numel())}, p);
}

}  // namespace ZD
