/*
 * Checks the forward and inverse transforms and the shift functions in single and double
 * precision, on vectors, matrices and three-dimensional arrays. The parameterised tests draw a
 * seeded random signal, run it through an engine instance, and compare each column with the long
 * double reference DFT under a tolerance that grows with the length. The plain tests cover what
 * random data would miss: empty inputs, the sign of zeros, and the exact order of shifted
 * elements.
 */
#include "baseband/dsp/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/dsp/dft_reference.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using zdtest::cld;

// Base bounds on the relative error, scaled by tolerance(). For n = 4096 the factor is about 13,
// so single precision may deviate by about 2.6e-5 of the largest reference bin.
constexpr long double kSingleTol = 2e-6L;
constexpr long double kDoubleTol = 1e-13L;

// The same length and seed give the same signal, so a failure can be reproduced.
std::vector<cld> randomSignal(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<cld> v(n);
    for (auto& z : v) z = drawn::complexOf<long double>(u, gen);
    return v;
}

// Tolerance grows with log2 N, as the FFT's rounding error does.
long double tolerance(long double base, int n) { return base * (1 + std::log2(n + 1.0L)); }

class TransformLengths : public ::testing::TestWithParam<int> {};

TEST_P(TransformLengths, SingleVectorMatchesDftPaddedAndTruncated)
{
    ZuvevuriruZedudored inst;
    const int n = GetParam();
    // Input as long as the transform, shorter and longer: n = 8 gives 8, 5 and 11. For n = 1 and 2
    // the middle length equals n, so padding is first exercised at n = 3.
    for (int nx : {n, std::max(1, n / 2 + 1), n + 3}) {
        std::vector<cld> sig = randomSignal(nx, 11u + nx);
        coder::array<creal32_T, 1> x;
        x.set_size(nx);
        for (int i = 0; i < nx; ++i) {
            x[i] = {static_cast<float>(sig[i].real()), static_cast<float>(sig[i].imag())};
            // The reference takes the values after rounding to float; otherwise the rounding of
            // the input would count as an error of the transform.
            sig[i] = cld(x[i].re, x[i].im);
        }
        sig.resize(n);  // zero padding or truncation to the transform length
        coder::array<creal32_T, 1> y;
        ZD::fft(&inst, x, n, y);
        ASSERT_EQ(y.size(0), n);
        EXPECT_LT(zdtest::relativeError(y.data(), zdtest::naiveDft(sig, -1)),
                  tolerance(kSingleTol, n))
            << "nx=" << nx;
    }
}

TEST_P(TransformLengths, DoubleMatrixMatchesDftPerColumn)
{
    ZuvevuriruZedudored inst;
    const int n = GetParam();
    // n = 1 would give zero rows without the lower bound of 1.
    for (int rows : {n, n + 2, std::max(1, n - 1)}) {
        const int cols = 3;
        coder::array<creal_T, 2> x;
        x.set_size(rows, cols);
        std::vector<std::vector<cld>> ref(cols);
        for (int c = 0; c < cols; ++c) {
            ref[c] = randomSignal(rows, 100u * c + rows);
            for (int r = 0; r < rows; ++r) {
                x.at(r, c) = {static_cast<double>(ref[c][r].real()),
                              static_cast<double>(ref[c][r].imag())};
            }
            // Zero-pads or truncates the column to n, matching what fft has to do with a row count
            // other than n.
            ref[c].resize(n);
        }
        coder::array<creal_T, 2> y;
        ZD::fft(&inst, x, n, y);
        ASSERT_EQ(y.size(0), n);
        ASSERT_EQ(y.size(1), cols);
        for (int c = 0; c < cols; ++c) {
            // Column c is read as n consecutive elements from its first one, which relies on
            // column-major storage.
            EXPECT_LT(zdtest::relativeError(&y.at(0, c), zdtest::naiveDft(ref[c], -1)),
                      tolerance(kDoubleTol, n))
                << "rows=" << rows << " col=" << c;
        }
    }
}

