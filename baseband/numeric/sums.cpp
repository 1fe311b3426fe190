#include "baseband/numeric/sums.h"

#include "baseband/numeric/blocked_sum.h"

#include <cassert>

namespace ZD {

using detail::blocked_sum;
using detail::blocked_sum_vector;

void b_sum(const coder::array<float, 4>& x, coder::array<float, 4>& y)
{
    const int R = x.size(0), L = x.size(1), C = x.size(2), D = x.size(3);
    y.set_size(R, 1, C, D);
    blocked_sum<float>(x.data(), R, L, static_cast<long long>(C) * D, y.data());
}

void b_sum(const coder::array<creal32_T, 4>& x, coder::array<creal32_T, 4>& y)
{
    const int R = x.size(0), L = x.size(1), D = x.size(3);
    assert(x.size(2) == 1 && "third extent fixed at 1");
    y.set_size(R, 1, 1, D);
    blocked_sum<creal32_T>(x.data(), R, L, D, y.data());
}

double sum(const coder::array<unsigned int, 1>& x) { return blocked_sum_vector<double>(x.data(), x.size(0)); }

double sum(const coder::array<double, 2>& x) { return blocked_sum_vector<double>(x.data(), x.size(1)); }

double sum(double x) { return x; }

double sum(const signed char x[17])
{
    double y = 0.0;
    for (int k = 0; k < 17; ++k) y += static_cast<double>(x[k]);
    return y;
}

void sum(const coder::array<float, 3>& x, coder::array<float, 3>& y)
{
    const int L = x.size(0), P = x.size(2);
    assert(x.size(1) == 1 && "second extent fixed at 1");
    y.set_size(1, 1, P);
    blocked_sum<float>(x.data(), 1, L, P, y.data());
}

void sum(const coder::array<float, 4>& x, coder::array<float, 4>& y)
{
    const int R = x.size(0), L = x.size(1), D = x.size(3);
    assert(x.size(2) == 1 && "third extent fixed at 1");
    y.set_size(R, 1, 1, D);
    blocked_sum<float>(x.data(), R, L, D, y.data());
}

void sum(const coder::array<double, 3>& x, coder::array<double, 2>& y)
{
    const int M = x.size(0), N = x.size(1), L = x.size(2);
    y.set_size(M, N);
    blocked_sum<double>(x.data(), static_cast<long long>(M) * N, L, 1, y.data());
}

void sum(const coder::array<creal32_T, 2>& x, coder::array<creal32_T, 1>& y)
{
    const int M = x.size(0), L = x.size(1);
    y.set_size(M);
    blocked_sum<creal32_T>(x.data(), M, L, 1, y.data());
}

void sum(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 3>& y)
{
    const int L = x.size(0), N = x.size(1), P = x.size(2);
    y.set_size(1, N, P);
    blocked_sum<creal32_T>(x.data(), 1, L, static_cast<long long>(N) * P, y.data());
}

void sum(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 1>& y)
{
    const int M = x.size(0), L = x.size(2);
    assert(x.size(1) == 1 && "second extent fixed at 1");
    y.set_size(M);
    blocked_sum<creal32_T>(x.data(), M, L, 1, y.data());
}

void sum(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 2>& y)
{
    const int M = x.size(1), L = x.size(2);
    assert(x.size(0) == 1 && "first extent fixed at 1");
    y.set_size(1, M);
    blocked_sum<creal32_T>(x.data(), M, L, 1, y.data());
}

void sum(const coder::array<creal32_T, 4>& x, coder::array<creal32_T, 4>& y)
{
    const int M = x.size(0), N = x.size(1), L = x.size(2), Q = x.size(3);
    y.set_size(M, N, 1, Q);
    blocked_sum<creal32_T>(x.data(), static_cast<long long>(M) * N, L, Q, y.data());
}

float sum(const coder::array<float, 2>& x) { return b_combineVectorElements(x); }

void sum(const coder::array<float, 2>& x, coder::array<float, 1>& y) { b_combineVectorElements(x, y); }

float b_combineVectorElements(const coder::array<float, 1>& x)
{
    return blocked_sum_vector<float>(x.data(), x.size(0));
}

float b_combineVectorElements(const coder::array<float, 2>& x)
{
    return blocked_sum_vector<float>(x.data(), x.size(1));
}

double b_combineVectorElements(const coder::array<double, 1>& x)
{
    return blocked_sum_vector<double>(x.data(), x.size(0));
}

void b_combineVectorElements(const coder::array<float, 2>& x, coder::array<float, 1>& y)
{
    const int M = x.size(0), N = x.size(1);
    y.set_size(M);
    blocked_sum<float>(x.data(), M, N, 1, y.data());
}

void b_combineVectorElements(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 3>& y)
{
    const int M = x.size(0), N = x.size(1), P = x.size(2);
    y.set_size(M, 1, P);
    blocked_sum<creal32_T>(x.data(), M, N, P, y.data());
}

namespace {
int count_true(const bool* x, long long n)
{
    int count = 0;
    for (long long k = 0; k < n; ++k) count += x[k] ? 1 : 0;
    return count;
}
}  // namespace

int c_combineVectorElements(const coder::array<bool, 1>& x) { return count_true(x.data(), x.size(0)); }

int combineVectorElements(const coder::array<bool, 2>& x) { return count_true(x.data(), x.size(1)); }

void d_combineVectorElements(const coder::array<bool, 2>& x, coder::array<int, 2>& y)
{
    const int M = x.size(0), N = x.size(1);
    y.set_size(1, N);
    for (int c = 0; c < N; ++c) y[c] = count_true(x.data() + static_cast<long long>(M) * c, M);
}

int e_combineVectorElements(bool x) { return x ? 1 : 0; }

namespace coder::internal {
void applyToMultipleDims(const coder::array<bool, 3>& x, coder::array<double, 3>& y)
{
    const int M = x.size(0), N = x.size(1), P = x.size(2);
    y.set_size(1, 1, P);
    const long long page = static_cast<long long>(M) * N;
    for (int j = 0; j < P; ++j) {
        y[j] = detail::blocked_sum_vector<double>(x.data() + page * j, page);
    }
}
}  // namespace coder::internal

}  // namespace ZD
