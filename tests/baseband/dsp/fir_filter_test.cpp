/*
 * Compares the FIR filter overloads with a direct convolution computed in double precision. Random
 * taps and samples are drawn for a shared table of shapes, rounded to single precision before the
 * reference sees them, and filtered column by column. The remaining differences therefore come
 * from the filter's own arithmetic. A last test checks that a zero tap is still multiplied with an
 * infinite sample.
 */
#include "baseband/dsp/fir_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

using cd = std::complex<double>;

// One filter run: nb taps applied to each of the columns, which hold nx samples apiece. Zero is
// allowed for nb and nx.
struct Shape {
    int nb;
    int nx;
    int columns;
};

// Both loop forms (nx < 2 nb and nx >= 2 nb), runs above and below 32,
// more taps than samples, and the empty cases.
const std::vector<Shape> kShapes = {
    {5, 9, 2}, {5, 10, 2}, {40, 79, 1}, {40, 80, 3}, {3, 200, 2},
    {50, 20, 1}, {0, 6, 2}, {4, 0, 2}, {1, 1, 1}, {33, 100, 1}, {32, 64, 1},
};

// y[n] = sum_{k <= min(n, nb-1)} b[k] x[n-k], in double.
template <typename Tap>
std::vector<cd> convolve(const std::vector<Tap>& b, const std::vector<cd>& x)
{
    // The outputs start at zero, so an empty tap list gives zeros of the input's length, and no
    // samples give an empty result.
    std::vector<cd> y(x.size());
    for (std::size_t n = 0; n < x.size(); ++n) {
        // The bound k <= n treats samples before the start as zero: with 5 taps, y[2] uses only
        // b[0], b[1] and b[2].
        for (std::size_t k = 0; k < b.size() && k <= n; ++k) y[n] += cd(b[k]) * x[n - k];
    }
    return y;
}

std::mt19937& gen()
{
    // One generator with a fixed seed serves the whole file. Its state carries over from test to
    // test, so adding, removing or reordering draws changes the data of everything that runs
    // later.
    static std::mt19937 g(77u);
    return g;
}
double draw() { return std::uniform_real_distribution<double>(-1, 1)(gen()); }

TEST(FirFilter, RealOverloadMatchesConvolution)
{
    for (Shape s : kShapes) {
        coder::array<float, 1> b;
        b.set_size(s.nb);
        std::vector<double> bd(s.nb);
        // The double copy receives the value already rounded to float, so the reference uses
        // exactly the taps the filter gets.
        for (int k = 0; k < s.nb; ++k) bd[k] = b[k] = static_cast<float>(draw());
        coder::array<float, 2> x;
        x.set_size(s.nx, s.columns);
        for (int i = 0; i < x.numel(); ++i) x[i] = static_cast<float>(draw());
        coder::array<float, 2> y;
        ZD::filter(b, x, y);
        ASSERT_EQ(y.size(0), s.nx);
        ASSERT_EQ(y.size(1), s.columns);
        for (int c = 0; c < s.columns; ++c) {
            // Each column is a signal of its own; no history passes from the end of one column to
            // the start of the next.
            std::vector<cd> col(s.nx);
            for (int i = 0; i < s.nx; ++i) col[i] = x.at(i, c);
            const auto want = convolve(bd, col);
            for (int i = 0; i < s.nx; ++i) {
                EXPECT_NEAR(y.at(i, c), want[i].real(), 1e-5) << s.nb << "/" << s.nx << " i=" << i;
            }
        }
    }
}

