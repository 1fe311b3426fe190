// The per-RU spatial mappings of the EHT fields: Hadamard rows/columns of the
// next power-of-two order over sqrt(Ntx), Fourier exp(-j 2 pi t s / Ntx) over
// sqrt(Ntx), Custom sqrt(Nsts) Q / ||Q|| (per tone when Q has 9 or more rows,
// the k-th tone of the field using row k); a 64-row field leaves rows 1-4, 33
// and 62-64 (1-based) unmapped.
#include "baseband/tx/waveform/spatial_map_eht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ZD::wlan::internal;

coder::array<creal_T, 3> field(int nsc, int nsym, int nsts)
{
    coder::array<creal_T, 3> x;
    x.set_size(nsc, nsym, nsts);
    for (int s = 0; s < nsts; ++s) {
        for (int m = 0; m < nsym; ++m) {
            for (int r = 0; r < nsc; ++r) x.at(r, m, s) = {0.5 + r * 0.01 - s, 0.25 * m + 0.1 * s - 0.003 * r};
        }
    }
    return x;
}

creal_T mul(creal_T a, creal_T b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

creal_T polar(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

// y(r, m, t) = sum over s of x(r, m, s) W(s, t) on every row.
void expectProduct(const coder::array<creal_T, 3>& x, const std::vector<std::vector<creal_T>>& w,
                   const coder::array<creal_T, 3>& y)
{
    const int ntx = static_cast<int>(w[0].size());
    ASSERT_EQ(y.size(0), x.size(0));
    ASSERT_EQ(y.size(1), x.size(1));
    ASSERT_EQ(y.size(2), ntx);
    for (int t = 0; t < ntx; ++t) {
        for (int m = 0; m < x.size(1); ++m) {
            for (int r = 0; r < x.size(0); ++r) {
                creal_T want{0, 0};
                for (int s = 0; s < x.size(2); ++s) {
                    const creal_T p = mul(x.at(r, m, s), w[s][t]);
                    want = {want.re + p.re, want.im + p.im};
                }
                ASSERT_NEAR(y.at(r, m, t).re, want.re, 1e-12) << r << "," << m << "," << t;
                ASSERT_NEAR(y.at(r, m, t).im, want.im, 1e-12) << r << "," << m << "," << t;
            }
        }
    }
}

TEST(EhtSpatialMapping, MappingCodeSelectsTheOperation)
{
    EXPECT_EQ(spatialMappingKindOfCode(0), SpatialMappingKind::Direct);
    EXPECT_EQ(spatialMappingKindOfCode(1), SpatialMappingKind::Hadamard);
    EXPECT_EQ(spatialMappingKindOfCode(2), SpatialMappingKind::Fourier);
    for (int code : {3, 4, 255}) EXPECT_EQ(spatialMappingKindOfCode(static_cast<std::uint8_t>(code)), SpatialMappingKind::Custom);
}

TEST(EhtSpatialMapping, MatricesOfA242ToneRU)
{
    const double r3 = std::sqrt(3.0);
    const double r2 = std::sqrt(2.0);
    const auto x2 = field(242, 1, 2);
    coder::array<creal_T, 3> y;

    // Ntx 3 from the order-4 Hadamard matrix: [1 1 1; 1 -1 1] / sqrt(3).
    spatialMappingHadamard(x2, 3, y);
    expectProduct(x2, {{{1 / r3, 0}, {1 / r3, 0}, {1 / r3, 0}}, {{1 / r3, 0}, {-1 / r3, 0}, {1 / r3, 0}}}, y);

    // Fourier, Ntx 3: W(s, t) = exp(-j 2 pi s t / 3) / sqrt(3).
    spatialMappingFourier(x2, 3, y);
    std::vector<std::vector<creal_T>> f(2, std::vector<creal_T>(3));
    for (int s = 0; s < 2; ++s) {
        for (int t = 0; t < 3; ++t) {
            const creal_T e = polar(-2.0 * M_PI * s * t / 3.0);
            f[s][t] = {e.re / r3, e.im / r3};
        }
    }
    expectProduct(x2, f, y);

    // Custom, one matrix [1 j; 1 -1] (Frobenius norm 2): sqrt(2) Q / 2.
    coder::array<creal_T, 3> q;
    q.set_size(2, 2, 1);
    q.at(0, 0, 0) = {1, 0};
    q.at(1, 0, 0) = {1, 0};
    q.at(0, 1, 0) = {0, 1};
    q.at(1, 1, 0) = {-1, 0};
    spatialMappingCustom(x2, q, 2, y);
    expectProduct(x2, {{{1 / r2, 0}, {0, 1 / r2}}, {{1 / r2, 0}, {-1 / r2, 0}}}, y);
}

TEST(EhtSpatialMapping, A64RowFieldLeavesTheRowsOutsideItsTonePlanZero)
{
    const auto x = field(64, 3, 2);
    coder::array<creal_T, 3> y;
    b_spatialMappingHadamard(x, 2, y);
    ASSERT_EQ(y.size(2), 2);
    for (int r1 = 1; r1 <= 64; ++r1) {
        const bool unmapped = r1 <= 4 || r1 == 33 || r1 >= 62;
        for (int m = 0; m < 3; ++m) {
            for (int t = 0; t < 2; ++t) {
                const creal_T v = y.at(r1 - 1, m, t);
                if (unmapped) {
                    EXPECT_TRUE(v.re == 0.0 && v.im == 0.0) << "row " << r1;
                } else {
                    EXPECT_FALSE(v.re == 0.0 && v.im == 0.0) << "row " << r1;
                }
            }
        }
    }
}

TEST(EhtSpatialMapping, EverySymbolFormEqualsTheOneSymbolFormPerPlane)
{
    coder::array<creal_T, 3> perTone;
    perTone.set_size(56, 2, 3);
    for (int i = 0; i < perTone.numel(); ++i) perTone[i] = {std::cos(0.7 * i) + 0.1, std::sin(1.3 * i)};
    struct Form {
        const char* name;
        std::function<void(const coder::array<creal_T, 3>&, coder::array<creal_T, 3>&)> one, every;
        bool exact;
    };
    const Form forms[] = {
        {"Hadamard", [](const auto& x, auto& y) { spatialMappingHadamard(x, 3, y); },
         [](const auto& x, auto& y) { b_spatialMappingHadamard(x, 3, y); }, true},
        {"Fourier", [](const auto& x, auto& y) { spatialMappingFourier(x, 3, y); },
         [](const auto& x, auto& y) { b_spatialMappingFourier(x, 3, y); }, false},
        {"per-tone Custom", [&](const auto& x, auto& y) { spatialMappingCustom(x, perTone, 3, y); },
         [&](const auto& x, auto& y) { b_spatialMappingCustom(x, perTone, 3, y); }, false},
    };
    const auto x = field(64, 3, 2);
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        coder::array<creal_T, 3> all;
        f.every(x, all);
        ASSERT_EQ(all.size(1), 3);
        for (int m = 0; m < 3; ++m) {
            coder::array<creal_T, 3> plane;
            plane.set_size(64, 1, 2);
            for (int s = 0; s < 2; ++s) {
                for (int r = 0; r < 64; ++r) plane.at(r, 0, s) = x.at(r, m, s);
            }
            coder::array<creal_T, 3> one;
            f.one(plane, one);
            for (int t = 0; t < 3; ++t) {
                for (int r = 0; r < 64; ++r) {
                    if (f.exact) {
                        ASSERT_EQ(all.at(r, m, t).re, one.at(r, 0, t).re);
                        ASSERT_EQ(all.at(r, m, t).im, one.at(r, 0, t).im);
                    } else {
                        ASSERT_NEAR(all.at(r, m, t).re, one.at(r, 0, t).re, 1e-13);
                        ASSERT_NEAR(all.at(r, m, t).im, one.at(r, 0, t).im, 1e-13);
                    }
                }
            }
        }
    }
}

// One stream onto one antenna: the tone's matrix q normalises to q / |q|.
coder::array<creal_T, 3> phaseRows(int rows, double step)
{
    coder::array<creal_T, 3> q;
    q.set_size(rows, 1, 1);
    for (int r = 0; r < rows; ++r) {
        const creal_T e = polar(step * r);
        q[r] = {2.0 * e.re, 2.0 * e.im};
    }
    return q;
}

TEST(EhtSpatialMapping, PerToneCustomUsesRowKForTheKthToneOfTheField)
{
    const auto x = field(64, 1, 1);
    coder::array<creal_T, 3> y;
    spatialMappingCustom(x, phaseRows(56, 0.1), 1, y);
    // Row 5 is the first tone (Q row 1), row 34 the 29th (Q row 29).
    for (const auto& [row1, qRow1] : {std::pair{5, 1}, std::pair{34, 29}, std::pair{61, 56}}) {
        const creal_T want = mul(x.at(row1 - 1, 0, 0), polar(0.1 * (qRow1 - 1)));
        EXPECT_NEAR(y.at(row1 - 1, 0, 0).re, want.re, 1e-12) << row1;
        EXPECT_NEAR(y.at(row1 - 1, 0, 0).im, want.im, 1e-12) << row1;
    }
}

TEST(EhtSpatialMapping, EightRowsAreOneMatrixNineRowsOnePerTone)
{
    const auto x = field(9, 1, 1);
    coder::array<creal_T, 3> y;
    spatialMappingCustom(x, phaseRows(8, 0.3), 1, y);
    for (int r = 0; r < 9; ++r) {
        EXPECT_NEAR(y.at(r, 0, 0).re, x.at(r, 0, 0).re, 1e-12);
        EXPECT_NEAR(y.at(r, 0, 0).im, x.at(r, 0, 0).im, 1e-12);
    }
    spatialMappingCustom(x, phaseRows(9, 0.3), 1, y);
    for (int r = 0; r < 9; ++r) {
        const creal_T want = mul(x.at(r, 0, 0), polar(0.3 * r));
        EXPECT_NEAR(y.at(r, 0, 0).re, want.re, 1e-12);
        EXPECT_NEAR(y.at(r, 0, 0).im, want.im, 1e-12);
    }
}

TEST(EhtSpatialMapping, NoAntennaOrNoSymbolGivesAnEmptyField)
{
    coder::array<creal_T, 3> y;
    b_spatialMappingFourier(field(242, 2, 1), 0, y);
    EXPECT_EQ(y.size(0), 242);
    EXPECT_EQ(y.size(1), 2);
    EXPECT_EQ(y.size(2), 0);
    b_spatialMappingHadamard(field(242, 0, 1), 2, y);
    EXPECT_EQ(y.size(0), 242);
    EXPECT_EQ(y.size(1), 0);
    EXPECT_EQ(y.size(2), 2);
}

TEST(EhtSpatialMapping, RefusesWhatWouldReadOutsideTheMatrix)
{
    coder::array<creal_T, 3> small;
    small.set_size(1, 1, 1);
    small[0] = {1, 0};
    coder::array<creal_T, 3> zero;
    zero.set_size(2, 2, 1);
    for (int i = 0; i < 4; ++i) zero[i] = {0, 0};
    coder::array<creal_T, 3> same = field(242, 1, 1);
    struct Refusal {
        const char* named;
        std::function<void()> call;
    };
    coder::array<creal_T, 3> y;
    const Refusal cases[] = {
        {"same array", [&] { b_spatialMappingHadamard(same, 1, same); }},
        {"given 2 symbols", [&] { spatialMappingFourier(field(242, 2, 1), 1, y); }},
        {"at most 2 streams for 2 antennas, got 3", [&] { spatialMappingHadamard(field(242, 1, 3), 2, y); }},
        {"Custom matrix of 1 x 1 cannot map 2 streams", [&] { spatialMappingCustom(field(242, 1, 2), small, 1, y); }},
        {"norm 0", [&] { b_spatialMappingCustom(field(242, 1, 2), zero, 2, y); }},
        {"56 rows for 242 tones", [&] { spatialMappingCustom(field(242, 1, 1), phaseRows(56, 0.1), 1, y); }},
        {"antenna count -1", [&] { spatialMappingFourier(field(242, 1, 1), -1, y); }},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.named);
        try {
            c.call();
            ADD_FAILURE() << "not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
