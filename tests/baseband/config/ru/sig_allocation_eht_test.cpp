#include "baseband/config/ru/allocation_info_eht.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/parameters/segment_parser_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace zdtest;
namespace wi = ZD::wlan::internal;

namespace {

TEST(EHTSIG, CommonFieldBitsAndContentChannels)
{
    struct Case {
        double bandwidth, mode;
        bool ndp;
        double bits, channels;
    };
    // OFDMA: 17 fixed bits + CRC 4 + tail 6, 9 bits per allocation subfield,
    // a second encoding block adds its own CRC and tail.
    const Case cases[] = {
        {20, 0, false, 27 + 9, 1},           {40, 0, false, 27 + 9, 2},
        {80, 0, false, 27 + 18, 2},          {160, 0, false, 27 + 36 + 10, 2},
        {320, 0, false, 27 + 72 + 10, 2},    {80, 1, false, 20, 1},
        {320, 1, true, 26, 1},               {20, 2, false, 20, 1},
        {80, 2, false, 20, 2},               {80, -1, false, 20, 2},
    };
    for (const Case& c : cases) {
        double samples, symbols, k;
        EXPECT_EQ(wi::ehtSIGCommonFieldInfo(c.bandwidth, c.mode, 26, c.ndp, samples, symbols, k), c.bits)
            << c.bandwidth << " MHz, mode " << c.mode;
        EXPECT_EQ(k, c.channels);
        EXPECT_EQ(symbols, std::ceil(c.bits / 26));
    }
    double samples, symbols, k;
    wi::ehtSIGCommonFieldInfo(160, 0, 26, false, samples, symbols, k);
    EXPECT_EQ(samples, 1920.0);
}

TEST(EHTSIG, RateRows)
{
    struct Case {
        double mcs, nbpscs, nsd, ndbps;
    };
    const Case cases[] = {{0, 1, 52, 26}, {1, 2, 52, 52}, {3, 4, 52, 104}, {15, 1, 26, 13}, {2, 1, 26, 13}};
    for (const Case& c : cases) {
        double nbpscs, ncbps, nsd, ndbps, nss;
        EXPECT_EQ(wi::ehtSIGRateTable(c.mcs, nbpscs, ncbps, nsd, ndbps, nss), 0.5);
        EXPECT_EQ(nbpscs, c.nbpscs);
        EXPECT_EQ(nsd, c.nsd);
        EXPECT_EQ(ndbps, c.ndbps);
        EXPECT_EQ(ncbps, c.nbpscs * c.nsd);
    }
}

TEST(EHTSIG, SingleUserSymbolsPerMCS)
{
    struct Case {
        double mcs, symbols, padding;
    };
    // 20 common bits + one user field (22) + CRC and tail (10) = 52 bits.
    const Case cases[] = {{0, 2, 0}, {1, 1, 0}, {3, 1, 52}, {15, 4, 0}};
    for (const Case& c : cases) {
        ZD::d_wlanEHTMUConfig cfg;
        cfg.init(nullptr, 0.8, 2.0, 1.0, 0.0, false);
        cfg.EHTSIGMCS = c.mcs;
        wi::EhtSigCodingInfo info;
        coder::array<ZD::cell_wrap_7, 2> lists;
        wi::ehtSIGCodingInfoLocal(&cfg, info, lists);
        EXPECT_EQ(info.NumEHTSIGSymbols, c.symbols) << c.mcs;
        EXPECT_EQ(values(info.NumBitsPerContentChannel), std::vector<double>{52});
        EXPECT_EQ(values(info.NumPaddingBitsPerContentChannel), std::vector<double>{c.padding});
        EXPECT_TRUE(info.OwnSubblockAllocation);
    }
}

TEST(EHTSIG, MultiUserMIMOSplitsUsersOverContentChannels)
{
    ZD::d_wlanEHTMUConfig cfg;
    cfg.c_init(nullptr, 0.8, 2.0, 1.0, 0.0, false);
    wi::b_ehtAllocationInfo(nullptr, cfg.ChannelBandwidth, 5, 0, false, cfg.AllocationInfo);
    coder::array<ZD::b_wlanEHTUser, 2> users;
    users.set_size(1, 5);
    for (int u = 0; u < 5; ++u) users[u] = cfg.User[0];
    cfg.set_User(users);
    wi::EhtSigCodingInfo info;
    coder::array<ZD::cell_wrap_7, 2> lists;
    wi::ehtSIGCodingInfoLocal(&cfg, info, lists);
    EXPECT_EQ(info.CompressionMode, 2.0);
    ASSERT_EQ(lists.numel(), 2);
    EXPECT_EQ(values(lists[0].f1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(values(lists[1].f1), (std::vector<double>{4, 5}));
    // Channel 1: common field and user 1 in one block, users 2-3 in another:
    // 20 + 3*22 + 2*10 = 106 bits; channel 2: 20 + 2*22 + 2*10 = 84 bits.
    EXPECT_EQ(values(info.NumBitsPerContentChannel), (std::vector<double>{106, 84}));
    EXPECT_EQ(values(info.NumPaddingBitsPerContentChannel), (std::vector<double>{5 * 26 - 106, 4 * 26 - 84}));
    EXPECT_EQ(info.NumEHTSIGSymbols, 5.0);
}

TEST(EHTSIG, OFDMAUserFieldsPerContentChannel)
{
    const double users[4] = {2, 2};
    double bits[2], pads[2];
    // Two user fields in one block: 45 + 2*22 + 10 = 99 bits -> 4 symbols.
    EXPECT_EQ(wi::ehtSIGBitsPerContentChannel(2, users, 45, 26, 0, bits, pads), 4.0);
    EXPECT_EQ(bits[0], 99.0);
    EXPECT_EQ(pads[1], 5.0);
}

// Subchannels covered by one RU part, in units of the mask (20 MHz, 40 MHz at 320 MHz).
std::set<int> covered(double bandwidth, double size, double index)
{
    const int unit = bandwidth == 320 ? 40 : 20;
    const int width = size == 242 ? 20 : size == 484 ? 40 : size == 996 ? 80 : size == 1992 ? 160 : 320;
    std::set<int> s;
    const int first = static_cast<int>(index - 1) * width / unit;
    for (int k = 0; k < std::max(1, width / unit); ++k) s.insert(first + k + 1);
    return s;
}

TEST(EHTAllocationInfo, PuncturingRowsTileTheChannel)
{
    // The punctured 20 MHz (40 MHz at 320) subchannels that the non-OFDMA
    // puncturing patterns remove, by punctured-channel value.
    const std::vector<std::pair<const char*, std::vector<std::set<int>>>> patterns = {
        {"CBW20", {{}}},
        {"CBW40", {{}}},
        {"CBW80", {{}, {1}, {2}, {3}, {4}}},
        {"CBW160", {{}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {1, 2}, {3, 4}, {5, 6}, {7, 8}}},
        {"CBW320", {{},        {1},       {2},       {3},       {4},       {5},       {6},
                    {7},       {8},       {1, 2},    {3, 4},    {5, 6},    {7, 8},    {1, 2, 3},
                    {1, 2, 4}, {1, 2, 5}, {1, 2, 6}, {1, 2, 7}, {1, 2, 8}, {1, 7, 8}, {2, 7, 8},
                    {3, 7, 8}, {4, 7, 8}, {5, 7, 8}, {6, 7, 8}}},
    };
    int rows = 0;
    for (const auto& [bw, sets] : patterns) {
        const double mhz = std::stod(std::string(bw).substr(3));
        const int maskLength = mhz <= 40 ? 1 : mhz == 80 ? 4 : 8;
        EXPECT_EQ(wi::ehtPuncturingRowCount(text(bw)), static_cast<int>(sets.size()));
        for (std::size_t v = 0; v < sets.size(); ++v, ++rows) {
            SCOPED_TRACE(std::string(bw) + " value " + std::to_string(v));
            ZD::EhtAllocationSummary info;
            EXPECT_EQ(wi::b_ehtAllocationInfo(nullptr, text(bw), 2, static_cast<double>(v), false, info), 2.0);
            ASSERT_EQ(info.PuncturedSubchannels.numel(), maskLength);
            std::set<int> punctured;
            for (int k = 0; k < maskLength; ++k) {
                if (info.PuncturedSubchannels[k]) punctured.insert(k + 1);
            }
            EXPECT_EQ(punctured, sets[v]);
            ASSERT_EQ(info.NumRUs, 1.0);
            std::set<int> all = punctured;
            double last = 0;
            for (int p = 0; p < info.RUSizes[0].f1.numel(); ++p) {
                const std::set<int> c = covered(mhz, info.RUSizes[0].f1[p], info.RUIndices[0].f1[p]);
                EXPECT_GT(*c.begin(), last);  // frequency order, no overlap
                last = *c.rbegin();
                for (int k : c) EXPECT_TRUE(all.insert(k).second);
            }
            // 20 and 40 MHz keep a one-element mask for their single RU.
            EXPECT_EQ(static_cast<int>(all.size()), mhz <= 40 ? static_cast<int>(mhz / 20) : maskLength);
        }
    }
    EXPECT_EQ(rows, 45);
}

TEST(EHTAllocationInfo, UserCountsAndUnmatchedValues)
{
    struct Case {
        const char* bandwidth;
        double users, value;
        bool dup;
        std::vector<double> sizes, indices;
        double result;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {"CBW80", 1, 0, false, {996}, {1}, 1, {1}},
        {"CBW80", 1, 0, true, {968}, {1}, 1, {1}},
        {"CBW80", 1, 3, true, {968}, {1}, 1, {1}},  // DUP keeps one size per index
        {"CBW160", 1, 0, true, {1992}, {1}, 1, {1}},
        {"CBW160", 3, 5, false, {996, 242, 484}, {1, 6, 4}, 3, {1, 2, 3}},
        {"CBW320", 2, 13, false, {484, 996, 996}, {4, 3, 4}, 2, {1, 2}},
        {"CBW80", 1, 7, false, {484, 242}, {1, 3}, 1, {1}},
        {"CBW160", 1, 13, false, {996, 484}, {1, 3}, 1, {1}},
        {"cbw80", 1, 0, false, {3984}, {1}, 1, {1}},
        {"CBW160", 2.5, 0, false, {1992}, {1}, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bandwidth) + " " + std::to_string(c.value));
        ZD::EhtAllocationSummary info;
        EXPECT_EQ(wi::b_ehtAllocationInfo(nullptr, text(c.bandwidth), c.users, c.value, c.dup, info), c.result);
        ASSERT_EQ(info.RUSizes.numel(), 1);
        EXPECT_EQ(values(info.RUSizes[0].f1), c.sizes);
        EXPECT_EQ(values(info.RUIndices[0].f1), c.indices);
        EXPECT_EQ(values(info.UserNumbersPerSubchannel[0].f1), c.numbers);
        EXPECT_EQ(str(info.ChannelBandwidth), c.bandwidth);
    }
    // A missing user count is rejected before any RU is built.
    for (double missing : {-1.0, std::nan("")}) {
        ZD::EhtAllocationSummary info;
        EXPECT_EQ(wi::b_ehtAllocationInfo(nullptr, text("CBW160"), missing, 0, false, info), -1.0);
        EXPECT_EQ(info.NumRUs, 0.0);
        EXPECT_EQ(info.RUSizes.numel(), 0);
        EXPECT_EQ(info.UserNumbersPerSubchannel[0].f1.numel(), 0);
    }
    ZD::EhtAllocationSummary none;
    EXPECT_EQ(wi::b_ehtAllocationInfo(nullptr, text("CBW40"), 0, 0, false, none), 0.0);
    EXPECT_EQ(none.NumRUs, 0.0);
    EXPECT_EQ(none.RUSizes.numel(), 0);
    EXPECT_EQ(values(none.NumUsersPerSubchannel), std::vector<double>{0});
}

TEST(EHTSegmentParser, SegmentsOfWideRUs)
{
    struct Case {
        std::vector<double> sizes;
        double nbpscs;
        bool dcm;
        std::vector<double> segments, ratios, flags, full;
        double smaller;
        std::vector<double> bits;
    };
    const Case cases[] = {
        {{484, 996}, 6, false, {484, 996}, {3, 6}, {0, 1}, {2}, 1, {2808, 5880}},
        {{996, 484}, 1, true, {996, 484}, {2, 1}, {1, 0}, {1}, 2, {490, 234}},
        {{1992}, 8, false, {996, 996}, {4, 4}, {0, 0}, {1, 2}, 0, {7840, 7840}},
        {{3984}, 1, false, {996, 996, 996, 996}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 2, 3, 4}, 0, {980, 980, 980, 980}},
        {{242, 484, 996}, 2, false, {726, 996}, {3, 4}, {0, 1}, {2}, 1, {1404, 1960}},
        {{484, 242, 996}, 2, false, {726, 996}, {3, 4}, {0, 1}, {2}, 1, {1404, 1960}},
        {{996, 996, 996}, 4, false, {996, 996, 996}, {2, 2, 2}, {0, 0, 0}, {1, 2, 3}, 0, {3920, 3920, 3920}},
        {{996, 996, 484, 996}, 2, false, {996, 996, 484, 996}, {2, 2, 1, 2}, {1, 1, 0, 1}, {1, 2, 4}, 3,
         {1960, 1960, 936, 1960}},
    };
    for (const Case& c : cases) {
        coder::array<double, 2> sizes, segments, ratios, flags, full, smaller, bits;
        sizes.set_size(1, static_cast<int>(c.sizes.size()));
        for (std::size_t k = 0; k < c.sizes.size(); ++k) sizes[static_cast<int>(k)] = c.sizes[k];
        const double n = wi::ehtSegmentParserParameters(sizes, c.nbpscs, c.dcm, segments, ratios, flags, full,
                                                         smaller, bits);
        EXPECT_EQ(n, static_cast<double>(c.segments.size()));
        EXPECT_EQ(values(segments), c.segments);
        EXPECT_EQ(values(ratios), c.ratios);
        EXPECT_EQ(values(flags), c.flags);
        EXPECT_EQ(values(full), c.full);
        EXPECT_EQ(values(smaller), std::vector<double>{c.smaller});
        EXPECT_EQ(values(bits), c.bits);
    }
}

}  // namespace
