#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/config/tones/ofdm_config_prehe.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/config/ru/ru_subcarrier_cache.h"
#include "baseband/config/tones/tone_indices_preeht.h"

#include "../config_test_util.h"
#include "../geometry_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using geometry_test::runs;
using geometry_test::symmetric;
using geometry_test::values;
namespace wi = ZD::wlan::internal;

struct Info {
    double fftLength = 0;
    coder::array<double, 2> cpRow;
    double cp = 0;
    coder::array<double, 1> active, bins, data, pilots;
    double rate = 0, sub = 0, tones = 0;
};

class HeOfdmInfo : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;

    Info ru(const char* bandwidth, double gi, double size, double index)
    {
        Info i;
        const double r[2] = {size, index};
        i.fftLength = ZD::wlanHEOFDMInfo(&engine, zdtest::text(bandwidth), gi, r, i.active, i.bins, i.data, i.pilots,
                                         i.rate, i.cp, i.sub, i.tones);
        return i;
    }
};

TEST_F(HeOfdmInfo, TextFamilyByField)
{
    Info i;
    i.fftLength = ZD::wlanHEOFDMInfo(&engine, "L-LTF", "CBW20", i.cpRow, i.active, i.bins, i.data, i.pilots, i.rate,
                                     i.sub, i.tones);
    EXPECT_EQ(i.fftLength, 64);
    EXPECT_EQ(values(i.cpRow), (std::vector<double>{32, 0}));
    EXPECT_EQ(values(i.active), runs({{-26, -1}, {1, 26}}));
    EXPECT_EQ(values(i.bins), runs({{7, 32}, {34, 59}}));
    EXPECT_EQ(values(i.pilots), (std::vector<double>{6, 20, 33, 47}));
    EXPECT_EQ(i.rate, 20e6);

    for (const char* field : {"L-SIG", "l-sig"}) {
        ZD::wlanHEOFDMInfo(&engine, field, "CBW20", i.cpRow, i.active, i.bins, i.data, i.pilots, i.rate, i.sub, i.tones);
        EXPECT_EQ(values(i.cpRow), (std::vector<double>{16}));
        EXPECT_EQ(values(i.active), runs({{-28, -1}, {1, 28}}));
        EXPECT_EQ(values(i.pilots), (std::vector<double>{8, 22, 35, 49}));
        EXPECT_EQ(i.data.numel(), 52);
    }
    ZD::e_wlanHEOFDMInfo(&engine, "HE-SIG-A", "CBW40", i.cpRow, i.active, i.bins, i.data, i.pilots, i.rate, i.sub,
                         i.tones);
    EXPECT_EQ(values(i.cpRow), (std::vector<double>{32}));
    EXPECT_EQ(i.tones, 112);
    EXPECT_EQ(i.pilots.numel(), 8);
    EXPECT_EQ(i.rate, 40e6);

    // "HE-Da" completes to the data field: the full-band 242-tone RU on 256 points.
    i.fftLength = ZD::wlanHEOFDMInfo(&engine, "he-da", "CBW20", i.cpRow, i.active, i.bins, i.data, i.pilots, i.rate,
                                     i.sub, i.tones);
    EXPECT_EQ(i.fftLength, 256);
    EXPECT_EQ(values(i.cpRow), (std::vector<double>{64}));
    EXPECT_EQ(values(i.active), runs({{-122, -2}, {2, 122}}));
    EXPECT_EQ(i.bins[0], -122 + 129);
    EXPECT_EQ(values(i.pilots), (std::vector<double>{7, 33, 75, 101, 142, 168, 210, 236}));
    coder::array<char, 2> key;
    wi::ruCacheKey(20, 242, 1, key);
    EXPECT_EQ(zdtest::str(wi::heRuCache(&engine).key), zdtest::str(key));

    // "HE-SI" begins two names: it gets the L-LTF geometry.
    ZD::wlanHEOFDMInfo(&engine, "HE-SI", "CBW20", i.cpRow, i.active, i.bins, i.data, i.pilots, i.rate, i.sub, i.tones);
    EXPECT_EQ(values(i.cpRow), (std::vector<double>{32, 0}));
    EXPECT_EQ(i.tones, 52);

    i.fftLength = ZD::d_wlanHEOFDMInfo(&engine, "HE-LTF", "CBW160", i.cpRow, i.active, i.bins, i.data, i.pilots, i.rate,
                                       i.sub, i.tones);
    EXPECT_EQ(i.fftLength, 2048);
    EXPECT_EQ(values(i.cpRow), (std::vector<double>{512}));
    EXPECT_EQ(i.tones, 1992);
    EXPECT_EQ(i.bins[0], -1012 + 1025);
    EXPECT_EQ(i.sub, 8);
    EXPECT_EQ(i.rate, 160e6);
    ZD::b_wlanHEOFDMInfo(&engine, "L-SIG", "CBW160", i.cpRow, i.active, i.bins, i.data, i.pilots, i.rate, i.sub,
                         i.tones);
    EXPECT_EQ(i.tones, 448);
    ZD::c_wlanHEOFDMInfo(&engine, "RL-SIG", "CBW80", i.cpRow, i.active, i.bins, i.data, i.pilots, i.rate, i.sub,
                         i.tones);
    EXPECT_EQ(i.tones, 224);
}

