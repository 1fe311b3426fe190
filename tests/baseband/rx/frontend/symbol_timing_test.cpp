#include "baseband/rx/frontend/symbol_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

std::vector<std::int64_t> timing(ZuvevuriruZedudored& engine, const coder::array<creal32_T, 2>& window,
                                 const char* cbw, double ratio)
{
    coder::array<std::int64_t, 2> offsets;
    fastSymbolTimingEstimate(&engine, window, text(cbw), ratio, offsets);
    return {offsets.begin(), offsets.end()};
}

// `lead` samples of the field before (the end of the L-STF), the L-LTF, then
// the rest of a window of `length` samples.
coder::array<creal32_T, 2> lltfAt(const std::vector<cf>& stf, const std::vector<cf>& ltf, int lead, int length)
{
    std::vector<cf> x(stf.end() - lead, stf.end());
    x.insert(x.end(), ltf.begin(), ltf.end());
    x.resize(static_cast<std::size_t>(length), cf(0, 0));
    return toArray(x);
}

TEST(SymbolTimingTest, LltfOffsetAndShiftsOfItAreFound)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* cbw;
        std::vector<cf> stf, ltf;
        int margin;  // round(S / 25): the road's window is G + 2 m + 1 samples
    };
    std::vector<Case> cases;
    // 20 MHz from the standard's sequences: G = 160, 8 positions.
    cases.push_back({"CBW20", lstf(), lltf(), 3});
    // 320 MHz from the transmit road's EHT fields: G = 2560.
    Case wide{"CBW320", {}, {}, 51};
    txEhtLegacyFields320(engine, wide.stf, wide.ltf);
    cases.push_back(wide);
    for (const Case& c : cases) {
        const int length = static_cast<int>(c.ltf.size()) + 2 * c.margin + 1;
        for (int shift = -3; shift <= 3; ++shift) {
            const auto window = lltfAt(c.stf, c.ltf, 3 + shift, length);
            const auto offsets = timing(engine, window, c.cbw, 1.0);
            ASSERT_EQ(offsets.size(), 1U) << c.cbw << " shift " << shift;
            EXPECT_EQ(offsets[0], 3 + shift) << c.cbw << " shift " << shift;
        }
    }
}

TEST(SymbolTimingTest, TransmitRoadFieldsAreTimedAtEveryBandwidth)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* cbw;
        int margin;  // round(S / 25)
    };
    for (const Case& c : {Case{"CBW20", 3}, Case{"CBW40", 6}, Case{"CBW80", 13}, Case{"CBW160", 26}}) {
        std::vector<cf> stf, ltf;
        txLegacyFields(engine, c.cbw, stf, ltf);
        for (int shift : {-2, 0, 1}) {
            const auto window = lltfAt(stf, ltf, c.margin + shift, static_cast<int>(ltf.size()) + 2 * c.margin + 1);
            const auto offsets = timing(engine, window, c.cbw, 1.0);
            ASSERT_FALSE(offsets.empty()) << c.cbw;
            EXPECT_EQ(offsets[0], c.margin + shift) << c.cbw;
        }
    }
}

// A receiver builds the reference of its own bandwidth and ratio only.
TEST(SymbolTimingTest, OnlyTheReferenceAskedForIsBuilt)
{
    ZuvevuriruZedudored engine;
    coder::array<creal32_T, 2> zeros;
    zeros.set_size(4000, 1);
    for (creal32_T& v : zeros) v = {0.0F, 0.0F};
    EXPECT_FALSE(timing(engine, zeros, "CBW80", 1.0).empty());
    const FineTimingReferences& references = rxStreamState(&engine).timingReferences;
    for (int r = 0; r < FineTimingReferences::kNumRatios; ++r) {
        for (int b = 0; b < FineTimingReferences::kNumBandwidths; ++b) {
            EXPECT_EQ(references.slotBuilt[r][b], r == 0 && b == 2) << r << " " << b;
            EXPECT_EQ(references.slots[r][b].size(0) > 0, r == 0 && b == 2) << r << " " << b;
        }
    }
}

