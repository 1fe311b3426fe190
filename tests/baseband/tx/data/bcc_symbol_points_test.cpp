#include "baseband/tx/data/bcc_symbol_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/fec/bcc/interleaver_geometry.h"
#include "baseband/tx/data/constellation_map.h"

namespace {

using ZD::coder::array;
namespace wi = ZD::wlan::internal;

struct Geometry {
    const char* name;
    double rate;
    int nbpscs;
    int ncbps;
    const char* bandwidth;  // HT geometry of the bandwidth; null: the Non-HT one (16 columns)
};

// Every Non-HT rate and the single-stream HT modulations and rates at 20 and
// 40 MHz, each on the geometry its field uses.
const Geometry kGeometries[] = {
    {"NonHT_6", 0.5, 1, 48, nullptr},          {"NonHT_9", 0.75, 1, 48, nullptr},
    {"NonHT_12", 0.5, 2, 96, nullptr},         {"NonHT_18", 0.75, 2, 96, nullptr},
    {"NonHT_24", 0.5, 4, 192, nullptr},        {"NonHT_36", 0.75, 4, 192, nullptr},
    {"NonHT_48", 2.0 / 3.0, 6, 288, nullptr},  {"NonHT_54", 0.75, 6, 288, nullptr},
    {"HT20_MCS0", 0.5, 1, 52, "CBW20"},        {"HT20_MCS4", 0.75, 4, 208, "CBW20"},
    {"HT20_MCS5", 2.0 / 3.0, 6, 312, "CBW20"}, {"HT20_MCS7", 5.0 / 6.0, 6, 312, "CBW20"},
    {"HT40_MCS0", 0.5, 1, 108, "CBW40"},       {"HT40_MCS2", 0.75, 2, 216, "CBW40"},
};

struct Interleaver {
    double columns, rows, rotation;
};

Interleaver interleaverOf(const Geometry& g)
{
    if (!g.bandwidth) return {16.0, g.ncbps / 16.0, 0.0};
    Interleaver i{};
    const double bits = ZD::wlan::internal::validateInterleaveInputs(g.ncbps, g.bandwidth);
    i.columns = ZD::wlan::internal::interleaveParameters(bits, g.bandwidth, 1.0, i.rows, i.rotation);
    return i;
}

// The points as the separate stages give them: encode, interleave, map.
std::vector<creal_T> stagedPoints(const std::vector<signed char>& message, const Geometry& g, const Interleaver& i)
{
    array<signed char, 2> bits;
    bits.set_size(static_cast<int>(message.size()), 1);
    std::memcpy(bits.data(), message.data(), message.size());
    array<signed char, 2> coded, interleaved;
    ZD::wlanBCCEncode(bits, g.rate, coded);
    wi::bccInterleaveCore(coded, g.nbpscs, g.ncbps, i.columns, i.rows, i.rotation, interleaved);
    std::vector<creal_T> points(static_cast<std::size_t>(interleaved.numel() / g.nbpscs));
    wi::mapConstellation(std::span<const signed char>(interleaved.data(), interleaved.numel()), g.nbpscs, points);
    return points;
}

bool sameBits(const creal_T& a, const creal_T& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(BccSymbolPoints, EveryGeometryGivesWhatEncodingInterleavingAndMappingGive)
{
    std::mt19937 random(5);
    wi::BccSymbolPointTables tables;  // one set, rebuilt as the geometry changes
    for (const Geometry& g : kGeometries) {
        const Interleaver i = interleaverOf(g);
        wi::InterleaverPositionCache cache;
        const std::span<const int> sources =
            wi::bccInterleaverSources(cache, g.nbpscs, g.ncbps, i.columns, i.rows, i.rotation, 1);
        const int ndbps = static_cast<int>(g.ncbps * g.rate + 0.5);
        ASSERT_TRUE(wi::prepareBccSymbolPoints(tables, g.rate, ndbps, g.ncbps, g.nbpscs, sources)) << g.name;
        // Non-zero values other than 1 count as 1; the last symbols carry a
        // run of ones that crosses their boundaries.
        const int nsym = 7;
        std::vector<signed char> message(static_cast<std::size_t>(nsym * ndbps));
        for (signed char& b : message) b = static_cast<signed char>(random() % 3 == 0 ? 0 : 1 + random() % 100);
        for (int k = 4 * ndbps - 9; k < 4 * ndbps + 9; ++k) message[static_cast<std::size_t>(k)] = 1;
        const std::vector<creal_T> expected = stagedPoints(message, g, i);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(nsym * g.ncbps / g.nbpscs)) << g.name;
        // Every form the processor runs, and the one chosen for it.
        std::vector<wi::BccSymbolMapKernel*> kernels = {nullptr};
        for (const auto& k : wi::bccSymbolMapKernels().available()) kernels.push_back(k.function);
        for (wi::BccSymbolMapKernel* kernel : kernels) {
            std::vector<creal_T> points(expected.size());
            wi::mapBccSymbols(tables, message, nsym, points, kernel);
            for (std::size_t k = 0; k < points.size(); ++k) {
                ASSERT_TRUE(sameBits(points[k], expected[k])) << g.name << " point " << k;
            }
        }
    }
}

// Point counts a symbol that no interleaver gives but the form takes (odd
// ones, and one past a whole step of the vector forms), each block put in a
// shuffled order: every form writes each point as the stages give it and
// nothing past the last one.
TEST(BccSymbolPoints, ShuffledBlocksOfAnyPointCountEndOnTheirLastPoint)
{
    struct Case {
        double rate;
        int ndbps, ncbps, nbpscs;
    };
    const Case cases[] = {{0.5, 15, 30, 6}, {0.5, 13, 26, 2}, {0.5, 9, 18, 2}, {0.5, 4, 8, 8}};
    std::mt19937 random(11);
    for (const Case& c : cases) {
        std::vector<int> sources(static_cast<std::size_t>(c.ncbps));
        for (int k = 0; k < c.ncbps; ++k) sources[static_cast<std::size_t>(k)] = k;
        std::shuffle(sources.begin(), sources.end(), random);
        wi::BccSymbolPointTables tables;
        ASSERT_TRUE(wi::prepareBccSymbolPoints(tables, c.rate, c.ndbps, c.ncbps, c.nbpscs, sources)) << c.ncbps;
        const int nsym = 5;
        std::vector<signed char> message(static_cast<std::size_t>(nsym * c.ndbps));
        for (signed char& b : message) b = static_cast<signed char>(random() & 1U);
        array<signed char, 2> bits, coded;
        bits.set_size(static_cast<int>(message.size()), 1);
        std::memcpy(bits.data(), message.data(), message.size());
        ZD::wlanBCCEncode(bits, c.rate, coded);
        std::vector<signed char> interleaved(static_cast<std::size_t>(coded.numel()));
        for (int s = 0; s < nsym; ++s) {
            for (int k = 0; k < c.ncbps; ++k) {
                interleaved[static_cast<std::size_t>(s * c.ncbps + k)] =
                    coded[s * c.ncbps + sources[static_cast<std::size_t>(k)]];
            }
        }
        const int labels = nsym * c.ncbps / c.nbpscs;
        std::vector<creal_T> expected(static_cast<std::size_t>(labels));
        wi::mapConstellation(interleaved, c.nbpscs, expected);
        for (const auto& k : wi::bccSymbolMapKernels().available()) {
            const creal_T guard{1234.5, -6789.25};
            std::vector<creal_T> points(expected.size() + 1, guard);
            wi::mapBccSymbols(tables, message, nsym, std::span<creal_T>(points.data(), expected.size()), k.function);
            for (std::size_t p = 0; p < expected.size(); ++p) {
                ASSERT_TRUE(sameBits(points[p], expected[p])) << k.name << " " << c.ncbps << " point " << p;
            }
            EXPECT_TRUE(sameBits(points.back(), guard)) << k.name << " " << c.ncbps;
        }
    }
}

// Tables placed for a grid column: point p of every symbol lands in slot
// places[p] as the unplaced tables give it, every other slot takes the point
// of label 0, for every form. Places that are not one distinct slot in range
// for each point are declined, and leave the tables as they were.
TEST(BccSymbolPoints, PlacedPointsTakeTheirSlotsAndLabelZeroTheRest)
{
    const Geometry g{"HT20_MCS7", 5.0 / 6.0, 6, 312, "CBW20"};
    const Interleaver i = interleaverOf(g);
    wi::InterleaverPositionCache cache;
    const std::span<const int> sources =
        wi::bccInterleaverSources(cache, g.nbpscs, g.ncbps, i.columns, i.rows, i.rotation, 1);
    const int ndbps = 260, labels = 52, slots = 64, nsym = 4;
    std::mt19937 random(13);
    std::vector<int> places(static_cast<std::size_t>(slots));
    for (int k = 0; k < slots; ++k) places[static_cast<std::size_t>(k)] = k;
    std::shuffle(places.begin(), places.end(), random);
    places.resize(static_cast<std::size_t>(labels));
    std::vector<signed char> message(static_cast<std::size_t>(nsym * ndbps));
    for (signed char& b : message) b = static_cast<signed char>(random() & 1U);

    wi::BccSymbolPointTables plain, placed;
    ASSERT_TRUE(wi::prepareBccSymbolPoints(plain, g.rate, ndbps, g.ncbps, g.nbpscs, sources));
    ASSERT_TRUE(wi::prepareBccSymbolPoints(placed, g.rate, ndbps, g.ncbps, g.nbpscs, sources, places, slots));
    std::vector<creal_T> expected(static_cast<std::size_t>(nsym * labels));
    wi::mapBccSymbols(plain, message, nsym, expected);
    const creal_T zeroLabel = wi::pointsByLabel(g.nbpscs)[0];
    for (const auto& k : wi::bccSymbolMapKernels().available()) {
        std::vector<creal_T> out(static_cast<std::size_t>(nsym * slots));
        wi::mapBccSymbols(placed, message, nsym, out, k.function);
        for (int s = 0; s < nsym; ++s) {
            std::vector<bool> taken(static_cast<std::size_t>(slots), false);
            for (int p = 0; p < labels; ++p) {
                const int slot = places[static_cast<std::size_t>(p)];
                taken[static_cast<std::size_t>(slot)] = true;
                ASSERT_TRUE(sameBits(out[static_cast<std::size_t>(s * slots + slot)],
                                     expected[static_cast<std::size_t>(s * labels + p)]))
                    << k.name << " symbol " << s << " point " << p;
            }
            for (int slot = 0; slot < slots; ++slot) {
                if (taken[static_cast<std::size_t>(slot)]) continue;
                ASSERT_TRUE(sameBits(out[static_cast<std::size_t>(s * slots + slot)], zeroLabel))
                    << k.name << " symbol " << s << " slot " << slot;
            }
        }
    }

    std::vector<int> repeated = places;
    repeated[3] = repeated[4];
    std::vector<int> outOfRange = places;
    outOfRange[7] = slots;
    std::vector<int> shortList(places.begin(), places.end() - 1);
    for (const std::vector<int>* bad : {&repeated, &outOfRange, &shortList}) {
        EXPECT_FALSE(wi::prepareBccSymbolPoints(placed, g.rate, ndbps, g.ncbps, g.nbpscs, sources, *bad, slots));
        EXPECT_EQ(placed.places, places);
    }
    EXPECT_FALSE(wi::prepareBccSymbolPoints(placed, g.rate, ndbps, g.ncbps, g.nbpscs, sources, places, 40));
}

// Each part of a BPSK or square QAM point is one half of its label's: the
// tables read as axes (which the vector forms take). A table whose parts mix
// the halves is not, and still maps point by point to the bit.
TEST(BccSymbolPoints, PointTablesReadAsAxesOnlyWhereEachPartIsOneHalfOfTheLabel)
{
    for (const int nbpscs : {1, 2, 4, 6, 8}) {
        const std::span<const creal_T> byLabel = wi::pointsByLabel(nbpscs);
        wi::BccSymbolPointTables::LabelAxes axes;
        wi::readLabelAxes(byLabel.data(), nbpscs, axes);
        EXPECT_TRUE(axes.split) << nbpscs;
        EXPECT_EQ(axes.lowBits, nbpscs / 2);
    }
    std::vector<creal_T> mixed(wi::pointsByLabel(4).begin(), wi::pointsByLabel(4).end());
    mixed[5].re = -mixed[5].re;  // label 0101: its real part no longer that of 0100
    wi::BccSymbolPointTables::LabelAxes axes;
    wi::readLabelAxes(mixed.data(), 4, axes);
    EXPECT_FALSE(axes.split);
    std::vector<creal_T> negativeZero(wi::pointsByLabel(2).begin(), wi::pointsByLabel(2).end());
    negativeZero[0].re = 0.0;  // labels 00 and 01: equal parts, but not the same bits
    negativeZero[1].re = -0.0;
    wi::readLabelAxes(negativeZero.data(), 2, axes);
    EXPECT_FALSE(axes.split);

    // Every kernel given the mixed table with axes read from it: the points
    // of the table, not of the axes.
    wi::BccSymbolPointTables tables;
    std::vector<int> identity(192);
    for (int k = 0; k < 192; ++k) identity[static_cast<std::size_t>(k)] = k;
    ASSERT_TRUE(wi::prepareBccSymbolPoints(tables, 0.5, 96, 192, 4, identity));
    std::mt19937 random(9);
    std::vector<signed char> message(3 * 96);
    for (signed char& b : message) b = static_cast<signed char>(random() & 1U);
    std::vector<creal_T> expected(3 * 48);
    wi::mapBccSymbols(tables, message, 3, expected);
    std::vector<unsigned char> labels(expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto table = wi::pointsByLabel(4);
        for (unsigned l = 0; l < 16; ++l) {
            if (sameBits(table[l], expected[k])) labels[k] = static_cast<unsigned char>(l);
        }
    }
    wi::readLabelAxes(mixed.data(), 4, tables.axes);
    for (const auto& k : wi::bccSymbolMapKernels().available()) {
        std::vector<creal_T> points(expected.size());
        k.function(tables, 3, mixed.data(), points.data());
        for (std::size_t p = 0; p < points.size(); ++p) {
            ASSERT_TRUE(sameBits(points[p], mixed[labels[p]])) << k.name << " point " << p;
        }
    }
}

TEST(BccSymbolPoints, GeometriesOutsideTheFormAreDeclined)
{
    wi::BccSymbolPointTables tables;
    std::vector<int> identity(288);
    for (int k = 0; k < 288; ++k) identity[static_cast<std::size_t>(k)] = k;
    std::vector<int> repeated = identity;
    repeated[5] = 4;
    const std::vector<int> shortList(identity.begin(), identity.begin() + 200);
    std::vector<int> outOfRange = identity;
    outOfRange[7] = 288;
    std::vector<int> wide(1024);  // 1024 BPSK points a symbol
    for (int k = 0; k < 1024; ++k) wide[static_cast<std::size_t>(k)] = k;
    struct Case {
        const char* why;
        double rate;
        int ndbps, ncbps, nbpscs;
        const std::vector<int>* sources;
    };
    const Case cases[] = {
        {"sources repeat a place", 0.75, 216, 288, 6, &repeated},
        {"sources out of range", 0.75, 216, 288, 6, &outOfRange},
        {"sources not one per coded bit", 0.75, 216, 288, 6, &shortList},
        {"symbol not whole puncturing periods", 5.0 / 6.0, 243, 288, 6, &identity},
        {"kept bits not the coded bits", 0.75, 210, 288, 6, &identity},
        {"more than eight bits per point", 0.75, 216, 288, 12, &identity},
        {"points not whole", 0.75, 216, 288, 5, &identity},
        {"rows past the size limit", 0.5, 512, 1024, 1, &wide},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(wi::prepareBccSymbolPoints(tables, c.rate, c.ndbps, c.ncbps, c.nbpscs, *c.sources)) << c.why;
    }
    // A declined geometry leaves the rows of the last one standing.
    ASSERT_TRUE(wi::prepareBccSymbolPoints(tables, 0.75, 216, 288, 6, identity));
    EXPECT_FALSE(wi::prepareBccSymbolPoints(tables, 0.75, 216, 288, 6, repeated));
    EXPECT_EQ(tables.sources, identity);
}

}  // namespace