TEST_F(HeOfdmInfo, RuFieldsAndGuardIntervals)
{
    Info a = ru("CBW80", 1.6, 106, 3);
    EXPECT_EQ(a.fftLength, 1024);
    EXPECT_EQ(a.cp, 128);
    EXPECT_EQ(values(a.active), runs({{-257, -152}}));
    EXPECT_EQ(values(a.bins), runs({{256, 361}}));
    EXPECT_EQ(values(a.pilots), (std::vector<double>{6, 32, 74, 100}));
    EXPECT_EQ(a.sub, 4);
    EXPECT_EQ(a.rate, 80e6);
    EXPECT_EQ(wi::heRuCache(&engine).fillCount, 1.0);
    Info b = ru("CBW80", 0.8, 106, 3);
    EXPECT_EQ(wi::heRuCache(&engine).fillCount, 1.0) << "the same RU is served from the cache";
    EXPECT_EQ(b.cp, 64);
    EXPECT_EQ(values(b.active), values(a.active));
    EXPECT_EQ(values(b.data), values(a.data));
    EXPECT_EQ(ru("CBW20", 3.2, 26, 1).cp, 64);
    EXPECT_EQ(ru("CBW20", 2.0, 26, 1).cp, 64);

    // The fixed case and the general request share one entry.
    const double before = wi::heRuCache(&engine).fillCount;
    Info general = ru("CBW160", 3.2, 106, 10);
    Info fixed;
    fixed.fftLength = ZD::wlanHEOFDMInfo(&engine, fixed.active, fixed.bins, fixed.data, fixed.pilots, fixed.rate,
                                         fixed.cp, fixed.sub, fixed.tones);
    EXPECT_EQ(wi::heRuCache(&engine).fillCount, before + 1);
    EXPECT_EQ(fixed.fftLength, 2048);
    EXPECT_EQ(fixed.cp, 512);
    EXPECT_EQ(values(fixed.active), runs({{147, 252}}));
    EXPECT_EQ(values(fixed.bins), runs({{1172, 1277}}));
    EXPECT_EQ(values(fixed.pilots), (std::vector<double>{6, 32, 74, 100}));
    EXPECT_EQ(values(fixed.data), values(general.data));
}

TEST_F(HeOfdmInfo, ConfigurationsAndPreHeSignalFields)
{
    ZD::wlanHERecoveryConfig rx;
    rx.ChannelBandwidth = zdtest::text("CBW40");
    rx.GuardInterval = 0.8;
    rx.RUSize = 52;
    rx.RUIndex = 8;
    Info i;
    i.fftLength = ZD::wlanHEOFDMInfo(&engine, &rx, i.active, i.bins, i.data, i.pilots, i.rate, i.cp, i.sub, i.tones);
    EXPECT_EQ(i.fftLength, 512);
    EXPECT_EQ(i.cp, 32);
    EXPECT_EQ(values(i.active), runs({{192, 243}}));

    i.fftLength = ZD::wlanHEOFDMInfo(&engine, zdtest::text("CBW80"), i.active, i.bins, i.data, i.pilots, i.rate, i.cp,
                                     i.sub, i.tones);
    EXPECT_EQ(i.fftLength, 256);
    EXPECT_EQ(i.cp, 64);
    EXPECT_EQ(i.tones, 224);
    EXPECT_EQ(i.bins[0], -124 + 129);
}