TEST_P(TransformLengths, InverseTransformsMatchScaledDft)
{
    ZuvevuriruZedudored inst;
    const int n = GetParam();
    // Vector.
    std::vector<cld> sig = randomSignal(n, 7u);
    coder::array<creal_T, 1> xv;
    xv.set_size(n);
    for (int i = 0; i < n; ++i) xv[i] = {double(sig[i].real()), double(sig[i].imag())};
    std::vector<cld> want = zdtest::naiveDft(sig, +1);
    // naiveDft does not scale, while the inverse transform divides by n.
    for (auto& w : want) w /= static_cast<long double>(n);
    coder::array<creal_T, 1> yv;
    ZD::ifft(&inst, xv, yv);
    ASSERT_EQ(yv.size(0), n);
    EXPECT_LT(zdtest::relativeError(yv.data(), want), tolerance(kDoubleTol, n));

    // s1 x s2 x s3 (b_ifft) and s1 x 1 x s3 (ifft), every column on its own.
    struct Shape {
        int s2;
        int s3;
    };
    for (Shape sh : {Shape{2, 3}, Shape{1, 4}}) {
        coder::array<creal_T, 3> x;
        x.set_size(n, sh.s2, sh.s3);
        const int cols = sh.s2 * sh.s3;
        std::vector<std::vector<cld>> ref(cols);
        for (int c = 0; c < cols; ++c) {
            ref[c] = randomSignal(n, 31u * c + 5u);
            for (int r = 0; r < n; ++r) {
                // Columns are numbered through the pages: with s2 = 2, column 5 is the second
                // column of the third page.
                x[c * n + r] = {double(ref[c][r].real()), double(ref[c][r].imag())};
            }
            // x already holds the signal, so its slot in ref can be overwritten with the expected
            // result.
            ref[c] = zdtest::naiveDft(ref[c], +1);
            for (auto& w : ref[c]) w /= static_cast<long double>(n);
        }
        coder::array<creal_T, 3> y;
        if (sh.s2 == 1) {
            ZD::ifft(&inst, x, y);
        } else {
            ZD::b_ifft(&inst, x, y);
        }
        ASSERT_EQ(y.size(0), n);
        ASSERT_EQ(y.size(1), sh.s2);
        ASSERT_EQ(y.size(2), sh.s3);
        for (int c = 0; c < cols; ++c) {
            EXPECT_LT(zdtest::relativeError(y.data() + c * n, ref[c]), tolerance(kDoubleTol, n))
                << "s2=" << sh.s2 << " column " << c;
        }
    }
}

TEST_P(TransformLengths, SingleThreeDimensionalMatchesDftPerColumn)
{
    ZuvevuriruZedudored inst;
    const int n = GetParam();
    const int s2 = 2;
    const int s3 = 3;
    coder::array<creal32_T, 3> x;
    x.set_size(n, s2, s3);
    std::vector<std::vector<cld>> ref(s2 * s3);
    for (int c = 0; c < s2 * s3; ++c) {
        ref[c] = randomSignal(n, 17u * c + 1u);
        for (int r = 0; r < n; ++r) {
            x[c * n + r] = {float(ref[c][r].real()), float(ref[c][r].imag())};
            ref[c][r] = cld(x[c * n + r].re, x[c * n + r].im);
        }
    }
    coder::array<creal32_T, 3> y;
    // This overload takes no length; the first dimension, n, is the transform length.
    ZD::fft(&inst, x, y);
    for (int c = 0; c < s2 * s3; ++c) {
        EXPECT_LT(zdtest::relativeError(y.data() + c * n, zdtest::naiveDft(ref[c], -1)),
                  tolerance(kSingleTol, n))
            << "column " << c;
    }
}

// Length 1, powers of two, odd primes up to 127, and the composites 12, 52 and 100. Under
// emulation the reference thins its bins for 1024 and 4096, to every 16th and every 64th, plus the
// last.
INSTANTIATE_TEST_SUITE_P(Lengths, TransformLengths,
                         ::testing::Values(1, 2, 3, 5, 8, 12, 52, 64, 100, 127, 256, 1024, 4096));

