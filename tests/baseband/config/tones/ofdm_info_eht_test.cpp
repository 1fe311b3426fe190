#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/config/tones/ofdm_info_eht.h"
#include "baseband/config/ru/ru_subcarrier_cache.h"

#include "../config_test_util.h"
#include "../geometry_test_util.h"

#include <gtest/gtest.h>

namespace {

using geometry_test::row;
using geometry_test::runs;
using geometry_test::values;
namespace wi = ZD::wlan::internal;

struct Info {
    double fftLength = 0;
    coder::array<double, 1> active, bins, data, pilots;
    double rate = 0, cp = 0, sub = 0, tones = 0;
};

class EhtOfdmInfo : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;

    Info ru(const char* bandwidth, const coder::array<double, 2>& sizes, const coder::array<double, 2>& indices,
            double gi)
    {
        Info i;
        i.fftLength = wi::ehtRuOFDMInfo(&engine, zdtest::text(bandwidth), sizes, indices, gi, i.active, i.bins, i.data,
                                        i.pilots, i.rate, i.cp, i.sub, i.tones);
        return i;
    }
};

TEST_F(EhtOfdmInfo, RuFields)
{
    Info a = ru("CBW80", row({996}), row({1}), 3.2);
    EXPECT_EQ(a.fftLength, 1024);
    EXPECT_EQ(a.cp, 256);
    EXPECT_EQ(a.rate, 80e6);
    EXPECT_EQ(a.sub, 4);
    EXPECT_EQ(values(a.active), runs({{-500, -3}, {3, 500}}));
    EXPECT_EQ(values(a.bins), runs({{13, 510}, {516, 1013}}));
    EXPECT_EQ(ru("CBW80", row({996}), row({1}), 0.8).cp, 64);
    EXPECT_EQ(ru("CBW80", row({996}), row({1}), 1.6).cp, 128);
    EXPECT_EQ(ru("CBW20", row({242}), row({1}), 0.8).cp, 16);

    Info b = ru("CBW160", row({26}), row({57}), 3.2);
    EXPECT_EQ(b.fftLength, 2048);
    EXPECT_EQ(values(b.active), runs({{525, 550}}));
    EXPECT_EQ(values(b.bins), runs({{1550, 1575}}));
}

TEST_F(EhtOfdmInfo, BandwidthCompletion)
{
    struct Case {
        const char* text;
        double fftLength;
    };
    const Case cases[] = {{"cbw8", 256}, {"CBW", 1024}, {"CBW30", 1024}, {"CBW320", 1024}, {"", 1024}};
    for (const Case& c : cases) {
        Info i;
        i.fftLength = wi::preEhtOFDMInfo(&engine, zdtest::text(c.text), i.active, i.bins, i.data, i.pilots, i.rate,
                                         i.cp, i.sub, i.tones);
        EXPECT_EQ(i.fftLength, c.fftLength) << c.text;
    }
}

TEST_F(EhtOfdmInfo, PreEhtFields)
{
    Info i;
    i.fftLength = wi::preEhtOFDMInfo(&engine, zdtest::text("CBW40"), i.active, i.bins, i.data, i.pilots, i.rate, i.cp,
                                     i.sub, i.tones);
    EXPECT_EQ(i.fftLength, 128);
    EXPECT_EQ(i.cp, 32);
    EXPECT_EQ(values(i.active), runs({{-60, -33}, {-31, -4}, {4, 31}, {33, 60}}));
    EXPECT_EQ(i.bins[0], -60 + 65);
    EXPECT_EQ(values(i.pilots), (std::vector<double>{8, 22, 35, 49, 64, 78, 91, 105}));
    EXPECT_EQ(i.data.numel(), 104);
    wi::preEhtOFDMInfo(&engine, zdtest::text("CBW320"), i.active, i.bins, i.data, i.pilots, i.rate, i.cp, i.sub,
                       i.tones);
    EXPECT_EQ(i.cp, 256);
    EXPECT_EQ(i.tones, 896);
    EXPECT_EQ(i.pilots.numel(), 64);
    EXPECT_EQ(wi::ehtRuCache(&engine).fillCount, 0.0) << "pre-EHT fields use no RU";
}

// The cache tells multiple RUs apart by every component, not by the first alone.
TEST_F(EhtOfdmInfo, CacheKeyedByEveryComponent)
{
    Info a = ru("CBW80", row({484, 242}), row({1, 3}), 3.2);
    Info b = ru("CBW80", row({484, 242}), row({1, 4}), 3.2);
    EXPECT_EQ(a.tones, 726);
    EXPECT_EQ(b.tones, 726);
    EXPECT_EQ(a.active[484], 12);
    EXPECT_EQ(b.active[484], 259);
    Info c = ru("CBW80", row({484}), row({1}), 3.2);
    EXPECT_EQ(c.tones, 484);
    EXPECT_EQ(wi::ehtRuCache(&engine).fillCount, 3.0);
    Info again = ru("CBW80", row({484}), row({1}), 0.8);
    EXPECT_EQ(wi::ehtRuCache(&engine).fillCount, 3.0) << "a repeated request is a hit";
    EXPECT_EQ(values(again.active), values(c.active));
    EXPECT_EQ(wi::heRuCache(&engine).fillCount, 0.0) << "EHT requests leave the HE cache alone";
}

}  // namespace
