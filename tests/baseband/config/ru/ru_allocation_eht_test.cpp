/*
 * Checks the EHT RU allocation table, the allocation summary built on it, and the transmitter
 * configuration and EHT-SIG sizes that follow from that summary. The table is first walked index
 * by index against structural rules, then pinned at chosen indices. Whole allocations, one index
 * per 20 MHz subchannel, are then compared with hand-worked RUs, user numbers and punctured flags,
 * including malformed rows and repeated look-ups on one engine. The last group passes matrices
 * with one row per subblock and checks how the rows are merged.
 */
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/ru/ru_allocation_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace zdtest;
namespace wi = ZD::wlan::internal;

namespace {

// Tones of a part in units of 26-tone positions of a 20 MHz subchannel
// (1 to 9), or of 242-tone subchannels for the wider parts.
struct Span {
    // Both ends are inclusive. Wide parts are scaled by 100, so a 242-tone part in subchannel 3 is
    // {300, 300} and cannot be mistaken for a 26-tone position; spans on different scales must not
    // be compared.
    double first, last;
};

// Turns a part's size and one-based index into the stretch it occupies, so that overlap and order
// reduce to comparing two numbers.
Span spanOf(double size, double index)
{
    switch (static_cast<int>(size)) {
    case 26: return {index, index};
    // Position 5 belongs to the middle 26-tone RU, so indices 3 and 4 shift up by one: index 2
    // gives {3, 4} but index 3 gives {6, 7}.
    case 52: return index <= 2 ? Span{2 * index - 1, 2 * index} : Span{2 * index, 2 * index + 1};
    case 106: return index == 1 ? Span{1, 4} : Span{6, 9};
    case 242: return {100 * index, 100 * index};
    case 484: return {100 * (2 * index - 1), 100 * (2 * index)};
    case 996: return {100 * (4 * index - 3), 100 * (4 * index)};
    // Any size without its own case lands here, so the caller has to leave out the zero-sized
    // placeholder rows first.
    default: return {100 * (8 * index - 7), 100 * (8 * index)};  // 1992
    }
}

// Runs each index in both the lower and the upper view and tests rules that hold whatever the
// exact entry is, so a mistyped row shows up without the whole table being repeated here.
TEST(EHTRUAllocationLUT, EveryIndexKeepsTheEntryInvariants)
{
    for (int index = 0; index <= 303; ++index) {
        for (bool lower : {false, true}) {
            SCOPED_TRACE("index " + std::to_string(index) + (lower ? " lower" : " upper"));
            wi::EhtAllocationLayout e;
            wi::ehtRUAllocationLUT(index, lower, e);
            // The part count sets the bounds of the loops below. The length checks are ASSERTs
            // because a shorter array would otherwise be read past its end.
            const int m = e.ruSize.numel();
            ASSERT_GE(m, 1);
            ASSERT_EQ(e.ruIndex.numel(), m);
            ASSERT_EQ(e.isMRUPart.numel(), m);
            ASSERT_EQ(e.userShare.numel(), m);
            ASSERT_EQ(e.ruNumber.numel(), m);
            // Rows 56 to 63 hold a single placeholder part of size 0 and no users. They leave the
            // loop here, since the RU numbering and span rules do not apply to them.
            if (index >= 56 && index <= 63) {
                EXPECT_EQ(e.numUsers, 0.0);
                EXPECT_EQ(e.ruSize[0], 0.0);
                continue;
            }
            // An RU made of several parts has its users divided among them, so shares are added
            // per RU number as well as in total. Row 49 has shares 0.5, 0.5, 0.5, 0.5 and 1 on RUs
            // 1, 1, 2, 2 and 3: one user each, three in all.
            double shares = 0.0;
            std::map<double, double> perRU;
            std::map<double, int> partsPerRU;
            for (int j = 0; j < m; ++j) {
                shares += e.userShare[j];
                perRU[e.ruNumber[j]] += e.userShare[j];
                ++partsPerRU[e.ruNumber[j]];
            }
            EXPECT_DOUBLE_EQ(e.numUsers, shares);
            double expectedNumber = 1.0;
            Span previous{-1, -1};
            for (int j = 0; j < m; ++j) {
                // RU numbers run 1, 2, ... with the parts of one RU adjacent.
                if (j > 0 && e.ruNumber[j] != e.ruNumber[j - 1]) expectedNumber += 1.0;
                EXPECT_EQ(e.ruNumber[j], expectedNumber);
                EXPECT_EQ(e.isMRUPart[j], partsPerRU[e.ruNumber[j]] > 1);
                const Span s = spanOf(e.ruSize[j], e.ruIndex[j]);
                // Parts of rows below 56 lie in one subchannel; the wide parts
                // of one block never share a 20 MHz subchannel.
                if (j > 0 && (index < 56) == (e.ruSize[j] < 242) && (index < 56) == (e.ruSize[j - 1] < 242)) {
                    // Reached only when this part and the one before are both on the scale
                    // expected for the row. Since span ends are inclusive, the strict comparison
                    // demands ascending parts without overlap: {1, 1} then {2, 2} passes, {1, 2}
                    // then {2, 2} fails.
                    EXPECT_GT(s.first, previous.last);
                }
                previous = s;
            }
            // Users per RU are whole numbers: 1 below row 56, n = 1..8 above.
            for (const auto& [ru, users] : perRU) {
                // Rows 26 to 31 describe RUs that carry no user. From row 64 on, the low three
                // bits give the count: 64 means 1 user, 81 means 81 % 8 + 1 = 2.
                const bool zeroUser = index >= 26 && index <= 31;
                const double expected = index < 56 ? (zeroUser ? 0.0 : 1.0) : static_cast<double>(index % 8 + 1);
                // A tolerance is used because fractional shares need not add up to an exact whole
                // number in floating point.
                EXPECT_NEAR(users, expected, 1e-12) << "RU " << ru;
            }
        }
    }
}

TEST(EHTRUAllocationLUT, UndefinedIndices)
{
    // Covers both sides of the range, both ends of the reserved rows, NaN and infinity. All must
    // give the same one-entry, zero-user layout.
    for (double v : {-1.0, 304.0, 56.0, 63.0, std::nan(""), HUGE_VAL}) {
        wi::EhtAllocationLayout e;
        wi::ehtRUAllocationLUT(v, false, e);
        EXPECT_EQ(e.numUsers, 0.0) << v;
        EXPECT_EQ(values(e.ruSize), std::vector<double>{0}) << v;
    }
    wi::EhtAllocationLayout e;
    // A fraction is cut toward zero: -0.5 reads as row 0 with its nine users, while -1 above is
    // undefined. The same layout object is reused from here on, so each look-up must replace the
    // previous contents.
    wi::ehtRUAllocationLUT(-0.5, false, e);
    EXPECT_EQ(e.numUsers, 9.0);
    wi::ehtRUAllocationLUT(49, false, e);
    EXPECT_EQ(values(e.ruNumber), (std::vector<double>{1, 1, 2, 2, 3}));
    EXPECT_EQ(values(e.userShare), (std::vector<double>{0.5, 0.5, 0.5, 0.5, 1}));
    // The view moves the parts of a row. In the lower view the 484-tone part covers subchannels 3
    // and 4 and the 996-tone parts 5 to 12; in the upper view they cover 7 and 8, then 9 to 16.
    wi::ehtRUAllocationLUT(256, true, e);
    EXPECT_EQ(values(e.ruSize), (std::vector<double>{484, 996, 996}));
    EXPECT_EQ(values(e.ruIndex), (std::vector<double>{2, 2, 3}));
    wi::ehtRUAllocationLUT(256, false, e);
    EXPECT_EQ(values(e.ruIndex), (std::vector<double>{4, 3, 4}));
}

std::vector<std::vector<double>> lists(const coder::array<ZD::cell_wrap_7, 2>& cells)
{
    std::vector<std::vector<double>> out;
    for (const ZD::cell_wrap_7& c : cells) out.push_back(values(c.f1));
    return out;
}

TEST(EHTAllocationInfo, IndexRows)
{
    ZuvevuriruZedudored engine;
    // The sizes and ruIndices fields hold one inner list per RU, with several entries when the RU
    // has several parts. The userNumbers, punctured and perSubchannel fields hold one entry per 20
    // MHz subchannel.
    struct Case {
        std::vector<double> indices;
        double users;
        std::vector<std::vector<double>> sizes, ruIndices, userNumbers;
        std::vector<bool> punctured;
        std::vector<double> perSubchannel;
    };
    // Users of a wide RU are spread over the indices of its subchannels: 73 adds 2 and 74 adds 3,
    // giving one 484-tone RU with users 1 to 5. In the second case 26 punctures subchannel 2, and
    // 104, 105 and 104 add 1 + 2 + 1 = 4 users to one RU of 242 + 484 tones.
    const Case cases[] = {
        {{73, 74}, 5, {{484}}, {{1}}, {{1, 2}, {3, 4, 5}}, {false, false}, {2, 3}},
        {{104, 26, 105, 104},
         4,
         {{242, 484}},
         {{1, 2}},
         {{1}, {}, {2, 3}, {4}},
         {false, true, false, false},
         {1, 0, 2, 1}},
        {{64, 64, 64, 64, 80, 80, 80, 80},
         8,
         {{242}, {242}, {242}, {242}, {996}},
         {{1}, {2}, {3}, {4}, {2}},
         {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}},
         std::vector<bool>(8, false),
         {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        coder::array<double, 2> idx;
        idx.set_size(1, static_cast<int>(c.indices.size()));
        for (std::size_t k = 0; k < c.indices.size(); ++k) idx[static_cast<int>(k)] = c.indices[k];
        ZD::EhtAllocationSummary info;
        EXPECT_EQ(wi::ehtAllocationInfo(&engine, idx, info), c.users);
        EXPECT_EQ(lists(info.RUSizes), c.sizes);
        EXPECT_EQ(lists(info.RUIndices), c.ruIndices);
        EXPECT_EQ(lists(info.UserNumbersPerSubchannel), c.userNumbers);
        EXPECT_EQ(values(info.PuncturedSubchannels), c.punctured);
        EXPECT_EQ(values(info.NumUsersPerSubchannel), c.perSubchannel);
    }
    // 80 MHz of nine 26-tone RUs per subchannel: the centre RU 19 is skipped.
    ZD::EhtAllocationSummary info;
    // Four subchannels with nine users each give 36. List position 18 is the 19th RU and already
    // has index 20, so the last one ends at 37 rather than 36.
    EXPECT_EQ(wi::ehtAllocationInfo(&engine, row({0, 0, 0, 0}), info), 36.0);
    EXPECT_EQ(values(info.RUIndices[9].f1), std::vector<double>{10});
    EXPECT_EQ(values(info.RUIndices[18].f1), std::vector<double>{20});
    EXPECT_EQ(values(info.RUIndices[35].f1), std::vector<double>{37});
}

TEST(EHTAllocationInfo, AllocationsTakingTurnsOnOneEngineEachKeepTheirSummary)
{
    // Six allocations, more than the engine keeps, in turns with repeats: the
    // summary each look-up returns is the one a fresh engine computes.
    const std::vector<std::vector<double>> allocations = {
        {0}, {15}, {73, 74}, {104, 26, 105, 104}, {64, 64, 64, 64, 80, 80, 80, 80}, {0, 0, 0, 0}};
    // Mixes immediate repeats (2, 2), short returns (0, 1, 0) and returns after all the other
    // allocations have passed through, so both a kept summary and a recomputed one get compared.
    const int turns[] = {0, 1, 0, 2, 3, 4, 5, 0, 5, 1, 4, 2, 2, 3, 0, 1, 5, 4};
    ZuvevuriruZedudored kept;
    for (const int t : turns) {
        SCOPED_TRACE(t);
        const std::vector<double>& a = allocations[static_cast<std::size_t>(t)];
        coder::array<double, 2> idx;
        idx.set_size(1, static_cast<int>(a.size()));
        for (std::size_t k = 0; k < a.size(); ++k) idx[static_cast<int>(k)] = a[k];
        ZuvevuriruZedudored fresh;
        // The two references come from different engines, so the second look-up cannot disturb the
        // first result. Both are read before the kept engine is asked again.
        const ZD::EhtAllocationSummary& want = wi::ehtAllocationInfo(&fresh, idx);
        const ZD::EhtAllocationSummary& got = wi::ehtAllocationInfo(&kept, idx);
        EXPECT_EQ(got.NumUsers, want.NumUsers);
        EXPECT_EQ(got.NumRUs, want.NumRUs);
        EXPECT_EQ(lists(got.RUSizes), lists(want.RUSizes));
        EXPECT_EQ(lists(got.RUIndices), lists(want.RUIndices));
        EXPECT_EQ(lists(got.UserNumbersPerSubchannel), lists(want.UserNumbersPerSubchannel));
        EXPECT_EQ(values(got.NumUsersPerRU), values(want.NumUsersPerRU));
        EXPECT_EQ(values(got.PuncturedSubchannels), values(want.PuncturedSubchannels));
        EXPECT_EQ(values(got.ZeroUserAllocationIndices), values(want.ZeroUserAllocationIndices));
    }
}

TEST(EHTAllocationInfo, MalformedAllocationsAreRejected)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* what;
        std::vector<double> indices;
    };
    // One bad index is enough to reject a row whose other values are valid. In the last case each
    // index is valid alone and only the count of three is wrong.
    const Case cases[] = {
        {"reserved", {56}},
        {"above the table", {304, 64}},
        {"negative", {-1, 64}},
        {"not a number", {std::nan(""), 64, 64, 64}},
        {"three subchannels", {64, 64, 64}},
    };
    for (const Case& c : cases) {
        coder::array<double, 2> idx;
        idx.set_size(1, static_cast<int>(c.indices.size()));
        for (std::size_t k = 0; k < c.indices.size(); ++k) idx[static_cast<int>(k)] = c.indices[k];
        ZD::EhtAllocationSummary info;
        EXPECT_EQ(wi::ehtAllocationInfo(&engine, idx, info), 0.0) << c.what;
        EXPECT_EQ(info.NumRUs, 0.0) << c.what;
        EXPECT_EQ(info.RUSizes.numel(), 0) << c.what;
        // Even a rejected allocation keeps one user list per index given, while its RU lists are
        // empty.
        EXPECT_EQ(info.UserNumbersPerSubchannel.numel(), static_cast<int>(c.indices.size())) << c.what;
        EXPECT_FALSE(ZD::wlan::internal::ehtAllocationIsWellFormed(idx)) << c.what;
    }
    // A transmitter built from a malformed allocation holds no RU and no user.
    ZD::c_wlanEHTMUConfig cfg;
    cfg.b_init(&engine, row({64, 64, 64}));
    EXPECT_EQ(cfg.RU.numel(), 0);
    EXPECT_EQ(cfg.User.numel(), 0);
}