TEST(HeRuCache, KeysEntriesAndEngines)
{
    struct Case {
        double bandwidth, size, index;
        const char* key;
    };
    const Case cases[] = {{160, 106, 10, "160_RU106_10"}, {80, 996, 1, "80_RU996_1"}, {20, 26, 1, "20_RU26_1"}};
    for (const Case& c : cases) {
        coder::array<char, 2> key;
        wi::ruCacheKey(c.bandwidth, c.size, c.index, key);
        EXPECT_EQ(zdtest::str(key), c.key);
    }

    ZuvevuriruZedudored first;
    wlanHEOFDMInfo_init(&first);
    wlanEHTOFDMInfo_init(&first);
    // A pre-HE request resets the cache without filling it.
    Info i;
    ZD::wlanHEOFDMInfo(&first, zdtest::text("CBW20"), i.active, i.bins, i.data, i.pilots, i.rate, i.cp, i.sub, i.tones);
    EXPECT_TRUE(wi::heRuCache(&first).initialised);
    EXPECT_EQ(wi::heRuCache(&first).fillCount, 0.0);

    // Alternating RUs: every request a miss, every answer the RU asked for.
    const double r1[2] = {26, 1};
    const double r10[2] = {26, 10};
    for (int round = 0; round < 2; ++round) {
        ZD::wlanHEOFDMInfo(&first, zdtest::text("CBW40"), 0.8, r1, i.active, i.bins, i.data, i.pilots, i.rate, i.cp,
                           i.sub, i.tones);
        EXPECT_EQ(i.active[0], -243);
        ZD::wlanHEOFDMInfo(&first, zdtest::text("CBW40"), 0.8, r10, i.active, i.bins, i.data, i.pilots, i.rate, i.cp,
                           i.sub, i.tones);
        EXPECT_EQ(i.active[0], 4);
    }
    EXPECT_EQ(wi::heRuCache(&first).fillCount, 4.0);
    // Same size and index at another bandwidth is another entry.
    ZD::wlanHEOFDMInfo(&first, zdtest::text("CBW80"), 0.8, r10, i.active, i.bins, i.data, i.pilots, i.rate, i.cp,
                       i.sub, i.tones);
    EXPECT_EQ(i.active[0], -257);
    EXPECT_EQ(wi::ehtRuCache(&first).fillCount, 0.0) << "HE requests leave the EHT cache alone";
    // After an init the RU last held is filed again, not taken as held.
    wlanHEOFDMInfo_init(&first);
    ZD::wlanHEOFDMInfo(&first, zdtest::text("CBW80"), 0.8, r10, i.active, i.bins, i.data, i.pilots, i.rate, i.cp,
                       i.sub, i.tones);
    EXPECT_EQ(i.active[0], -257);
    EXPECT_EQ(wi::heRuCache(&first).fillCount, 1.0);
    EXPECT_EQ(zdtest::str(wi::heRuCache(&first).key), "80_RU26_10");

    ZuvevuriruZedudored second;
    EXPECT_EQ(wi::heRuCache(&second).fillCount, 0.0);
    EXPECT_EQ(wi::heRuCache(&second).key.numel(), 0);
}