TEST(SymbolTimingTest, EveryRatioOfAnEHTBandwidthIsTimed)
{
    ZuvevuriruZedudored engine;
    coder::array<creal32_T, 2> zeros;
    zeros.set_size(7000, 1);  // longer than every reference
    for (creal32_T& v : zeros) v = {0.0F, 0.0F};
    struct Case {
        const char* cbw;
        double ratio;
        bool timed;
        int onTheSpotLength;  // of the reference built on the spot; 0: a stored one
    };
    const Case cases[] = {
        {"CBW20", 0.66, true, 0},     {"CBW20", 0.655, true, 0},    {"CBW20", 0.669, true, 0},
        {"CBW20", 0.8, true, 0},      {"CBW20", 0.1, true, 0},      {"CBW40", 0.25, true, 0},
        {"CBW80", 0.2, true, 0},      {"CBW320", 1.0, true, 0},     {"CBW320", 0.8, true, 0},
        // Outside the stored ratios (the 0.66 test is strict) or above 400 MHz
        // of input: built on the spot, 2.5 symbols at the input rate.
        {"CBW20", 0.65, true, 246},   {"CBW20", 0.67, true, 239},   {"CBW20", 20.0 / 26.0, true, 208},
        {"CBW20", 0.3, true, 533},    {"CBW80", 0.1, true, 6400},   {"CBW320", 0.66, true, 3879},
        {"CBW80", 1.25, true, 512},   {"CBW10", 1.0, false, 0},
    };
    const FineTimingReferences& references = rxStreamState(&engine).timingReferences;
    for (const Case& c : cases) {
        EXPECT_EQ(!timing(engine, zeros, c.cbw, c.ratio).empty(), c.timed) << c.cbw << " at " << c.ratio;
        if (c.onTheSpotLength > 0) {
            EXPECT_EQ(references.onTheSpot.size(0), c.onTheSpotLength) << c.cbw << " at " << c.ratio;
            EXPECT_EQ(references.onTheSpotRatio, c.ratio);
        }
    }
    EXPECT_TRUE(references.built);
    fastSymbolTimingEstimate_init(&engine);
    EXPECT_FALSE(references.built);
}

TEST(SymbolTimingTest, WindowLengthsAndEqualPeaks)
{
    ZuvevuriruZedudored engine;
    const std::vector<cf> ltf = lltf();
    EXPECT_TRUE(timing(engine, toArray(std::vector<cf>(ltf.begin(), ltf.end() - 1)), "CBW20", 1.0).empty());
    EXPECT_EQ(timing(engine, toArray(ltf), "CBW20", 1.0), std::vector<std::int64_t>{0});
    // All energies equal (zeros): the first position and the next P = 4 ones.
    coder::array<creal32_T, 2> zeros;
    zeros.set_size(167, 2);
    for (creal32_T& v : zeros) v = {0.0F, 0.0F};
    EXPECT_EQ(timing(engine, zeros, "CBW20", 1.0), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
}

// The offsets from the energy at every position summed directly, sample by
// sample in the order the estimate sums them.
std::vector<std::int64_t> directTiming(const coder::array<creal32_T, 1>& ref, const coder::array<creal32_T, 2>& w,
                                       double mhz, double ratio)
{
    const int rows = w.size(0), cols = w.size(1), length = ref.size(0);
    const int positions = rows - length + 1;
    std::vector<float> e(static_cast<std::size_t>(positions), 0.0F);
    for (int i = 0; i < positions; ++i) {
        for (int a = 0; a < cols; ++a) {
            float re = 0.0F, im = 0.0F;
            for (int g = 0; g < length; ++g) {
                const creal32_T r = ref[g], x = w[a * rows + i + g];
                re += r.re * x.re + r.im * x.im;
                im += r.re * x.im - r.im * x.re;
            }
            e[i] += re * re + im * im;
        }
    }
    int first = -1;
    for (int i = 0; i < positions; ++i) {
        if (!std::isnan(e[i]) && (first < 0 || e[i] > e[first])) first = i;
    }
    std::vector<std::int64_t> out;
    if (first < 0) return out;
    const int last = std::min(first + static_cast<int>(std::round(mhz * 1e6 / ratio * 2e-7)), positions - 1);
    for (int i = first; i <= last; ++i) {
        if (e[i] >= e[first]) out.push_back(i);
    }
    return out;
}

TEST(SymbolTimingTest, OffsetsAreThoseOfTheDirectEnergySums)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(11);
    struct Case {
        const char* cbw;
        double mhz, ratio;
        int columns, positions;
        int notANumberAt;  // a sample made NaN, or -1
    };
    // Position counts below, at and past multiples of the lanes; references
    // shorter and longer than one stretch of the window; a NaN sample that
    // spoils the positions reading it.
    const Case cases[] = {
        {"CBW20", 20, 1.0, 1, 1, -1},    {"CBW20", 20, 1.0, 2, 15, -1},  {"CBW20", 20, 1.0, 1, 16, -1},
        {"CBW20", 20, 1.0, 3, 17, -1},   {"CBW80", 80, 1.0, 1, 27, -1},  {"CBW80", 80, 1.0, 2, 33, 660},
        {"CBW160", 160, 1.0, 1, 53, 3},  {"CBW20", 20, 0.5, 2, 40, -1},  {"CBW320", 320, 1.0, 1, 103, -1},
        {"CBW20", 20, 1.0, 1, 5000, -1},
    };
    for (const Case& c : cases) {
        timing(engine, toArray(std::vector<cf>(4000, cf(0, 0))), c.cbw, c.ratio);
        const coder::array<creal32_T, 1>* ref =
            fineTimingReference(rxStreamState(&engine).timingReferences, c.mhz, c.ratio);
        ASSERT_NE(ref, nullptr) << c.cbw;
        const int rows = ref->size(0) + c.positions - 1;
        std::vector<std::vector<cf>> columns;
        for (int a = 0; a < c.columns; ++a) columns.push_back(noise(static_cast<std::size_t>(rows), 1.0, rng));
        // The reference itself in the first column lifts one position over the noise.
        const int at = c.positions / 3;
        for (int g = 0; g < ref->size(0); ++g) columns[0][at + g] += cf((*ref)[g].re, (*ref)[g].im);
        ASSERT_LT(c.notANumberAt, rows) << c.cbw << " " << c.positions << " positions";
        if (c.notANumberAt >= 0) columns[0][c.notANumberAt] = cf(NAN, 0.0F);
        const auto window = toArray(columns);
        const auto expected = directTiming(*ref, window, c.mhz, c.ratio);
        EXPECT_EQ(timing(engine, window, c.cbw, c.ratio), expected) << c.cbw << " " << c.positions << " positions";
        EXPECT_FALSE(expected.empty());
    }
}

}  // namespace

