// Spatial mapping against a naive reference: the mapping matrices written out
// (Sylvester Hadamard, DFT, normalised Custom), the tone plans of the HT/VHT
// formats listed by subcarrier number, and a plain triple loop for the product.
#include "baseband/tx/waveform/spatial_map.h"

#include "baseband/config/formats/config_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

array<char, 2> text(const char* s) { return ZD::config::makeText(s); }

array<creal_T, 3> field(int nsc, int nsym, int nsts, unsigned seed)
{
    array<creal_T, 3> x;
    x.set_size(nsc, nsym, nsts);
    for (int i = 0; i < x.numel(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double a = static_cast<double>(seed >> 16) / 65536.0 - 0.5;
        seed = seed * 1664525u + 1013904223u;
        const double b = static_cast<double>(seed >> 16) / 65536.0 - 0.5;
        x[i] = {a, b};
    }
    return x;
}

// Tones of the HT/VHT plans by subcarrier number k (row = k + N/2, 0-based).
bool isTone(int row, int n)
{
    const int k = row - n / 2;
    const int a = std::abs(k);
    switch (n) {
    case 32: return a >= 1 && a <= 13;
    case 64: return a >= 1 && a <= 28;
    case 128: return a >= 2 && a <= 58;
    case 256: return a >= 2 && a <= 122;
    case 512: return (a >= 6 && a <= 126) || (a >= 130 && a <= 250);
    default: return true;
    }
}

using Matrix = std::vector<std::vector<cd>>;  // [stream][antenna]

Matrix hadamardReference(int nsts, int ntx)
{
    // Order 8 written out row by row; lower orders are its top-left corners.
    static const int h8[8][8] = {{1, 1, 1, 1, 1, 1, 1, 1},     {1, -1, 1, -1, 1, -1, 1, -1},
                                 {1, 1, -1, -1, 1, 1, -1, -1}, {1, -1, -1, 1, 1, -1, -1, 1},
                                 {1, 1, 1, 1, -1, -1, -1, -1}, {1, -1, 1, -1, -1, 1, -1, 1},
                                 {1, 1, -1, -1, -1, -1, 1, 1}, {1, -1, -1, 1, -1, 1, 1, -1}};
    Matrix w(nsts, std::vector<cd>(ntx));
    for (int s = 0; s < nsts; ++s)
        for (int t = 0; t < ntx; ++t) w[s][t] = h8[s][t] / std::sqrt(static_cast<double>(ntx));
    return w;
}

Matrix fourierReference(int nsts, int ntx)
{
    Matrix w(nsts, std::vector<cd>(ntx));
    for (int s = 0; s < nsts; ++s)
        for (int t = 0; t < ntx; ++t) w[s][t] = std::polar(1.0, -2.0 * M_PI * s * t / ntx) / std::sqrt(1.0 * ntx);
    return w;
}

// sqrt(nsts) A / ||A||, A the nsts x cols matrix, then its first ntx columns.
Matrix normalised(const Matrix& a, int ntx)
{
    double sum = 0.0;
    for (const auto& r : a)
        for (const cd& v : r) sum += std::norm(v);
    Matrix w(a.size(), std::vector<cd>(ntx));
    for (std::size_t s = 0; s < a.size(); ++s)
        for (int t = 0; t < ntx; ++t) w[s][t] = a[s][t] * std::sqrt(1.0 * a.size()) / std::sqrt(sum);
    return w;
}

// y(n, m, t) = sum_s x(n, m, s) W_n(s, t) on tone rows, 0 elsewhere.
template <typename MatrixOfTone>
void expectMapped(const array<creal_T, 3>& x, const array<creal_T, 3>& y, int ntx, MatrixOfTone matrixOfTone)
{
    const int nsc = x.size(0), nsym = x.size(1), nsts = x.size(2);
    ASSERT_EQ(y.size(0), nsc);
    ASSERT_EQ(y.size(1), nsym);
    ASSERT_EQ(y.size(2), ntx);
    int tone = 0;
    for (int n = 0; n < nsc; ++n) {
        const bool mapped = isTone(n, nsc);
        const Matrix w = mapped ? matrixOfTone(tone) : Matrix{};
        for (int m = 0; m < nsym; ++m) {
            for (int t = 0; t < ntx; ++t) {
                cd want = 0.0;
                for (int s = 0; mapped && s < nsts; ++s) want += cd(x.at(n, m, s).re, x.at(n, m, s).im) * w[s][t];
                ASSERT_NEAR(y.at(n, m, t).re, want.real(), 1e-12) << n << " " << m << " " << t;
                ASSERT_NEAR(y.at(n, m, t).im, want.imag(), 1e-12) << n << " " << m << " " << t;
            }
        }
        tone += mapped ? 1 : 0;
    }
}

struct FixedCase {
    const char* type;
    int nsc;
    int nsym;
    int nsts;
    int ntx;
};

class FixedMappings : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedMappings, MapTheToneRowsWithTheWrittenOutMatrix)
{
    const FixedCase& c = GetParam();
    const array<creal_T, 3> x = field(c.nsc, c.nsym, c.nsts, 7);
    const bool hadamard = std::string(c.type) == "Hadamard";
    const Matrix w = hadamard ? hadamardReference(c.nsts, c.ntx) : fourierReference(c.nsts, c.ntx);
    array<creal_T, 3> unused;
    array<creal_T, 3> y;
    array<double, 1> noIndex;
    ZD::wlan::internal::b_spatialMap(x, text(c.type), c.ntx, unused, noIndex, y);
    expectMapped(x, y, c.ntx, [&](int) { return w; });
    // The in-place forms give the same result.
    array<creal_T, 3> inPlace = x;
    ZD::wlan::internal::b_spatialMap(inPlace, text(c.type), c.ntx, unused);
    expectMapped(x, inPlace, c.ntx, [&](int) { return w; });
}

