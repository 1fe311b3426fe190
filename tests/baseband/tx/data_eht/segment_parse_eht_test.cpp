/*
 * Checks how the EHT segment parser deals the coded bits of each symbol to the subblocks of an RU
 * or MRU. The parser only moves bits, so parseSources labels each input row with its own number,
 * one binary digit per run, and reads from the outputs which row every bit came from. The tests
 * then compare these row lists with layouts worked out by hand, or count that no row is lost or
 * used twice. The rest covers refused inputs, a field without symbols, and the kernel's freedom
 * from allocations.
 */
#include "baseband/tx/data_eht/generated_names.h"
#include "baseband/tx/data_eht/segment_parse_eht.h"

#include <gtest/gtest.h>

#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/baseband/support/allocation_count.h"

namespace {

using ZD::coder::array;
using ZD::wlan::internal::EhtSubblockBits;
using ZD::wlan::internal::ehtSegmentParseBits;

array<double, 2> row(const std::vector<double>& values)
{
    array<double, 2> out;
    out.set_size(1, static_cast<int>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k) out[static_cast<int>(k)] = values[k];
    return out;
}

// What parseSources recovers from one layout. Rows count through all symbols, so with ncbpss bits
// per symbol the source row s lies in symbol s / ncbpss.
struct Parsed {
    int count = 0;
    // sources[l][ss][n * N_l + k]: the input row (within stream ss) that bit
    // (n * N_l + k) of subblock l came from.
    std::vector<std::vector<std::vector<int>>> sources;
    // The sizes the parser reports per subblock, which can differ from the RU sizes passed in:
    // {1992} comes back as {996, 996}, and {242, 484, 996} as {726, 996}.
    std::vector<double> ruSizes;
};

// Runs the parser once per bit plane of the input row index, so that the planes
// gathered at each output position spell the row the bit was taken from.
Parsed parseSources(int nsym, int nss, int ncbpss, double nbpscs, const std::vector<double>& sizes, bool dcm)
{
    const int rows = nsym * ncbpss;
    Parsed parsed;
    // Runs until the planes can spell the highest row number. For 11584 rows that takes 14 runs,
    // since 2^13 = 8192 is too few and 2^14 = 16384 is enough.
    for (int plane = 0; (1 << plane) < rows; ++plane) {
        array<signed char, 2> bits;
        bits.set_size(rows, nss);
        for (int ss = 0; ss < nss; ++ss) {
            // Arrays are stored column by column, so stream ss starts at element ss * rows.
            for (int r = 0; r < rows; ++r) bits[ss * rows + r] = static_cast<signed char>((r >> plane) & 1);
        }
        array<ZD::cell_wrap_175, 2> subblocks;
        array<double, 2> ru, v, f, full, other, n;
        // The parser takes the bits per symbol over all streams, whereas ncbpss counts one stream.
        parsed.count = static_cast<int>(ehtSegmentParseBits(bits, static_cast<double>(ncbpss) * nss, nbpscs,
                                                            row(sizes), dcm, subblocks, ru, v, f, full, other, n));
        EXPECT_EQ(subblocks.numel(), parsed.count);
        parsed.ruSizes.assign(ru.begin(), ru.end());
        parsed.sources.resize(parsed.count);
        for (int l = 0; l < parsed.count; ++l) {
            const array<signed char, 2>& out = subblocks[l].f1;
            EXPECT_EQ(out.size(0), nsym * static_cast<int>(n[l]));
            EXPECT_EQ(out.size(1), nss);
            const int outRows = out.size(0);
            // Creates the zeroed lists in the first run only. In later runs the size already fits,
            // and resize leaves the digits gathered so far in place.
            parsed.sources[l].resize(nss, std::vector<int>(outRows, 0));
            for (int ss = 0; ss < nss; ++ss) {
                // Puts the digit of this plane in its place. A bit taken from row 5 reads 1 in
                // planes 0 and 2 and 0 in the others, which adds up to 1 + 4.
                for (int r = 0; r < outRows; ++r) parsed.sources[l][ss][r] |= out[ss * outRows + r] << plane;
            }
        }
    }
    return parsed;
}

std::vector<int> sequence(int first, int count)
{
    std::vector<int> out(count);
    std::iota(out.begin(), out.end(), first);
    return out;
}

// Rows r .. r + count - 1 of a source list, as a list.
std::vector<int> slice(const std::vector<int>& sources, int first, int count)
{
    // The range is not checked, so first + count must not exceed the list. The tests assert the
    // sizes or derive first from them.
    return {sources.begin() + first, sources.begin() + first + count};
}

// MRU 484+996 with 16-QAM: per round of 6 bits, 2 to the 484-tone subblock and
// 4 to the 996-tone one; the 996-tone subblock's last 44 x 4 bits are the
// symbol's last 176 bits.
TEST(EhtSegmentParse, Mru484Plus996With16QamDealsTwoAndFourBitsThenTheExtraBits)
{
    // The 484-tone subblock has 468 data tones, or 1872 bits, and the 996-tone one 980 tones, or
    // 3920 bits. At 2 bits a round the smaller is full after 936 rounds, which use 5616 bits and
    // give the larger 3744. The 176 bits left over make up its 3920.
    const Parsed parsed = parseSources(2, 1, 5792, 4, {484, 996}, false);
    ASSERT_EQ(parsed.count, 2);
    EXPECT_EQ(parsed.ruSizes, (std::vector<double>{484, 996}));
    const std::vector<int>& small = parsed.sources[0][0];
    const std::vector<int>& large = parsed.sources[1][0];
    ASSERT_EQ(small.size(), 2u * 1872u);
    ASSERT_EQ(large.size(), 2u * 3920u);
    EXPECT_EQ(slice(small, 0, 6), (std::vector<int>{0, 1, 6, 7, 12, 13}));
    // The last round, number 935, starts at bit 935 * 6 = 5610: two bits go here and the next
    // four, 5612 to 5615, to the larger subblock.
    EXPECT_EQ(slice(small, 1870, 2), (std::vector<int>{5610, 5611}));
    EXPECT_EQ(slice(large, 0, 8), (std::vector<int>{2, 3, 4, 5, 8, 9, 10, 11}));
    EXPECT_EQ(slice(large, 3740, 4), (std::vector<int>{5612, 5613, 5614, 5615}));
    EXPECT_EQ(slice(large, 3744, 176), sequence(5616, 176));
    // The second symbol repeats the layout on its own bits.
    EXPECT_EQ(slice(small, 1872, 4), (std::vector<int>{5792, 5793, 5798, 5799}));
    // Subblock positions advance by 3920 per symbol and input rows by 5792, so both offsets have
    // to be added.
    EXPECT_EQ(slice(large, 3920 + 3744, 176), sequence(5792 + 5616, 176));
}

TEST(EhtSegmentParse, Mru996Plus484MirrorsTheBlocks)
{
    const Parsed parsed = parseSources(1, 1, 5792, 4, {996, 484}, false);
    ASSERT_EQ(parsed.count, 2);
    EXPECT_EQ(parsed.ruSizes, (std::vector<double>{996, 484}));
    EXPECT_EQ(slice(parsed.sources[0][0], 0, 8), (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9}));
    // The extra bits go to the 996-tone subblock wherever it stands in the order, and still come
    // after all the rounds.
    EXPECT_EQ(slice(parsed.sources[0][0], 3744, 176), sequence(5616, 176));
    EXPECT_EQ(slice(parsed.sources[1][0], 0, 4), (std::vector<int>{4, 5, 10, 11}));
}