TEST(EHTAllocationInfo, OFDMATransmitterAndItsEHTSIG)
{
    ZuvevuriruZedudored engine;
    ZD::c_wlanEHTMUConfig cfg;
    cfg.b_init(&engine, row({64, 64, 64, 64}));
    EXPECT_TRUE(cfg.IsOFDMA);
    EXPECT_EQ(str(cfg.ChannelBandwidth), "CBW80");
    // ASSERTs, because the loop below reads four entries of each. Station IDs count from 0 but RU
    // numbers and indices from 1.
    ASSERT_EQ(cfg.RU.numel(), 4);
    ASSERT_EQ(cfg.User.numel(), 4);
    for (int u = 0; u < 4; ++u) {
        EXPECT_EQ(cfg.User[u].STAID, u);
        EXPECT_EQ(cfg.User[u].RUNumber, u + 1);
        EXPECT_EQ(values(cfg.RU[u].Index), std::vector<double>{static_cast<double>(u + 1)});
    }
    wi::EhtSigCodingInfo sig;
    coder::array<ZD::cell_wrap_7, 2> userLists;
    wi::ehtSIGCodingInfoLocal(&cfg, sig, userLists);
    // 45 common bits + 2 user fields in one block (44 + 10) = 99 bits.
    EXPECT_EQ(values(sig.NumUsersPerContentChannel), (std::vector<double>{2, 2}));
    EXPECT_EQ(values(sig.NumBitsPerContentChannel), (std::vector<double>{99, 99}));
    EXPECT_EQ(sig.NumEHTSIGSymbols, 4.0);
    // Subchannels alternate between the two content channels, so users 1 and 3 go to the first and
    // 2 and 4 to the second.
    EXPECT_EQ(lists(userLists), (std::vector<std::vector<double>>{{1, 3}, {2, 4}}));
    coder::array<double, 2> lengths;
    EXPECT_TRUE(cfg.validateConfig(lengths));
    EXPECT_EQ(lengths.numel(), 4);
}

}  // namespace

