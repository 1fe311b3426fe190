// EHT-STF and EHT-LTF against the standard's sequences written out here:
// values per subcarrier, periodicity, unit power per RU set and power boost,
// the LTF mapping over streams and symbols, the 320 MHz 1x structure, and the
// refusals.
#include "baseband/tx/fields_eht/eht_ltf.h"
#include "baseband/tx/fields_eht/eht_stf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <complex>
#include <stdexcept>
#include <vector>

#include "tests/baseband/tx/fields/field_test_support.h"

namespace {

using namespace field_test;
using ZD::coder::array;
namespace wi = ZD::wlan::internal;

using Init = void (ZD::d_wlanEHTMUConfig::*)(ZuvevuriruZedudored*, double, double, double, double, bool);

ZD::d_wlanEHTMUConfig su(Init init, double gi, double ltf, double antennas = 1.0)
{
    ZD::d_wlanEHTMUConfig cfg;
    (cfg.*init)(nullptr, gi, ltf, antennas, 0.0, false);
    cfg.User[0].NumSpaceTimeStreams = antennas;
    return cfg;
}

// Two 106-tone RUs of 20 MHz (indices 1 and 2), one user each, with boosts.
ZD::d_wlanEHTMUConfig twoRUs(double boost1, double boost2)
{
    ZD::d_wlanEHTMUConfig cfg = su(&ZD::d_wlanEHTMUConfig::init, 3.2, 4.0);
    array<ZD::b_wlanEHTRU, 2> rus;
    rus.set_size(1, 2);
    array<ZD::b_wlanEHTUser, 2> users;
    users.set_size(1, 2);
    cfg.UserRUNumbers.set_size(1, 2);
    for (int r = 0; r < 2; ++r) {
        rus[r] = cfg.RU[0];
        rus[r].Size.set_size(1, 1);
        rus[r].Size[0] = 106.0;
        rus[r].Index.set_size(1, 1);
        rus[r].Index[0] = r + 1.0;
        rus[r].UserNumbers.set_size(1, 1);
        rus[r].UserNumbers[0] = r + 1.0;
        rus[r].PowerBoostFactor = r == 0 ? boost1 : boost2;
        users[r] = cfg.User[0];
        users[r].RUNumber = r + 1.0;
        cfg.UserRUNumbers[r] = r + 1.0;
    }
    cfg.RU = rus;
    cfg.User = users;
    return cfg;
}

// HE-STF of 20 MHz, 0.8 us periodicity: M at -112:16:112 times (1 + j)/sqrt(2), 0 at DC.
const int kM[15] = {-1, -1, -1, 1, 1, 1, -1, 1, 1, 1, -1, 1, 1, -1, 1};

TEST(EHTSTF, TwentyMegahertzSingleUserAgainstTheStandardSequence)
{
    ZuvevuriruZedudored engine;
    array<creal_T, 2> y;
    wi::ehtSTF(&engine, su(&ZD::d_wlanEHTMUConfig::init, 3.2, 4.0), y);
    ASSERT_EQ(y.size(0), 80);
    ASSERT_EQ(y.size(1), 1);
    for (int t = 16; t < 80; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t - 16, 0)), 0.0, 1e-12);
    EXPECT_NEAR(meanPower(y), 1.0, 1e-12);
    // A 16-point DFT of one period reads subcarriers 16 b: 16 s(k) / sqrt(14).
    const std::vector<cd> x = demodulate(y, 0, 0, 16);
    for (int b = -7; b <= 7; ++b) {
        const cd want = b == 0 ? cd(0.0) : static_cast<double>(kM[b + 7]) * cd(1.0, 1.0) * M_SQRT1_2 * 16.0 / std::sqrt(14.0);
        EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(b + 8)] - want), 0.0, 1e-9) << b;
    }
}