namespace {

// The strongest peak, and the later one a caller may start on: a further
// antenna's L-LTF shifted 4 samples ahead (0.2 us at 20 MHz) at 1.05 times
// the field's amplitude, and a second path 4 samples late at 0.9 (both
// halves of the energy and more), against a lone field and a weak path.
TEST(SymbolTimingTest, APeakUpToTwoHundredNanosecondsAfterTheStrongestIsOffered)
{
    ZuvevuriruZedudored engine;
    const std::vector<cf> stf = lstf();
    const std::vector<cf> ltf = lltf();
    constexpr int kLead = 8;
    const int length = static_cast<int>(ltf.size()) + 2 * 3 + 8 + 1;
    struct Case {
        int later;      // samples after the field a second copy lies at (negative: ahead)
        double gain;    // its amplitude
        int strongest;  // the offset of the strongest peak
        int laterPeak;  // and of the later one, -1 for none
    };
    for (const Case& c : {Case{-4, 1.05, kLead - 4, kLead}, Case{4, 0.9, kLead, kLead + 4}, Case{4, 0.5, kLead, -1},
                          Case{0, 0.0, kLead, -1}}) {
        const auto field = lltfAt(stf, ltf, kLead + 8, length + 8);
        coder::array<creal32_T, 2> window;
        window.set_size(length, 1);
        for (int i = 0; i < length; ++i) {
            const creal32_T a = field[i + 8];
            const creal32_T b = field[i + 8 - c.later];
            window[i] = {a.re + static_cast<float>(c.gain) * b.re, a.im + static_cast<float>(c.gain) * b.im};
        }
        coder::array<std::int64_t, 2> offsets;
        std::int64_t laterPeak = -2;
        fastSymbolTimingEstimate(&engine, window, text("CBW20"), 1.0, offsets, laterPeak);
        ASSERT_GT(offsets.numel(), 0) << c.later;
        EXPECT_EQ(offsets[0], c.strongest) << c.later << " " << c.gain;
        EXPECT_EQ(laterPeak, c.laterPeak) << c.later << " " << c.gain;
    }
}

}  // namespace
