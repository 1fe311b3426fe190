// EVM against the standard's constellations: symbols with a known noise
// level, the standard's reference points, and the per-symbol and
// per-subcarrier outputs of a data field.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/demod/evm_measure.h"
#include "standard_constellations.h"

namespace {

using ZD::coder::array;

array<creal32_T, 1> vectorOf(std::initializer_list<creal32_T> values)
{
    array<creal32_T, 1> v;
    v.set_size(static_cast<int>(values.size()));
    int i = 0;
    for (const creal32_T& x : values) v[i++] = x;
    return v;
}

// Points of the standard's constellation plus complex Gaussian noise of power
// sigma2: the EVM is 10 log10(sigma2) while the noise stays well inside the
// decision cells.
TEST(Evm, MeasuresTheNoisePowerOnEveryConstellation)
{
    const struct {
        int bits;
        double noiseDb;
    } cases[] = {{1, -20}, {2, -25}, {4, -30}, {6, -35}, {8, -40}, {10, -45}, {12, -50}};
    for (const auto& c : cases) {
        ZuvevuriruZedudored engine;
        const auto points = demodtest::standardConstellation(c.bits);
        std::mt19937 rng(5u + c.bits);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(points.size()) - 1);
        const double sigma2 = std::pow(10.0, c.noiseDb / 10.0);
        std::normal_distribution<double> noise(0.0, std::sqrt(sigma2 / 2));
        array<creal32_T, 1> y;
        y.set_size(20000);
        for (creal32_T& v : y) {
            const creal32_T p = points[static_cast<std::size_t>(pick(rng))].value;
            v = {static_cast<float>(p.re + noise(rng)), static_cast<float>(p.im + noise(rng))};
        }
        EXPECT_NEAR(calculateEVM(&engine, y, c.bits), c.noiseDb, 0.15) << c.bits << " bits";
    }
}

TEST(Evm, DecidesAgainstTheNearestLevelOfEachAxis)
{
    ZuvevuriruZedudored engine;
    EXPECT_NEAR(calculateEVM(&engine, vectorOf({{0.8F, 0.6F}}), 2), -16.97, 0.01);
    EXPECT_NEAR(calculateEVM(&engine, vectorOf({{1.0F, 0.1F}}), 1), -20.0, 1e-4);  // BPSK: all of Im is error
    EXPECT_EQ(calculateEVM(&engine, vectorOf({{1.0F, 0.0F}, {-1.0F, 0.0F}}), 1), -INFINITY);
    EXPECT_TRUE(std::isnan(calculateEVM(&engine, array<creal32_T, 1>{}, 4)));
    // Ten times the outermost 16-QAM level is measured against that level.
    const float outer = 3.0F / std::sqrt(10.0F);
    EXPECT_NEAR(calculateEVM(&engine, vectorOf({{10 * outer, outer}}), 4), 20 * std::log10(9 * outer), 1e-3);
    // 3 and 12 bits both measure against 4096-QAM.
    const auto y = vectorOf({{0.013F, -0.4F}, {0.2F, 0.21F}});
    EXPECT_EQ(calculateEVM(&engine, y, 3), calculateEVM(&engine, y, 12));
}

// Coordinates far outside the constellation, of either sign and on either
// axis, are measured against the outermost level on their side: the error
// is |x| - outer, on 16-QAM (outer 3/sqrt(10)) and on 4096-QAM (outer
// 63/sqrt(2730)).
TEST(Evm, FarCoordinatesMeasureAgainstTheOutermostLevel)
{
    const struct {
        int bits;
        float outer, far;
        bool onRe;
    } cases[] = {{4, 3.0F / std::sqrt(10.0F), 1e7F, true},      {4, 3.0F / std::sqrt(10.0F), -1e7F, false},
                 {4, 3.0F / std::sqrt(10.0F), 3e9F, false},     {4, 3.0F / std::sqrt(10.0F), -3e9F, true},
                 {12, 63.0F / std::sqrt(2730.0F), 5e6F, true},  {12, 63.0F / std::sqrt(2730.0F), -4.2e6F, false},
                 {12, 63.0F / std::sqrt(2730.0F), 1e12F, true}, {12, 63.0F / std::sqrt(2730.0F), -2.0F, true}};
    for (const auto& c : cases) {
        ZuvevuriruZedudored engine;
        const float other = c.outer;  // on a level: no error on the other axis
        const creal32_T y = c.onRe ? creal32_T{c.far, other} : creal32_T{other, c.far};
        const double error = std::fabs(double(c.far)) - c.outer;
        EXPECT_NEAR(calculateEVM(&engine, vectorOf({y}), c.bits), 20 * std::log10(error), 1e-3)
            << c.bits << " bits, " << c.far << (c.onRe ? " on Re" : " on Im");
    }
}

TEST(Evm, ReferencesAreTheStandardsPointsInLabelOrder)
{
    ZD::coder::array<creal_T, 1> ref;
    const struct {
        void (*build)(ZD::coder::array<creal_T, 1>&);
        int bits;
    } orders[] = {{ZD::wlanReferenceSymbols, 6},
                  {ZD::b_wlanReferenceSymbols, 8},
                  {ZD::c_wlanReferenceSymbols, 10},
                  {ZD::d_wlanReferenceSymbols, 12}};
    for (const auto& o : orders) {
        o.build(ref);
        const auto points = demodtest::standardConstellation(o.bits);
        ASSERT_EQ(ref.numel(), static_cast<int>(points.size()));
        for (const auto& p : points) {
            const int label = std::stoi(p.bits, nullptr, 2);
            EXPECT_NEAR(ref[label].re, p.value.re, 1e-6) << o.bits << " bits, label " << p.bits;
            EXPECT_NEAR(ref[label].im, p.value.im, 1e-6) << o.bits << " bits, label " << p.bits;
        }
    }
}

ZD::wlanNonHTConfig nonHT(double mcs)
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    cfg.MCS = mcs;
    return cfg;
}

// Two BPSK symbols with error powers 0.01 and 0.0001: -20 and -40 dB, mean -30;
// per subcarrier the error of both symbols together.
TEST(Evm, DataFieldPerSymbolAndPerSubcarrier)
{
    ZuvevuriruZedudored engine;
    array<creal32_T, 2> y;
    y.set_size(48, 2);
    for (int k = 0; k < 48; ++k) {
        y[k] = {1.0F, k < 24 ? 0.1F : -0.1F};
        y[k + 48] = {-1.0F, 0.01F};
    }
    array<float, 2> perSymbol;
    array<float, 1> perSubcarrier;
    const float mean = calculateDataSymEVM(&engine, y, nonHT(0), perSymbol, perSubcarrier);
    ASSERT_EQ(perSymbol.numel(), 2);
    EXPECT_NEAR(perSymbol[0], -20.0, 1e-3);
    EXPECT_NEAR(perSymbol[1], -40.0, 1e-3);
    EXPECT_NEAR(mean, -30.0, 1e-3);
    ASSERT_EQ(perSubcarrier.numel(), 48);
    for (int k = 0; k < 48; ++k) EXPECT_NEAR(perSubcarrier[k], 10 * std::log10((0.01 + 0.0001) / 2), 1e-3);

    // No symbol: nothing measured, nothing presented as a measurement.
    y.set_size(48, 0);
    EXPECT_TRUE(std::isnan(calculateDataSymEVM(&engine, y, nonHT(0), perSymbol, perSubcarrier)));
    EXPECT_EQ(perSymbol.numel(), 0);
    EXPECT_EQ(perSubcarrier.numel(), 0);
}

}  // namespace