TEST(EhtSegmentParse, TwoBy996With256QamAlternatesBlocksOfFour)
{
    // Two equal subblocks of 980 * 8 = 7840 bits fill up together, in 1960 rounds of 8 bits, so no
    // extra bits remain. The last round starts at 15672, and its second half, from 15676, ends the
    // second subblock.
    const Parsed parsed = parseSources(1, 1, 2 * 980 * 8, 8, {1992}, false);
    ASSERT_EQ(parsed.count, 2);
    EXPECT_EQ(slice(parsed.sources[0][0], 0, 8), (std::vector<int>{0, 1, 2, 3, 8, 9, 10, 11}));
    EXPECT_EQ(slice(parsed.sources[1][0], 0, 8), (std::vector<int>{4, 5, 6, 7, 12, 13, 14, 15}));
    EXPECT_EQ(slice(parsed.sources[1][0], 7836, 4), (std::vector<int>{15676, 15677, 15678, 15679}));
}

// BPSK with DCM: blocks of 1 and 2 bits, 234 and 490 bits, 22 extra bits after
// 234 rounds of 3.
TEST(EhtSegmentParse, BpskWithDcmKeepsTheBlockUnitAndHalvesTheCounts)
{
    // With DCM a BPSK tone carries half a bit: 468 and 980 data tones give 234 and 490 bits, 724
    // in all. The extra bits start at 234 * 3 = 702.
    const Parsed parsed = parseSources(1, 1, 724, 1, {484, 996}, true);
    ASSERT_EQ(parsed.count, 2);
    ASSERT_EQ(parsed.sources[0][0].size(), 234u);
    ASSERT_EQ(parsed.sources[1][0].size(), 490u);
    EXPECT_EQ(slice(parsed.sources[0][0], 0, 3), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(slice(parsed.sources[1][0], 0, 4), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(slice(parsed.sources[1][0], 468, 22), sequence(702, 22));
}

// The first blocks and the first extra blocks of each subblock, 16-QAM, one
// symbol: 242+484 as one subblock of three 242-tone units beside four, and the
// extra bits of two 996-tone subblocks dealt round-robin in blocks of 4.
TEST(EhtSegmentParse, MixedMrusDealRoundsInProportionAndExtraBitsRoundRobin)
{
    struct Case {
        std::vector<double> ruSizes;
        int ncbpss;
        // The leading sources of each subblock, long enough to show where its second block starts.
        std::vector<std::vector<int>> firstRounds;
        std::vector<std::vector<int>> firstExtras;  // first 8 extra rows of each flagged subblock
    };
    // In the first case a round has 6 + 8 = 14 bits and the 726-tone subblock's 2808 bits last 468
    // rounds, so extra bits start at 6552. In the second a round has 2 + 4 + 4 = 10 bits and there
    // are 936 rounds, so they start at 9360.
    const std::vector<Case> cases = {
        {{242, 484, 996}, 6728, {{0, 1, 2, 3, 4, 5, 14, 15}, {6, 7, 8, 9, 10, 11, 12, 13, 20}},
         {{}, {6552, 6553, 6554, 6555, 6556, 6557, 6558, 6559}}},
        {{484, 996, 996}, 9712, {{0, 1, 10, 11}, {2, 3, 4, 5, 12}, {6, 7, 8, 9, 16}},
         {{}, {9360, 9361, 9362, 9363, 9368, 9369, 9370, 9371}, {9364, 9365, 9366, 9367, 9372, 9373, 9374, 9375}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ruSizes));
        const Parsed parsed = parseSources(1, 1, c.ncbpss, 4, c.ruSizes, false);
        ASSERT_EQ(parsed.count, static_cast<int>(c.firstRounds.size()));
        for (int l = 0; l < parsed.count; ++l) {
            const std::vector<int>& sources = parsed.sources[l][0];
            EXPECT_EQ(slice(sources, 0, static_cast<int>(c.firstRounds[l].size())), c.firstRounds[l]);
            // An empty list marks a subblock that gets no extra bits.
            if (c.firstExtras[l].empty()) continue;
            // The extra bits are the last 44 * 4 = 176 of the subblock's 3920, so they begin at
            // position 3744.
            const int regular = static_cast<int>(sources.size()) - 176;
            EXPECT_EQ(slice(sources, regular, 8), c.firstExtras[l]);
        }
    }
}

// One RU or MRU with the subblocks expected from it. Several RUs can share a subblock: 242 and 484
// become one of 726 tones with 234 + 468 = 702 data tones.
struct Composition {
    std::vector<double> ruSizes;
    std::vector<double> subblockRuSizes;
    std::vector<int> dataTones;  // per subblock
};

// Every listed RU and MRU, for every block unit with and without DCM: each
// bit of every symbol and stream lands in exactly one subblock position, the
// subblocks holding their data tones' share.
TEST(EhtSegmentParse, EveryBitIsUsedOnceForEveryComposition)
{
    const std::vector<Composition> compositions = {
        {{484, 996}, {484, 996}, {468, 980}},
        {{996, 484}, {996, 484}, {980, 468}},
        {{242, 484, 996}, {726, 996}, {702, 980}},
        {{484, 242, 996}, {726, 996}, {702, 980}},
        {{996, 242, 484}, {996, 726}, {980, 702}},
        {{996, 484, 242}, {996, 726}, {980, 702}},
        {{484, 996, 996}, {484, 996, 996}, {468, 980, 980}},
        {{996, 484, 996}, {996, 484, 996}, {980, 468, 980}},
        {{996, 996, 484}, {996, 996, 484}, {980, 980, 468}},
        {{996, 996, 996}, {996, 996, 996}, {980, 980, 980}},
        {{484, 996, 996, 996}, {484, 996, 996, 996}, {468, 980, 980, 980}},
        {{996, 484, 996, 996}, {996, 484, 996, 996}, {980, 468, 980, 980}},
        {{996, 996, 484, 996}, {996, 996, 484, 996}, {980, 980, 468, 980}},
        {{996, 996, 996, 484}, {996, 996, 996, 484}, {980, 980, 980, 468}},
        {{1992}, {996, 996}, {980, 980}},
        {{3984}, {996, 996, 996, 996}, {980, 980, 980, 980}},
    };
    struct Modulation {
        double nbpscs;
        bool dcm;
    };
    const std::vector<Modulation> modulations = {{1, false}, {1, true}, {2, false}, {2, true}, {4, true},
                                                 {6, false}, {10, false}, {12, false}};
    // Two symbols and two streams, so that bits crossing a symbol border and wrong stream offsets
    // can show up.
    const int nsym = 2, nss = 2;
    for (const Composition& c : compositions) {
        for (const Modulation& m : modulations) {
            // Coded bits per data tone, halved by DCM. For BPSK this is 0.5, which still gives
            // whole bit counts because every data tone count in the table is even.
            const double x = m.dcm ? m.nbpscs / 2 : m.nbpscs;
            const int ncbpss = static_cast<int>(std::accumulate(c.dataTones.begin(), c.dataTones.end(), 0) * x);
            SCOPED_TRACE(::testing::Message() << "RU sizes " << ::testing::PrintToString(c.ruSizes) << ", NBPSCS "
                                              << m.nbpscs << (m.dcm ? " with DCM" : ""));
            const Parsed parsed = parseSources(nsym, nss, ncbpss, m.nbpscs, c.ruSizes, m.dcm);
            ASSERT_EQ(parsed.count, static_cast<int>(c.dataTones.size()));
            EXPECT_EQ(parsed.ruSizes, c.subblockRuSizes);
            for (int ss = 0; ss < nss; ++ss) {
                std::vector<int> uses(nsym * ncbpss, 0);
                for (int l = 0; l < parsed.count; ++l) {
                    const int n = static_cast<int>(c.dataTones[l] * x);
                    ASSERT_EQ(parsed.sources[l][ss].size(), static_cast<std::size_t>(nsym * n));
                    for (int r = 0; r < nsym * n; ++r) {
                        const int source = parsed.sources[l][ss][r];
                        // Also keeps source inside uses for the line below, because r / n is less
                        // than nsym.
                        ASSERT_EQ(source / ncbpss, r / n) << "bit taken from another symbol";
                        ++uses[source];
                    }
                }
                // The outputs hold as many positions as there are input rows, so a row used twice
                // would leave another one unused and lower this count.
                EXPECT_EQ(std::count(uses.begin(), uses.end(), 1), nsym * ncbpss);
            }
        }
    }
}

TEST(EhtSegmentParse, RefusesInputsItWouldReadPastOrLeaveBitsOf)
{
    struct Case {
        const char* name;
        int rows, nss;
        double ncbps, nbpscs;
        std::vector<double> ruSizes;
        const char* named;
    };
    // The numbers are chosen to break one rule at a time: 5792 is the exact count for 484+996
    // tones at 16-QAM, and 5794 and 5790 miss it by two bits. 4344 is 1448 tones at 3 bits, and
    // 15680 is right for four 996-tone subblocks, so only the constellation or the combination is
    // left to object to.
    const std::vector<Case> cases = {
        {"no streams", 0, 0, 5792, 4, {484, 996}, "0 spatial streams"},
        {"NCBPS not a multiple of the streams", 5792, 3, 5792, 4, {484, 996}, "NCBPS 5792"},
        {"NCBPS of no whole bits", 5792, 1, 5792.5, 4, {484, 996}, "NCBPS 5792.5"},
        {"NCBPS beyond the subblocks' bits", 5794, 1, 5794, 4, {484, 996}, "5794"},
        {"NCBPS short of the subblocks' bits", 5790, 1, 5790, 4, {484, 996}, "5790"},
        {"rows that are no whole symbols", 5800, 1, 5792, 4, {484, 996}, "5800"},
        {"NBPSCS of no constellation", 4344, 1, 4344, 3, {484, 996}, "NBPSCS 3"},
        {"four RUs of no MRU", 15680, 1, 15680, 4, {996, 996, 996, 996}, "[996 996 996 996]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        array<signed char, 2> bits;
        bits.set_size(c.rows, c.nss);
        array<EhtSubblockBits, 2> subblocks;
        array<double, 2> ru, v, f, full, other, n;
        try {
            ehtSegmentParseBits(bits, c.ncbps, c.nbpscs, row(c.ruSizes), false, subblocks, ru, v, f, full, other, n);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

// Two flagged subblocks whose extra bits end in short blocks: round-robin by
// the block sizes would leave bits 20 and 21 out and read bits 22 and 23 of a
// 22-bit symbol.
TEST(EhtSegmentParse, RefusesALayoutWhoseExtraBlocksLeaveGaps)
{
    try {
        // The first subblock is full after 2 rounds of 1 + 4 + 4 bits, which leaves bits 18 to 21
        // as extras. A block of 4 is cut to 2 in the second subblock, taking 18 and 19, while the
        // third would start a full block later, at 22.
        ZD::wlan::internal::ehtSubblockLayout(row({1, 4, 4}), row({0, 1, 1}), row({2, 10, 10}), 22, 2);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("subblock 3 of 2 extra bits"), std::string::npos) << e.what();
    }
}

TEST(EhtSegmentParse, NoSymbolsGiveEmptySubblocks)
{
    array<signed char, 2> bits;
    // Zero rows count as zero whole symbols, so this is valid input, unlike zero streams.
    bits.set_size(0, 2);
    array<EhtSubblockBits, 2> subblocks;
    array<double, 2> ru, v, f, full, other, n;
    EXPECT_EQ(ehtSegmentParseBits(bits, 2 * 5792, 4, row({484, 996}), false, subblocks, ru, v, f, full, other, n), 2);
    ASSERT_EQ(subblocks.numel(), 2);
    EXPECT_EQ(subblocks[1].f1.size(0), 0);
    // The stream count survives in the empty output, so later steps still see a 0 x 2 array.
    EXPECT_EQ(subblocks[1].f1.size(1), 2);
}

}  // namespace

namespace {

// The subblock kernel works on the caller's buffers alone.
TEST(EhtSegmentParse, SubblockKernelAllocatesNothing)
{
    const int nsym = 3, nss = 2, ncbpss = 5792;
    // The 484+996 layout at 16-QAM: blocks of 2 and 4 bits, extra bits for the second subblock
    // only, and 1872 + 3920 = 5792 bits per symbol.
    array<double, 2> v = row({2, 4}), f = row({0, 1}), n = row({1872, 3920});
    // Built before the counting starts, so that only the kernel itself is measured.
    const ZD::wlan::internal::EhtSubblockLayout layout =
        ZD::wlan::internal::ehtSubblockLayout(v, f, n, ncbpss, 176);
    std::vector<signed char> bits(static_cast<std::size_t>(nsym) * ncbpss * nss, 1);
    std::vector<signed char> out(static_cast<std::size_t>(nsym) * 3920 * nss);
    const long allocations = zdtest::allocationsOf([&] {
        // Subblock index 1, counted from 0, is the larger one. It is the one with extra bits, so
        // both the rounds and the extra part of the kernel run. Its output needs 3 * 3920 * 2 =
        // 23520 elements.
        ZD::wlan::internal::parseEhtSubblock(bits, nsym, ncbpss, nss, layout, 1,
                                             std::span<signed char>(out.data(), static_cast<std::size_t>(nsym) * 3920 * nss));
    });
    EXPECT_EQ(allocations, 0);
}

}  // namespace