INSTANTIATE_TEST_SUITE_P(Sizes, FixedMappings,
                         ::testing::Values(FixedCase{"Hadamard", 64, 3, 1, 2}, FixedCase{"Hadamard", 64, 2, 2, 3},
                                           FixedCase{"Hadamard", 128, 2, 3, 4}, FixedCase{"Hadamard", 256, 1, 4, 8},
                                           FixedCase{"Hadamard", 52, 2, 2, 2}, FixedCase{"Hadamard", 64, 2, 3, 3},
                                           FixedCase{"Fourier", 64, 2, 2, 2}, FixedCase{"Fourier", 512, 1, 2, 3},
                                           FixedCase{"Fourier", 32, 2, 3, 5}, FixedCase{"Fourier", 242, 1, 1, 4}));

TEST(SpatialMap, HadamardWithMoreStreamsThanItsOrderIsRefused)
{
    array<creal_T, 3> x = field(64, 1, 3, 1);
    array<creal_T, 3> q;
    EXPECT_THROW(ZD::wlan::internal::b_spatialMap(x, text("Hadamard"), 2, q), std::invalid_argument);
}

TEST(SpatialMap, CustomWithOneMatrixForAllTones)
{
    // 2 streams onto 2 antennas of a 3-column matrix: the third column enters
    // the norm but is not applied; 8 rows still count as one matrix.
    array<creal_T, 3> q;
    q.set_size(8, 3, 1);
    for (int i = 0; i < q.numel(); ++i) q[i] = {0.1 * (i + 1), -0.05 * i};
    const array<creal_T, 3> x = field(64, 4, 2, 3);
    Matrix a(2, std::vector<cd>(3));
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c) a[s][c] = cd(q.at(s, c, 0).re, q.at(s, c, 0).im);
    const Matrix w = normalised(a, 2);
    array<creal_T, 3> inPlace = x;
    ZD::wlan::internal::b_spatialMap(inPlace, text("Custom"), 2, q);
    expectMapped(x, inPlace, 2, [&](int) { return w; });
    // A positive multiple of the matrix maps the same.
    array<creal_T, 3> scaled = q;
    for (int i = 0; i < scaled.numel(); ++i) scaled[i] = {3.0 * q[i].re, 3.0 * q[i].im};
    array<creal_T, 3> again = x;
    ZD::wlan::internal::b_spatialMap(again, text("Custom"), 2, scaled);
    for (int i = 0; i < again.numel(); ++i) {
        EXPECT_NEAR(again[i].re, inPlace[i].re, 1e-12);
        EXPECT_NEAR(again[i].im, inPlace[i].im, 1e-12);
    }
}