namespace {

// Every form packs element j (any non-zero value a 1, whatever its sign or
// size) into bit j % 8 of byte j / 8, for lengths around the forms' steps of
// 16, 32 and 64 elements, and leaves the bytes past the last one alone.
TEST(BitElementPacking, EveryFormPacksNonZeroElementsLeastSignificantFirst)
{
    std::mt19937 rng(17);
    const signed char values[] = {0, 0, 0, 1, 1, -1, 2, 127, -128, 64};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(values)) - 1);
    for (const std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 127u, 128u, 200u, 1031u}) {
        std::vector<signed char> elements(n);
        for (auto& e : elements) e = values[pick(rng)];
        std::vector<std::uint8_t> expected((n + 7) / 8 + 4, 0);
        for (std::size_t j = 0; j < n; ++j) {
            if (elements[j] != 0) expected[j / 8] = static_cast<std::uint8_t>(expected[j / 8] | 1u << (j % 8));
        }
        for (std::size_t k = (n + 7) / 8; k < expected.size(); ++k) expected[k] = 0xA5;
        for (const auto& kernel : ZD::wlan::internal::bitElementPackKernels().available()) {
            std::vector<std::uint8_t> packed((n + 7) / 8 + 4, 0xA5);
            std::fill(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>((n + 7) / 8), 0);
            kernel.function(elements, packed.data());
            EXPECT_EQ(packed, expected) << kernel.name << " n=" << n;
        }
    }
}

}  // namespace