TEST(EHTSTF, LengthsAndPowerWithBoosts)
{
    ZuvevuriruZedudored engine;
    const Init inits[] = {&ZD::d_wlanEHTMUConfig::c_init, &ZD::d_wlanEHTMUConfig::e_init};
    const int lengths[] = {320, 1280};
    for (int i = 0; i < 2; ++i) {
        array<creal_T, 2> y;
        wi::ehtSTF(&engine, su(inits[i], 3.2, 4.0), y);
        ASSERT_EQ(y.size(0), lengths[i]);
        EXPECT_NEAR(meanPower(y), 1.0, 1e-9);
        const int period = lengths[i] / 5;
        for (int t = period; t < y.size(0); ++t) ASSERT_NEAR(std::abs(sample(y, t, 0) - sample(y, t - period, 0)), 0.0, 1e-9);
    }
    for (double boost : {1.0, 2.0}) {
        array<creal_T, 2> y;
        wi::ehtSTF(&engine, twoRUs(1.0, boost), y);
        EXPECT_NEAR(meanPower(y), 1.0, 1e-9) << boost;
    }
}

TEST(EHTLTF, FourTimesTwentyMegahertzIsTheModulatedSequence)
{
    ZuvevuriruZedudored engine;
    const ZD::d_wlanEHTMUConfig cfg = su(&ZD::d_wlanEHTMUConfig::init, 3.2, 4.0);
    array<creal_T, 2> y4;
    wi::ehtLTF(&engine, cfg, y4);
    ASSERT_EQ(y4.size(0), 320);
    for (int t = 0; t < 64; ++t) EXPECT_NEAR(std::abs(sample(y4, t, 0) - sample(y4, t + 256, 0)), 0.0, 1e-12);
    EXPECT_NEAR(bodyPower(y4, 256, 1), 1.0, 1e-9);
    // Every subcarrier of the 242-tone RU (-122 .. -2, 2 .. 122) carries +-1, nothing else.
    const std::vector<cd> x = demodulate(y4, 0, 64, 256);
    const double scale = 256.0 / std::sqrt(242.0);
    for (int k = -128; k < 128; ++k) {
        const double m = std::abs(x[static_cast<std::size_t>(k + 128)]) / scale;
        const bool occupied = std::abs(k) >= 2 && std::abs(k) <= 122;
        EXPECT_NEAR(m, occupied ? 1.0 : 0.0, 1e-9) << k;
        EXPECT_NEAR(x[static_cast<std::size_t>(k + 128)].imag(), 0.0, 1e-9) << k;
    }
    // 2x and 1x: the useful part is the first half / quarter of the full-length
    // transform of the same (decimated) grid, so every 2nd / 4th subcarrier.
    for (double type : {2.0, 1.0}) {
        ZD::d_wlanEHTMUConfig c = su(&ZD::d_wlanEHTMUConfig::init, 0.8, type);
        array<creal_T, 2> y;
        wi::ehtLTF(&engine, c, y);
        const int n = static_cast<int>(256 / (type == 2.0 ? 2 : 4));
        ASSERT_EQ(y.size(0), n + 16);
        const std::vector<cd> d = demodulate(y, 0, 16, n);
        int used = 0;
        for (const cd& v : d) used += std::abs(v) > 1e-9 ? 1 : 0;
        const int tones = type == 2.0 ? 122 : 60;
        EXPECT_EQ(used, tones) << type;
        // Each used tone carries the power of the 2 or 4 subcarriers it stands for.
        double power = 0.0;
        for (int t = 16; t < 16 + n; ++t) power += std::norm(sample(y, t, 0));
        EXPECT_NEAR(power / n, tones * (256.0 / n) / 242.0, 1e-9) << type;
    }
}

TEST(EHTLTF, StreamsFollowTheMappingMatrix)
{
    ZuvevuriruZedudored engine;
    ZD::d_wlanEHTMUConfig cfg = su(&ZD::d_wlanEHTMUConfig::init, 3.2, 4.0, 2.0);
    array<creal_T, 2> y;
    wi::ehtLTF(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 640);  // two symbols
    ASSERT_EQ(y.size(1), 2);
    // Antenna 1 carries stream 1 (row 1 of P: 1, -1) on data tones and on pilots:
    // its two symbols are negatives of each other on every tone.
    const std::vector<cd> a = demodulate(y, 0, 64, 256);
    const std::vector<cd> b = demodulate(y, 0, 320 + 64, 256);
    for (int k = 2; k <= 122; ++k) EXPECT_NEAR(std::abs(a[static_cast<std::size_t>(k + 128)] + b[static_cast<std::size_t>(k + 128)]), 0.0, 1e-9);
    // Antenna 2 (row 2: 1, 1) repeats its data tones; its pilots follow row 1.
    const std::vector<cd> c = demodulate(y, 1, 64, 256);
    const std::vector<cd> d = demodulate(y, 1, 320 + 64, 256);
    const std::vector<int> pilots = {-116, -90, -48, -22, 22, 48, 90, 116};
    for (int k = 2; k <= 122; ++k) {
        const bool pilot = std::find(pilots.begin(), pilots.end(), k) != pilots.end();
        const cd want = pilot ? -c[static_cast<std::size_t>(k + 128)] : c[static_cast<std::size_t>(k + 128)];
        EXPECT_NEAR(std::abs(d[static_cast<std::size_t>(k + 128)] - want), 0.0, 1e-9) << k;
    }
}

