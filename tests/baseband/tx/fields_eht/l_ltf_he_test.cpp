// The L-LTF of HE PPDUs against the standard's L-LTF sequence: the 56-tone
// normalisation, the extended-range boost, rotation and per-chain shifts.
#include "baseband/tx/fields_eht/l_ltf_he.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"

namespace {

using namespace field_test;
using ZD::coder::array;
using zdtest::row;
using zdtest::text;
namespace wi = ZD::wlan::internal;

ZD::wlanHESUConfig heSU(const char* bandwidth, bool extendedRange, double antennas)
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(text(bandwidth), 3.2, text("LDPC"), 4, antennas, row({0}), row({1}), extendedRange, false, 10,
               text("Direct"), false);
    return cfg;
}

TEST(HELLTF, AgainstTheStandardSequence)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* bandwidth;
        bool extendedRange;
        double scale;  // of the first subchannel's subcarriers
    };
    const Case cases[] = {
        {"CBW20", false, 8.55235974119758},
        {"CBW20", true, 12.094863136295272},
        {"CBW40", true, 128.0 / std::sqrt(112.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bandwidth) + (c.extendedRange ? " ER" : ""));
        array<creal_T, 2> y;
        wi::heLLTF(&engine, heSU(c.bandwidth, c.extendedRange, 1.0), y);
        const int n = c.bandwidth == std::string("CBW20") ? 64 : 128;
        ASSERT_EQ(y.size(0), n / 2 + 2 * n);
        for (int t = 0; t < n / 2; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t + n, 0)), 0.0, 1e-12);
        for (int t = n / 2; t < n / 2 + n; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t + n, 0)), 0.0, 1e-12);
        const std::vector<cd> x = demodulate(y, 0, n / 2, n);
        for (int s = 0; s < n / 64; ++s) {
            const cd rot = s == 0 ? cd(1, 0) : cd(0, 1);
            for (int k = -26; k <= 26; ++k) {
                const cd want = rot * c.scale * static_cast<double>(standardLLTF()[static_cast<std::size_t>(k + 26)]);
                EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(64 * s + 32 + k)] - want), 0.0, 1e-9) << s << " " << k;
            }
        }
    }
}

TEST(HELLTF, SecondChainShiftedAndMultiUserMatchesSingleUser)
{
    ZuvevuriruZedudored engine;
    array<creal_T, 2> y;
    wi::heLLTF(&engine, heSU("CBW20", false, 2.0), y);
    ASSERT_EQ(y.size(1), 2);
    // -200 ns = -4 samples: chain 2's symbol is chain 1's advanced by 4 samples.
    for (int t = 32; t < 96; ++t) {
        EXPECT_NEAR(std::abs(sample(y, t, 1) - sample(y, 32 + (t - 32 + 4) % 64, 0)), 0.0, 1e-12) << t;
    }
    ZD::wlanHEMUConfig mu;
    mu.init(row({0}), 3.2, 1, 4, 0);
    array<creal_T, 2> a;
    array<creal_T, 2> b;
    wi::heLLTF(&engine, mu, a);
    wi::heLLTF(&engine, heSU("CBW20", false, 1.0), b);
    ASSERT_EQ(a.size(0), b.size(0));
    for (int t = 0; t < a.size(0); ++t) EXPECT_NEAR(std::abs(sample(a, t, 0) - sample(b, t, 0)), 0.0, 1e-12);
}

}  // namespace
