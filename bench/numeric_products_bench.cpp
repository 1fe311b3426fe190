// Complex matrix products and solves on equaliser-sized shapes.
#include "baseband/numeric/decompositions.h"
#include "baseband/numeric/linear_algebra.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using ZD::coder::array;
namespace blas = ZD::coder::internal::blas;

array<creal32_T, 2> random_matrix(int m, int n)
{
    std::mt19937 rng(static_cast<unsigned>(m * 131 + n));
    std::uniform_real_distribution<float> dist(-1.0F, 1.0F);
    array<creal32_T, 2> a;
    a.set_size(m, n);
    for (creal32_T& z : a) z = {dist(rng), dist(rng)};
    return a;
}

// M x K times (N x K)^H: 484 tones x 40 symbols against 4 streams.
void BM_ProductConjugate484x40by4x40(benchmark::State& state)
{
    const array<creal32_T, 2> a = random_matrix(484, 40);
    const array<creal32_T, 2> b = random_matrix(4, 40);
    array<creal32_T, 2> c;
    for (auto _ : state) {
        blas::mtimes(a, b, c);
        benchmark::DoNotOptimize(c.data());
    }
}
BENCHMARK(BM_ProductConjugate484x40by4x40);

// 996 x 8 times 8 x 8.
void BM_Product996x8by8x8(benchmark::State& state)
{
    const array<creal32_T, 2> a = random_matrix(996, 8);
    const array<creal32_T, 2> b = random_matrix(8, 8);
    array<creal32_T, 2> c;
    for (auto _ : state) {
        blas::b_mtimes(a, b, c);
        benchmark::DoNotOptimize(c.data());
    }
}
BENCHMARK(BM_Product996x8by8x8);

// One subcarrier of a 4 x 4 equaliser: 1 x 4 times (4 x 4)^H, repeated per tone.
void BM_PerToneProduct1x4by4x4(benchmark::State& state)
{
    const array<creal32_T, 2> a = random_matrix(1, 4);
    const array<creal32_T, 2> b = random_matrix(4, 4);
    array<creal32_T, 2> c;
    for (auto _ : state) {
        blas::c_mtimes(a, b, c);
        benchmark::DoNotOptimize(c.data());
    }
}
BENCHMARK(BM_PerToneProduct1x4by4x4);

void BM_PseudoInverse4x4(benchmark::State& state)
{
    const array<creal32_T, 2> a = random_matrix(4, 4);
    array<creal32_T, 2> x;
    for (auto _ : state) {
        ZD::eml_pinv(a, x);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_PseudoInverse4x4);

void BM_RightDivision4x4(benchmark::State& state)
{
    array<float, 2> a;
    a.set_size(4, 4);
    for (int k = 0; k < 16; ++k) a[k] = static_cast<float>(k % 5) - 2.0F;
    const array<creal32_T, 2> b = random_matrix(4, 4);
    array<creal32_T, 2> x;
    for (auto _ : state) {
        ZD::coder::internal::mrdiv(a, b, x);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_RightDivision4x4);

}  // namespace
