#include "baseband/tx/data/data_grid_tones.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "baseband/tx/data/stream_points.h"

#include "baseband/numeric/avx2_code_begin.h"

// Inside the AVX2 stretch, so that the point reading inlines into the lanes'
// code (its definitions have this file's linkage alone).
#include "baseband/tx/data/stream_point_fields.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

// Two samples a, each times the factor of its lane pair (parts in `re` and
// `im`, each part twice): {a.re f.re - a.im f.im, a.re f.im + a.im f.re}, the
// imaginary part's two products added in the other order (the same sum).
__m256d times(__m256d a, __m256d re, __m256d im)
{
    const __m256d direct = _mm256_mul_pd(a, re);                           // a.re f.re, a.im f.re
    const __m256d crossed = _mm256_mul_pd(_mm256_permute_pd(a, 0x5), im);  // a.im f.im, a.re f.im
    return _mm256_blend_pd(_mm256_sub_pd(direct, crossed), _mm256_add_pd(direct, crossed), 0xA);
}

// Four samples (two in each of `first` and `second`) times the four factors
// whose parts are at re[0..3] and im[0..3].
void timesFour(__m256d& first, __m256d& second, const double* re, const double* im)
{
    const __m256d fRe = _mm256_loadu_pd(re);
    const __m256d fIm = _mm256_loadu_pd(im);
    first = times(first, _mm256_permute4x64_pd(fRe, 0x50), _mm256_permute4x64_pd(fIm, 0x50));
    second = times(second, _mm256_permute4x64_pd(fRe, 0xFA), _mm256_permute4x64_pd(fIm, 0xFA));
}

}  // namespace

int fillDataQuadsAvx2(creal_T* column, const creal_T* data, int nsd, const int* dataRows, int dataTones,
                      const ToneFactors& f, bool phased)
{
    int d = 0;
    for (int point = 0; d + 4 <= dataTones; d += 4) {
        __m256d first = _mm256_loadu_pd(&data[point].re);
        __m256d second = _mm256_loadu_pd(&data[point + 2].re);
        point += 4;
        if (point == nsd) point = 0;
        timesFour(first, second, f.rotationRe + d, f.rotationIm + d);
        if (phased) timesFour(first, second, f.phaseRe + d, f.phaseIm + d);
        _mm_storeu_pd(&column[dataRows[d]].re, _mm256_castpd256_pd128(first));
        _mm_storeu_pd(&column[dataRows[d + 1]].re, _mm256_extractf128_pd(first, 1));
        _mm_storeu_pd(&column[dataRows[d + 2]].re, _mm256_castpd256_pd128(second));
        _mm_storeu_pd(&column[dataRows[d + 3]].re, _mm256_extractf128_pd(second, 1));
    }
    return d;
}

namespace {

// One sample times the factor f: {a.re f.re - a.im f.im, a.im f.re + a.re f.im},
// the products and sums of the scalar product.
__m128d timesOne(__m128d a, double re, double im)
{
    const __m128d direct = _mm_mul_pd(a, _mm_set1_pd(re));
    const __m128d crossed = _mm_mul_pd(_mm_shuffle_pd(a, a, 0x1), _mm_set1_pd(im));
    return _mm_blend_pd(_mm_sub_pd(direct, crossed), _mm_add_pd(direct, crossed), 0x2);
}

// The points of one stream onto their rows, four at a time through the lanes
// of fillDataQuadsAvx2, the last ones (fewer than four) one at a time.
template <int NSS, int s, bool Pair>
struct PlacePointsAvx2 {
    static void run(const std::uint64_t* words, const creal_T* table, int stream, std::size_t first, int count,
                    const int* rows, const ToneFactors* f, bool phased, creal_T* column)
    {
        const char* bytes = reinterpret_cast<const char*>(table);
        auto point = [&](std::size_t offset) { return _mm_loadu_pd(reinterpret_cast<const double*>(bytes + offset)); };
        int q = 0;
        for (; q + 4 <= count; q += 4) {
            std::size_t at[4];
            quadOffsetsAt<NSS, s, Pair>(words, first + static_cast<std::size_t>(q), stream, at);
            __m256d firstPair = _mm256_set_m128d(point(at[1]), point(at[0]));
            __m256d secondPair = _mm256_set_m128d(point(at[3]), point(at[2]));
            if (f) {
                timesFour(firstPair, secondPair, f->rotationRe + q, f->rotationIm + q);
                if (phased) timesFour(firstPair, secondPair, f->phaseRe + q, f->phaseIm + q);
            }
            _mm_storeu_pd(&column[rows[q]].re, _mm256_castpd256_pd128(firstPair));
            _mm_storeu_pd(&column[rows[q + 1]].re, _mm256_extractf128_pd(firstPair, 1));
            _mm_storeu_pd(&column[rows[q + 2]].re, _mm256_castpd256_pd128(secondPair));
            _mm_storeu_pd(&column[rows[q + 3]].re, _mm256_extractf128_pd(secondPair, 1));
        }
        for (; q < count; ++q) {
            __m128d v = point(pointOffsetAt<NSS, s, Pair>(words, first + static_cast<std::size_t>(q), stream));
            if (f) {
                v = timesOne(v, f->rotationRe[q], f->rotationIm[q]);
                if (phased) v = timesOne(v, f->phaseRe[q], f->phaseIm[q]);
            }
            _mm_storeu_pd(&column[rows[q]].re, v);
        }
    }
};

}  // namespace

void placeStreamPointsAvx2(const PackedStreams& packed, int stream, std::size_t first, int count, const int* rows,
                           const ToneFactors* factors, bool phased, creal_T* column)
{
    kernelFor<PlacePointsAvx2>(packed.nss, packed.nbpscs)(packed.words, packed.pointsByIndex, stream, first, count,
                                                          rows, factors, phased, column);
}

#else

int fillDataQuadsAvx2(creal_T*, const creal_T*, int, const int*, int, const ToneFactors&, bool) { return 0; }

void placeStreamPointsAvx2(const PackedStreams& packed, int stream, std::size_t first, int count, const int* rows,
                           const ToneFactors* factors, bool phased, creal_T* column)
{
    placeStreamPointsGeneric(packed, stream, first, count, rows, factors, phased, column);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"