TEST(Fft, EmptyInputsGiveZerosWithoutPlanning)
{
    ZuvevuriruZedudored inst;
    coder::array<creal32_T, 1> empty;
    coder::array<creal32_T, 1> y;
    ZD::fft(&inst, empty, 4, y);
    ASSERT_EQ(y.size(0), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(y[i].re == 0 && y[i].im == 0);
    coder::array<creal32_T, 1> x;
    x.set_size(3);
    // y still has four elements from the call before, so this also checks that a zero length
    // shrinks the output.
    ZD::fft(&inst, x, 0, y);
    EXPECT_EQ(y.size(0), 0);

    coder::array<creal_T, 3> x3;
    // No columns at all: the output keeps the shape 4 x 0 x 2.
    x3.set_size(4, 0, 2);
    coder::array<creal_T, 3> y3;
    ZD::b_ifft(&inst, x3, y3);
    EXPECT_EQ(y3.size(0), 4);
    EXPECT_EQ(y3.size(1), 0);
    EXPECT_EQ(y3.size(2), 2);

    coder::array<creal_T, 2> xm;
    // No rows but three columns: the output still gets the requested five rows.
    xm.set_size(0, 3);
    coder::array<creal_T, 2> ym;
    ZD::fft(&inst, xm, 5, ym);
    EXPECT_EQ(ym.size(0), 5);
    EXPECT_EQ(ym.size(1), 3);
    // One engine served all the calls above, so a plan cache built by any of them would show here.
    EXPECT_FALSE(inst.getStackData()->pd->singleCacheBuilt);
    EXPECT_FALSE(inst.getStackData()->pd->doubleCacheBuilt);
}

TEST(Fft, InverseDividesAndNeverLeavesNegativeZero)
{
    ZuvevuriruZedudored inst;
    const int n = 8;
    coder::array<creal_T, 1> x;
    x.set_size(n);
    // A spectrum with n in bin 0 and zeros elsewhere gives 8 / 8 = 1 at every point. The imaginary
    // part starts as -0 to see whether its sign survives into the output.
    x[0] = {static_cast<double>(n), -0.0};
    coder::array<creal_T, 1> y;
    ZD::ifft(&inst, x, y);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(y[i].re, 1.0);
        EXPECT_EQ(y[i].im, 0.0);
        // EXPECT_EQ accepts -0 as 0.0, so the sign needs a check of its own.
        EXPECT_FALSE(std::signbit(y[i].im)) << i;
    }
    // A purely imaginary spectrum: the real parts that come out as zero are +0.
    x[0] = {-0.0, 8.0};
    ZD::ifft(&inst, x, y);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(y[i].im, 1.0);
        EXPECT_FALSE(std::signbit(y[i].re)) << i;
    }
}

TEST(Fft, ShiftsRotateEveryColumn)
{
    struct Case {
        std::vector<double> in;
        std::vector<double> forward;
        std::vector<double> inverse;
    };
    // For odd n the two directions differ: with five elements the forward shift rotates right by
    // two and the inverse left by two. For even n both rotate by n / 2 and agree.
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4}, {3, 4, 0, 1, 2}, {2, 3, 4, 0, 1}},
        {{0, 1, 2, 3}, {2, 3, 0, 1}, {2, 3, 0, 1}},
        {{7}, {7}, {7}},
        {{0, 1}, {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.in.size());
        // Two columns of the same data in an n x 2 x 1 array.
        coder::array<creal32_T, 3> f;
        f.set_size(n, 2, 1);
        coder::array<creal_T, 3> b;
        // Here the two columns lie along the third dimension, but the linear index col * n + i is
        // the same as for the n x 2 x 1 arrays.
        b.set_size(n, 1, 2);
        coder::array<creal_T, 3> b2;
        b2.set_size(n, 2, 1);
        coder::array<double, 1> r;
        r.set_size(n);
        for (int col = 0; col < 2; ++col) {
            for (int i = 0; i < n; ++i) {
                // The imaginary part is the negated real part, so the checks on f would notice the
                // two parts moving differently.
                f[col * n + i] = {float(c.in[i]), float(-c.in[i])};
                b[col * n + i] = {c.in[i], -c.in[i]};
                b2[col * n + i] = {c.in[i], -c.in[i]};
            }
        }
        for (int i = 0; i < n; ++i) r[i] = c.in[i];
        // The shifts work in place, so from here on the arrays hold the results and c.in is the
        // only copy of the input.
        ZD::fftshift(f);
        ZD::ifftshift(b);
        ZD::b_ifftshift(b2);
        ZD::ifftshift(r);
        for (int col = 0; col < 2; ++col) {
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(f[col * n + i].re, c.forward[i]);
                EXPECT_EQ(f[col * n + i].im, -c.forward[i]);
                EXPECT_EQ(b[col * n + i].re, c.inverse[i]);
                EXPECT_EQ(b2[col * n + i].re, c.inverse[i]);
            }
        }
        for (int i = 0; i < n; ++i) EXPECT_EQ(r[i], c.inverse[i]);
    }
    // The inverse rotation undoes the forward one.
    coder::array<double, 1> v;
    v.set_size(5);
    const double shifted[5] = {3, 4, 0, 1, 2};
    for (int i = 0; i < 5; ++i) v[i] = shifted[i];
    ZD::ifftshift(v);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], i);
}

}  // namespace