array<creal_T, 3> perToneMatrix(int rows, int nsts, int ntx)
{
    array<creal_T, 3> q;
    q.set_size(rows, nsts, ntx);
    for (int i = 0; i < q.numel(); ++i) q[i] = {std::cos(0.37 * i + 0.2), std::sin(0.11 * i * i)};
    return q;
}

Matrix toneMatrix(const array<creal_T, 3>& q, int row, int nsts, int ntx)
{
    Matrix a(nsts, std::vector<cd>(q.size(2)));
    for (int s = 0; s < nsts; ++s)
        for (int t = 0; t < q.size(2); ++t) a[s][t] = cd(q.at(row, s, t).re, q.at(row, s, t).im);
    return normalised(a, ntx);
}

TEST(SpatialMap, CustomPerToneTakesRowsInOrderOrByIndex)
{
    const array<creal_T, 3> q = perToneMatrix(56, 2, 3);
    const array<creal_T, 3> x = field(64, 3, 2, 11);
    array<creal_T, 3> inPlace = x;
    ZD::wlan::internal::b_spatialMap(inPlace, text("Custom"), 3, q);
    expectMapped(x, inPlace, 3, [&](int k) { return toneMatrix(q, k, 2, 3); });
    // Row 5 of the field (the first tone) uses row 1 of Q, row 34 uses row 29.
    EXPECT_TRUE(isTone(4, 64) && isTone(33, 64));

    // With an index vector: tone k uses row idx(k), here reversed.
    const array<creal_T, 3> q70 = perToneMatrix(70, 2, 2);
    array<double, 1> idx;
    idx.set_size(56);
    for (int k = 0; k < 56; ++k) idx[k] = 70.0 - k;
    const array<creal_T, 3> one = field(64, 1, 2, 5);
    array<creal_T, 3> y;
    ZD::wlan::internal::spatialMap(one, text("Custom"), 2, q70, idx, y);
    expectMapped(one, y, 2, [&](int k) { return toneMatrix(q70, 69 - k, 2, 2); });
}

TEST(SpatialMap, TwoDimensionalPerToneMatrixMapsOntoOneAntenna)
{
    array<creal_T, 2> q;
    q.set_size(56, 2);
    for (int i = 0; i < q.numel(); ++i) q[i] = {1.0 + 0.01 * i, 0.5 - 0.02 * i};
    const array<creal_T, 3> x = field(64, 2, 2, 9);
    array<creal_T, 3> y;
    ZD::wlan::internal::spatialMap(x, text("Custom"), 1, q, y);
    expectMapped(x, y, 1, [&](int k) {
        Matrix a(2, std::vector<cd>(1));
        for (int s = 0; s < 2; ++s) a[s][0] = cd(q.at(k, s).re, q.at(k, s).im);
        return normalised(a, 1);
    });
}

TEST(SpatialMap, DirectAndTheChoiceOfType)
{
    const array<creal_T, 3> x = field(64, 2, 2, 4);
    array<creal_T, 3> q;
    array<double, 1> idx;
    // Direct: in place untouched, output a copy with the streams as pages.
    array<creal_T, 3> same = x;
    ZD::wlan::internal::b_spatialMap(same, text("Direct"), 4, q);
    ASSERT_EQ(same.size(2), 2);
    array<creal_T, 3> copy;
    ZD::wlan::internal::b_spatialMap(x, text("Direct"), 4, q, idx, copy);
    ASSERT_EQ(copy.size(2), 2);
    for (int i = 0; i < x.numel(); ++i) EXPECT_EQ(copy[i].re, x[i].re);
    // Texts other than the three exact words are the Custom type: with an
    // identity matrix each stream reaches its antenna, on the tone rows only.
    array<creal_T, 3> identity;
    identity.set_size(2, 2, 1);
    identity.at(0, 0, 0) = {1.0, 0.0};
    identity.at(1, 1, 0) = {1.0, 0.0};
    for (const char* t : {"direct", "Custom", "", "Hadamard "}) {
        array<creal_T, 3> y;
        ZD::wlan::internal::b_spatialMap(x, text(t), 2, identity, idx, y);
        expectMapped(x, y, 2, [](int) { return Matrix{{1.0, 0.0}, {0.0, 1.0}}; });
    }
}