TEST(PreHeOfdmConfig, LayoutsPerMember)
{
    struct Case {
        const char* name;
        int member;  // 0: 52 tones, 1: 56 from the width, 2: 56 S, 3: with positions
        const char* bandwidth;
        double fftLength, active, dataCount;
        std::vector<double> pilotBins;
    };
    const Case cases[] = {
        {"L-LTF 20", 0, "CBW20", 64, 52, 48, {12, 26, 40, 54}},
        {"L-SIG 20", 1, "CBW20", 64, 56, 52, {12, 26, 40, 54}},
        {"L-STF 40", 2, "CBW40", 128, 112, 104, {12, 26, 40, 54, 76, 90, 104, 118}},
        {"L-LTF 40", 0, "CBW40", 128, 104, 96, {12, 26, 40, 54, 76, 90, 104, 118}},
        {"tracking 80", 3, "CBW80", 256, 224, 208,
         {12, 26, 40, 54, 76, 90, 104, 118, 140, 154, 168, 182, 204, 218, 232, 246}},
    };
    for (const Case& c : cases) {
        coder::array<double, 1> data, pilots, dataPos, pilotPos;
        double sub = 0, cp = 0, scaling = 0, tones = 0;
        const coder::array<char, 2> bw = zdtest::text(c.bandwidth);
        double n = 0;
        switch (c.member) {
        case 0: n = wi::b_hePreHEOFDMConfig(bw, data, pilots, sub, cp, scaling, tones); break;
        case 1: n = wi::c_hePreHEOFDMConfig(bw, data, pilots, sub, cp, scaling, tones); break;
        case 2: n = wi::hePreHEOFDMConfig(bw, data, pilots, sub, cp, scaling, tones); break;
        default: n = wi::hePreHEOFDMConfig(bw, data, pilots, dataPos, pilotPos, sub, cp, scaling, tones); break;
        }
        EXPECT_EQ(n, c.fftLength) << c.name;
        EXPECT_EQ(tones, c.active) << c.name;
        EXPECT_EQ(data.numel(), c.dataCount) << c.name;
        EXPECT_EQ(values(pilots), c.pilotBins) << c.name;
        EXPECT_EQ(cp, c.fftLength / 4);
        EXPECT_DOUBLE_EQ(scaling, c.fftLength / std::sqrt(c.active));
        // The data bins are the occupied subcarriers of the legacy numerology minus the pilots.
        coder::array<double, 1> occupied, pilotSc;
        if (c.active == 56 * sub) {
            wi::preEHTToneIndices(sub, occupied, pilotSc);
        }
        if (occupied.numel() > 0) {
            std::vector<double> expected;
            for (double k : occupied) {
                bool pilot = false;
                for (double p : pilotSc) pilot = pilot || p == k;
                if (!pilot) expected.push_back(k + n / 2 + 1);
            }
            EXPECT_EQ(values(data), expected) << c.name;
        }
        if (c.member == 3) {
            EXPECT_EQ(values(pilotPos), (std::vector<double>{8, 22, 35, 49, 64, 78, 91, 105, 120, 134, 147, 161, 176,
                                                             190, 203, 217}));
            EXPECT_EQ(dataPos.numel(), 208);
            // Each data tone's place among the occupied tones, lowest first.
            std::vector<double> expected;
            for (int i = 0; i < occupied.numel(); ++i) {
                bool pilot = false;
                for (double p : pilotSc) pilot = pilot || p == occupied[i];
                if (!pilot) expected.push_back(i + 1);
            }
            EXPECT_EQ(values(dataPos), expected);
        }
    }
    // The centre of a 40 MHz channel is a guard tone of its subchannels.
    coder::array<double, 1> data, pilots;
    double sub = 0, cp = 0, scaling = 0, tones = 0;
    wi::b_hePreHEOFDMConfig(zdtest::text("CBW40"), data, pilots, sub, cp, scaling, tones);
    for (double bin : data) {
        const double k = bin - 65;
        EXPECT_FALSE((k >= -64 && k <= -59) || k == -32 || (k >= -5 && k <= 5) || k == 32 || (k >= 59 && k <= 63))
            << "null subcarrier " << k << " carries data";
    }
}

TEST(PreEhtTones, SetsAndPositions)
{
    struct Case {
        double subchannels;
        int occupied;
        std::vector<double> pilots;
    };
    const Case cases[] = {
        {1, 56, symmetric({7, 21})},
        {2, 112, symmetric({11, 25, 39, 53})},
        {4, 224, symmetric({11, 25, 39, 53, 75, 89, 103, 117})},
        {3, 896, {}},
        {0, 896, {}},
        {16, 896, {}},
    };
    for (const Case& c : cases) {
        coder::array<double, 1> occupied, pilots;
        wi::preEHTToneIndices(c.subchannels, occupied, pilots);
        EXPECT_EQ(occupied.numel(), c.occupied) << c.subchannels;
        if (!c.pilots.empty()) {
            EXPECT_EQ(values(pilots), c.pilots);
        }
        EXPECT_TRUE(std::is_sorted(occupied.begin(), occupied.end()));
        EXPECT_EQ(pilots.numel(), c.occupied / 14);
    }
    coder::array<double, 1> occupied, pilots, data, pilotPos;
    wi::preEHTToneIndices(2, occupied, pilots);
    EXPECT_EQ(values(occupied), runs({{-60, -33}, {-31, -4}, {4, 31}, {33, 60}}));
    wi::preEHTOccupiedIndices(occupied, pilots, data, pilotPos);
    EXPECT_EQ(values(pilotPos), (std::vector<double>{8, 22, 35, 49, 64, 78, 91, 105}));
    EXPECT_EQ(data.numel(), 104);

    coder::array<double, 1> empty;
    wi::preEHTOccupiedIndices(occupied, empty, data, pilotPos);
    EXPECT_EQ(data.numel(), 112);
    EXPECT_EQ(pilotPos.numel(), 0);
    coder::array<double, 1> twice;
    twice.set_size(3);
    twice[0] = 5;
    twice[1] = 7;
    twice[2] = 5;
    coder::array<double, 1> five;
    five.set_size(1);
    five[0] = 5;
    wi::preEHTOccupiedIndices(twice, five, data, pilotPos);
    EXPECT_EQ(values(pilotPos), (std::vector<double>{1, 3}));
}

}  // namespace