TEST(FirFilter, ComplexOverloadsMatchConvolution)
{
    for (Shape s : kShapes) {
        std::vector<double> realTaps(s.nb);
        std::vector<cd> complexTaps(s.nb);
        for (int k = 0; k < s.nb; ++k) {
            realTaps[k] = draw();
            complexTaps[k] = cd(draw(), draw());
        }
        std::vector<std::vector<cd>> cols(s.columns, std::vector<cd>(s.nx));
        for (auto& col : cols) {
            // Rounding to float here makes the later conversion to creal32_T lossless, so the
            // single and double inputs hold the same samples.
            for (auto& v : col) v = cd(static_cast<float>(draw()), static_cast<float>(draw()));
        }

        coder::array<float, 1> bs;
        coder::array<double, 2> bd;
        coder::array<creal32_T, 1> bc;
        bs.set_size(s.nb);
        bd.set_size(1, s.nb);
        bc.set_size(s.nb);
        for (int k = 0; k < s.nb; ++k) {
            bs[k] = static_cast<float>(realTaps[k]);
            // The reference taps are replaced by their rounded values. Without this, the double
            // overload would be compared with slightly different taps and miss its 1e-12
            // tolerance.
            realTaps[k] = bs[k];
            bd[k] = realTaps[k];
            bc[k] = {static_cast<float>(complexTaps[k].real()),
                     static_cast<float>(complexTaps[k].imag())};
            complexTaps[k] = cd(bc[k].re, bc[k].im);
        }
        coder::array<creal32_T, 3> x3;
        // The signals lie along the first dimension and the middle one has length 1, so the linear
        // index c * nx + i addresses the same sample in the 3-D and 2-D arrays.
        x3.set_size(s.nx, 1, s.columns);
        coder::array<creal_T, 2> xd;
        xd.set_size(s.nx, s.columns);
        coder::array<creal32_T, 2> xc;
        xc.set_size(s.nx, s.columns);
        for (int c = 0; c < s.columns; ++c) {
            for (int i = 0; i < s.nx; ++i) {
                const cd v = cols[c][i];
                x3[c * s.nx + i] = {float(v.real()), float(v.imag())};
                xd[c * s.nx + i] = {v.real(), v.imag()};
                xc[c * s.nx + i] = {float(v.real()), float(v.imag())};
            }
        }
        coder::array<creal32_T, 3> y3;
        coder::array<creal_T, 2> yd;
        coder::array<creal32_T, 2> yc;
        // The three calls cover real single taps on a 3-D signal, real double taps on a matrix,
        // and complex single taps on a matrix.
        ZD::filter(bs, x3, y3);
        ZD::filter(bd, xd, yd);
        ZD::filter(bc, xc, yc);
        ASSERT_EQ(y3.size(0), s.nx);
        ASSERT_EQ(y3.size(1), 1);
        ASSERT_EQ(y3.size(2), s.columns);
        ASSERT_EQ(yd.size(0), s.nx);
        ASSERT_EQ(yc.size(1), s.columns);
        for (int c = 0; c < s.columns; ++c) {
            const auto wantReal = convolve(realTaps, cols[c]);
            const auto wantComplex = convolve(complexTaps, cols[c]);
            for (int i = 0; i < s.nx; ++i) {
                const int e = c * s.nx + i;
                EXPECT_NEAR(y3[e].re, wantReal[i].real(), 1e-5);
                EXPECT_NEAR(y3[e].im, wantReal[i].imag(), 1e-5);
                EXPECT_NEAR(yd[e].re, wantReal[i].real(), 1e-12);
                EXPECT_NEAR(yd[e].im, wantReal[i].imag(), 1e-12);
                // The bound is twice that of the real taps, since each part of a complex product
                // sums two real products.
                EXPECT_NEAR(yc[e].re, wantComplex[i].real(), 2e-5);
                EXPECT_NEAR(yc[e].im, wantComplex[i].imag(), 2e-5);
            }
        }
    }
}

TEST(FirFilter, ZeroTapAgainstInfiniteSampleGivesNaN)
{
    // Long runs, so the zero multiplier would be skipped by the library path.
    for (int nx : {100, 60}) {  // coefficient-driven and sample-driven
        coder::array<float, 1> b;
        // Only b[0] and x[10] are written below; the test counts on every other element being
        // zero.
        b.set_size(40);
        b[0] = 1.0F;  // the other 39 taps are zero
        coder::array<float, 2> x;
        x.set_size(nx, 1);
        x[10] = INFINITY;
        coder::array<float, 2> y;
        ZD::filter(b, x, y);
        EXPECT_EQ(y[10], INFINITY) << nx;
        // The infinite sample meets taps 0 to 39 at outputs 10 to 49. Output 10 uses the tap 1 and
        // stays infinite; from 11 on it meets a zero tap, and 0 * infinity is NaN. Output 9 comes
        // before the sample and must stay zero.
        for (int n = 11; n < std::min(nx, 50); ++n) EXPECT_TRUE(std::isnan(y[n])) << nx << " n=" << n;
        EXPECT_EQ(y[9], 0.0F);
    }
}

}  // namespace