TEST(SpatialMap, ToneIndicesOfEachPlan)
{
    for (int n : {32, 64, 128, 256, 512, 52, 242}) {
        array<double, 2> tones;
        ZD::wlan::internal::spatialMapToneIndices(n, tones);
        std::vector<double> want;
        for (int r = 0; r < n; ++r)
            if (isTone(r, n)) want.push_back(r + 1.0);
        ASSERT_EQ(tones.numel(), static_cast<int>(want.size())) << n;
        for (int i = 0; i < tones.numel(); ++i) EXPECT_EQ(tones[i], want[static_cast<std::size_t>(i)]);
    }
    array<double, 2> none;
    ZD::wlan::internal::spatialMapToneIndices(0, none);
    EXPECT_EQ(none.numel(), 0);
}

TEST(SpatialMap, CustomMatricesThatCannotMapAreRefused)
{
    const array<creal_T, 3> x = field(64, 1, 2, 2);
    array<double, 1> idx;
    array<creal_T, 3> y;
    array<creal_T, 3> zero;
    zero.set_size(2, 2, 1);  // all zero: no direction to normalise
    EXPECT_THROW(ZD::wlan::internal::b_spatialMap(x, text("Custom"), 2, zero, idx, y), std::invalid_argument);
    array<creal_T, 3> zeroTone = perToneMatrix(56, 2, 2);
    for (int s = 0; s < 2; ++s)
        for (int t = 0; t < 2; ++t) zeroTone.at(10, s, t) = {0.0, 0.0};
    EXPECT_THROW(ZD::wlan::internal::b_spatialMap(x, text("Custom"), 2, zeroTone, idx, y), std::invalid_argument);
    // Too few rows, streams or antennas in Q, and an index outside Q.
    EXPECT_THROW(ZD::wlan::internal::b_spatialMap(x, text("Custom"), 2, perToneMatrix(40, 2, 2), idx, y),
                 std::invalid_argument);
    EXPECT_THROW(ZD::wlan::internal::b_spatialMap(x, text("Custom"), 3, perToneMatrix(56, 2, 2), idx, y),
                 std::invalid_argument);
    EXPECT_THROW(ZD::wlan::internal::b_spatialMap(x, text("Custom"), 2, perToneMatrix(56, 1, 2), idx, y),
                 std::invalid_argument);
    array<creal_T, 3> small;
    small.set_size(1, 2, 1);
    small[0] = {1.0, 0.0};
    EXPECT_THROW(ZD::wlan::internal::b_spatialMap(x, text("Custom"), 2, small, idx, y), std::invalid_argument);
    array<double, 1> badIdx;
    badIdx.set_size(56);
    for (int k = 0; k < 56; ++k) badIdx[k] = 1.0;
    badIdx[20] = 57.0;
    EXPECT_THROW(ZD::wlan::internal::b_spatialMap(x, text("Custom"), 2, perToneMatrix(56, 2, 2), badIdx, y),
                 std::invalid_argument);
}

TEST(SpatialMap, EmptyStreamsAndAntennas)
{
    array<creal_T, 3> q;
    array<double, 1> idx;
    array<creal_T, 3> noStreams;
    noStreams.set_size(64, 2, 0);
    array<creal_T, 3> y;
    ZD::wlan::internal::b_spatialMap(noStreams, text("Fourier"), 2, q, idx, y);
    ASSERT_EQ(y.size(2), 2);
    for (int i = 0; i < y.numel(); ++i) EXPECT_EQ(y[i].re, 0.0);
    ZD::wlan::internal::b_spatialMap(field(64, 2, 1, 1), text("Hadamard"), 0, q, idx, y);
    EXPECT_EQ(y.size(2), 0);
}

}  // namespace