TEST(EHTLTF, ThreeHundredTwentyMegahertzOneTimesIsFourEightyMegahertzCopies)
{
    ZuvevuriruZedudored engine;
    ZD::d_wlanEHTMUConfig wide = su(&ZD::d_wlanEHTMUConfig::e_init, 0.8, 1.0);
    ZD::d_wlanEHTMUConfig narrow = su(&ZD::d_wlanEHTMUConfig::c_init, 0.8, 1.0);
    array<creal_T, 2> yw;
    array<creal_T, 2> yn;
    wi::ehtLTF(&engine, wide, yw);
    wi::ehtLTF(&engine, narrow, yn);
    ASSERT_EQ(yw.size(0), 1024 + 256);
    const std::vector<cd> w = demodulate(yw, 0, 256, 1024);  // subcarriers 4 b
    const std::vector<cd> n = demodulate(yn, 0, 64, 256);
    const double ratio = std::abs(w[512 + 1536 / 4 + 1]) / std::abs(n[128 + 1]);
    const int centres[4] = {-1536, -512, 512, 1536};
    const double signs[4] = {1, 1, -1, -1};
    for (int blk = 0; blk < 4; ++blk) {
        for (int b = -125; b <= 125; ++b) {
            const cd want = signs[blk] * ratio * n[static_cast<std::size_t>(b + 128)];
            const cd got = w[static_cast<std::size_t>((centres[blk] / 4) + b + 512)];
            ASSERT_NEAR(std::abs(got - want), 0.0, 1e-9) << blk << " " << b;
        }
    }
}

TEST(EHTTrainingFields, Refusals)
{
    ZuvevuriruZedudored engine;
    array<creal_T, 2> y;
    struct Case {
        const char* what;
        ZD::d_wlanEHTMUConfig cfg;
        bool stf;
    };
    std::vector<Case> cases;
    cases.push_back({"320 MHz 2x", su(&ZD::d_wlanEHTMUConfig::e_init, 1.6, 2.0), false});
    cases.push_back({"320 MHz 4x", su(&ZD::d_wlanEHTMUConfig::e_init, 3.2, 4.0), false});
    ZD::d_wlanEHTMUConfig beyond = su(&ZD::d_wlanEHTMUConfig::init, 3.2, 4.0, 8.0);
    beyond.NumExtraLTFSymbols = 1.0;
    cases.push_back({"9 EHT-LTF symbols", beyond, false});
    cases.push_back({"9 streams", su(&ZD::d_wlanEHTMUConfig::init, 3.2, 4.0, 9.0), true});
    ZD::d_wlanEHTMUConfig direct = su(&ZD::d_wlanEHTMUConfig::init, 3.2, 4.0, 2.0);
    direct.User[0].NumSpaceTimeStreams = 1.0;
    cases.push_back({"Direct 1 stream on 2 antennas", direct, true});
    ZD::d_wlanEHTMUConfig idle = su(&ZD::d_wlanEHTMUConfig::init, 3.2, 4.0);
    idle.User[0].STAID = 2046.0;
    cases.push_back({"no RU with a user", idle, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stf) {
            EXPECT_THROW(wi::ehtSTF(&engine, c.cfg, y), std::invalid_argument);
        }
        EXPECT_THROW(wi::ehtLTF(&engine, c.cfg, y), std::invalid_argument);
    }
}

}  // namespace