namespace {

// Lets tests write a matrix row by row although coder::array stores it by columns. With 2 rows of
// 8, the first value of row 2 is rowMajor[8] and is stored at m[1]. The number of values must be a
// multiple of rows.
coder::array<double, 2> matrix(int rows, const std::vector<double>& rowMajor)
{
    const int cols = static_cast<int>(rowMajor.size()) / rows;
    coder::array<double, 2> m;
    m.set_size(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) m[r + rows * c] = rowMajor[r * cols + c];
    }
    return m;
}

TEST(EHTAllocationParams, SubblockRows)
{
    ZuvevuriruZedudored engine;
    coder::array<double, 2> users, zero;
    coder::array<ZD::cell_wrap_7, 2> numbers;
    const std::vector<double> common = {64, 64, 64, 64, 80, 80, 80, 80};
    std::vector<double> twice = common;
    twice.insert(twice.end(), common.begin(), common.end());
    // Identical rows give true. The zero-user output is then 28 in the columns of the 242-tone RUs
    // and 30 in those of the 996-tone RU.
    EXPECT_TRUE(wi::ehtAllocationParams(&engine, matrix(2, twice), users, zero, numbers));
    EXPECT_EQ(values(zero), (std::vector<double>{28, 28, 28, 28, 30, 30, 30, 30}));
    EXPECT_EQ(values(users), std::vector<double>(8, 1.0));
    EXPECT_FALSE(wi::ehtAllocationParams(&engine, row({64, 64, 64, 64}), users, zero, numbers));

    // Subblock 1 carries its own 242-tone RUs and the zero-user view of the
    // other; subblock 2 carries its 996-tone RU the other way round.
    const std::vector<double> own = {64, 64, 64, 64, 30, 30, 30, 30, 28, 28, 28, 28, 81, 81, 81, 81};
    // With differing rows the result is false, yet users are merged across rows: 64 gives 1 in
    // each of the first four columns and 81 gives 2 in each of the last four. Numbering runs on
    // through the columns, so the fifth holds users 5 and 6 and the eighth 11 and 12.
    EXPECT_FALSE(wi::ehtAllocationParams(&engine, matrix(2, own), users, zero, numbers));
    EXPECT_EQ(values(users), (std::vector<double>{1, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(lists(numbers)[4], (std::vector<double>{5, 6}));
    EXPECT_EQ(lists(numbers)[7], (std::vector<double>{11, 12}));

    struct Case {
        ZD::wlan::type::EHTPPDUType type;
        double bandwidth, subblocks;
    };
    using T = ZD::wlan::type::EHTPPDUType;
    // Only the OFDMA cases split into subblocks, one per 80 MHz; the SU and MUMIMO cases stay at
    // one even at 320 and 160 MHz.
    const Case cases[] = {{T::OFDMA, 320, 4}, {T::OFDMA, 160, 2}, {T::OFDMA, 80, 1}, {T::SU, 320, 1}, {T::MUMIMO, 160, 1}};
    for (const Case& c : cases) EXPECT_EQ(wi::ehtNumSubblocks(c.type, c.bandwidth), c.subblocks);
}

}  // namespace
