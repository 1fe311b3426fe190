// The VHT-STF the VHT generator builds, demodulated in the test: the
// standard's short training values on their subcarriers, the 40 MHz tone
// rotation, the cyclic shift of the second stream and unit mean power.
#include "baseband/tx/waveform/waveform_generator.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <string>

namespace {

using ZD::coder::array;
using ZD::config::makeText;
using cd = std::complex<double>;

// S(-26..26) of the legacy/VHT short training field, times sqrt(2).
const std::map<int, cd> kShortTraining = {{-24, {1, 1}}, {-20, {-1, -1}}, {-16, {1, 1}}, {-12, {-1, -1}},
                                          {-8, {-1, -1}}, {-4, {1, 1}},   {4, {-1, -1}},  {8, {-1, -1}},
                                          {12, {1, 1}},   {16, {1, 1}},   {20, {1, 1}},   {24, {1, 1}}};

array<double, 2> row(std::initializer_list<double> v)
{
    array<double, 2> r;
    r.set_size(1, static_cast<int>(v.size()));
    int i = 0;
    for (double x : v) r[i++] = x;
    return r;
}

array<creal_T, 2> vhtWaveform(ZuvevuriruZedudored& engine, int mhz, int nsts)
{
    ZD::wlanVHTConfig cfg;
    array<ZD::TextCell, 2> codings;
    codings.set_size(1, 1);
    codings[0].f1 = makeText("BCC");
    cfg.init(makeText("CBW" + std::to_string(mhz)), makeText("Long"), 1, nsts, row({static_cast<double>(nsts)}),
             row({0}), 0, codings, row({0}), makeText("Direct"));
    cfg.set_APEPLength(row({40}));
    array<ZD::cell_wrap_10, 1> bits;
    bits.set_size(1);
    bits[0].f1.set_size(320);
    for (int i = 0; i < 320; ++i) bits[0].f1[i] = static_cast<signed char>(i % 3 == 0);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bits, cfg, 0.0, 93, w);
    return w;
}

// Unnormalised DFT of n samples from `first` of a column, bin k for k = -n/2 .. n/2 - 1.
std::map<int, cd> spectrum(const array<creal_T, 2>& w, int col, int first, int n)
{
    std::map<int, cd> x;
    for (int k = -n / 2; k < n / 2; ++k) {
        cd s = 0.0;
        for (int m = 0; m < n; ++m) s += cd(w.at(first + m, col).re, w.at(first + m, col).im) * std::polar(1.0, -2 * M_PI * k * m / n);
        x[k] = s;
    }
    return x;
}

TEST(VHTSTF, TwentyMegahertzCarriesTheShortTrainingValuesAtUnitPower)
{
    ZuvevuriruZedudored engine;
    for (int nsts : {1, 2}) {
        const array<creal_T, 2> w = vhtWaveform(engine, 20, nsts);
        // L-STF, L-LTF, L-SIG, VHT-SIG-A: 560 samples; then 16 of cyclic prefix.
        const double scale = 64.0 / std::sqrt(12.0 * nsts) / std::sqrt(2.0);
        for (int a = 0; a < nsts; ++a) {
            const std::map<int, cd> x = spectrum(w, a, 576, 64);
            double power = 0.0;
            for (int m = 577; m < 640; ++m) power += std::norm(cd(w.at(m, a).re, w.at(m, a).im));
            EXPECT_NEAR(power / 63.0, 1.0 / nsts, 0.05);
            for (const auto& [k, v] : x) {
                const auto it = kShortTraining.find(k);
                // Stream 2 is shifted by -400 ns: a phase of +2 pi k / 8.
                const cd want = it == kShortTraining.end() ? cd(0.0)
                                                           : it->second * scale * std::polar(1.0, a * 2 * M_PI * k / 8.0);
                EXPECT_NEAR(v.real(), want.real(), 1e-9) << "antenna " << a << " k " << k;
                EXPECT_NEAR(v.imag(), want.imag(), 1e-9) << "antenna " << a << " k " << k;
            }
        }
    }
}

TEST(VHTSTF, FortyMegahertzRotatesTheUpperSubchannelByJ)
{
    ZuvevuriruZedudored engine;
    const array<creal_T, 2> w = vhtWaveform(engine, 40, 1);
    // The 4-sample window touches the entry's last sample: start two samples
    // into the prefix and undo that advance.
    const std::map<int, cd> x = spectrum(w, 0, 1120 + 32 - 2, 128);
    const double scale = 128.0 / std::sqrt(24.0) / std::sqrt(2.0);
    for (const auto& [k, v] : x) {
        cd want = 0.0;
        for (int sub : {-1, 1}) {
            const auto it = kShortTraining.find(k - 32 * sub);
            if (it != kShortTraining.end()) want = it->second * scale * (sub > 0 ? cd(0, 1) : cd(1, 0));
        }
        want *= std::polar(1.0, -2 * M_PI * k * 2 / 128.0);
        EXPECT_NEAR(v.real(), want.real(), 1e-9) << k;
        EXPECT_NEAR(v.imag(), want.imag(), 1e-9) << k;
    }
}

}  // namespace
