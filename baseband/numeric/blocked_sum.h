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

// Left-to-right sums of `lanes` independent runs of n values each (run q starts
// at x + q * stride), each starting from its own first element. The runs are
// advanced together so that their addition chains overlap; every run still sees
// exactly its own additions in order.
template <typename Acc, typename In, int Lanes>
void run_sums(const In* x, long long stride, long long n, Acc* out)
{
    using Ops = SumOps<Acc>;
    Acc acc[Lanes];
    for (int q = 0; q < Lanes; ++q) acc[q] = Ops::load(x[q * stride]);
    for (long long k = 1; k < n; ++k) {
        for (int q = 0; q < Lanes; ++q) acc[q] = Ops::add(acc[q], Ops::load(x[q * stride + k]));
    }
    for (int q = 0; q < Lanes; ++q) out[q] = acc[q];
}

// Sums of `count` runs of n values (stride apart), four at a time.
template <typename Acc, typename In>
void many_run_sums(const In* x, long long stride, long long n, long long count, Acc* out)
{
    long long q = 0;
    for (; q + 4 <= count; q += 4) run_sums<Acc, In, 4>(x + q * stride, stride, n, out + q);
    for (; q < count; ++q) run_sums<Acc, In, 1>(x + q * stride, stride, n, out + q);
}

// Blocked sums of contiguous runs (R = 1): P runs of L values, L apart.
template <typename Acc, typename In>
void blocked_sum_runs(const In* x, long long L, long long P, Acc* y)
{
    using Ops = SumOps<Acc>;
    if (L <= kSumBlock) {
        many_run_sums<Acc>(x, L, L, P, y);  // one block per run: runs side by side
        return;
    }
    // Several blocks per run: the block sums are independent of each other, so
    // the full blocks are summed side by side and then added in block order.
    const long long full = L / kSumBlock;
    const long long tail = L - full * kSumBlock;
    std::vector<Acc> blocks(static_cast<std::size_t>(full + (tail > 0 ? 1 : 0)));
    for (long long j = 0; j < P; ++j) {
        const In* run = x + L * j;
        many_run_sums<Acc>(run, kSumBlock, kSumBlock, full, blocks.data());
        if (tail > 0) run_sums<Acc, In, 1>(run + full * kSumBlock, 0, tail, blocks.data() + full);
        Acc total = blocks[0];
        for (std::size_t b = 1; b < blocks.size(); ++b) total = Ops::add(total, blocks[b]);
        y[j] = total;
    }
}

// Writes the R*P sums of x (R x L x P in storage) to y in the blocked order.
template <typename Acc, typename In>
void blocked_sum(const In* x, long long R, long long L, long long P, Acc* y)
{
    using Ops = SumOps<Acc>;
    if (L <= 0) {
        std::fill(y, y + R * P, Ops::zero());
        return;
    }
    if (R == 1) {
        blocked_sum_runs(x, L, P, y);
        return;
    }
    std::vector<Acc> work;
    if (L > kSumBlock) work.resize(static_cast<std::size_t>(R));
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
            for (long long i = 0; i < R; ++i) work[static_cast<std::size_t>(i)] = Ops::load(page[i + R * start]);
            for (long long k = start + 1; k < end; ++k) {
                const In* row = page + R * k;
                for (long long i = 0; i < R; ++i) {
                    work[static_cast<std::size_t>(i)] = Ops::add(work[static_cast<std::size_t>(i)], Ops::load(row[i]));
                }
            }
            for (long long i = 0; i < R; ++i) out[i] = Ops::add(out[i], work[static_cast<std::size_t>(i)]);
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
