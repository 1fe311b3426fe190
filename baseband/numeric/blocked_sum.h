// The one summation kernel behind every dense sum (and the statistics built on
// sums). Input element (i, k, j) sits at i + R*k + R*L*j, output (i, j) at
// i + R*j; k is the summed index of length L.
#pragma once

#include "baseband/numeric/complex_types.h"

#include <algorithm>
#include <vector>

namespace ZD::detail {

inline constexpr long long kSumBlock = 1024;

// How one input element enters the accumulator, and how two accumulators add.
template <typename Acc>
struct SumOps {
    template <typename In>
    static Acc load(const In& v) { return static_cast<Acc>(v); }
    static Acc add(Acc a, Acc b) { return a + b; }
    static Acc zero() { return Acc(0); }
};

template <>
struct SumOps<creal32_T> {
    static creal32_T load(const creal32_T& v) { return v; }
    static creal32_T add(creal32_T a, creal32_T b) { return {a.re + b.re, a.im + b.im}; }
    static creal32_T zero() { return {0.0F, 0.0F}; }
};

template <>
struct SumOps<creal_T> {
    static creal_T load(const creal_T& v) { return v; }
    static creal_T add(creal_T a, creal_T b) { return {a.re + b.re, a.im + b.im}; }
    static creal_T zero() { return {0.0, 0.0}; }
};

// Writes the R*P sums of x (R x L x P in storage) to y in the blocked order.
template <typename Acc, typename In>
void blocked_sum(const In* x, long long R, long long L, long long P, Acc* y)
{
    using Ops = SumOps<Acc>;
    if (L <= 0) {
        std::fill(y, y + R * P, Ops::zero());
        return;
    }
    Acc local = Ops::zero();
    std::vector<Acc> heap;
    Acc* work = &local;
    if (L > kSumBlock && R > 1) {
        heap.resize(static_cast<std::size_t>(R));
        work = heap.data();
    }
    for (long long j = 0; j < P; ++j) {
        const In* page = x + R * L * j;
        Acc* out = y + R * j;
        const long long first_end = std::min(L, kSumBlock);
        for (long long i = 0; i < R; ++i) out[i] = Ops::load(page[i]);
        for (long long k = 1; k < first_end; ++k) {
            const In* row = page + R * k;
            for (long long i = 0; i < R; ++i) out[i] = Ops::add(out[i], Ops::load(row[i]));
        }
        for (long long start = kSumBlock; start < L; start += kSumBlock) {
            const long long end = std::min(L, start + kSumBlock);
            for (long long i = 0; i < R; ++i) work[i] = Ops::load(page[i + R * start]);
            for (long long k = start + 1; k < end; ++k) {
                const In* row = page + R * k;
                for (long long i = 0; i < R; ++i) work[i] = Ops::add(work[i], Ops::load(row[i]));
            }
            for (long long i = 0; i < R; ++i) out[i] = Ops::add(out[i], work[i]);
        }
    }
}

// The blocked sum of n contiguous values.
template <typename Acc, typename In>
Acc blocked_sum_vector(const In* x, long long n)
{
    Acc y;
    blocked_sum<Acc>(x, 1, n, 1, &y);
    return y;
}

}  // namespace ZD::detail
