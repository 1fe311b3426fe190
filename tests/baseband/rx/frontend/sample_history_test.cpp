#include "baseband/rx/frontend/sample_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "baseband/dsp/frequency_offset.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/fast_copy.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

// Sample i of the stream (1-based) carries i in its real part and -c in the
// imaginary part of column c.
coder::array<creal32_T, 2> indexedBlock(std::int64_t first, int rows, int cols)
{
    coder::array<creal32_T, 2> a;
    a.set_size(rows, cols);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) a[c * rows + r] = {static_cast<float>(first + r), static_cast<float>(-c)};
    }
    return a;
}

class SampleHistoryTest : public ::testing::Test {
protected:
    // 1000 history rows: 80 x 25000 / 2000.
    void SetUp() override { ASSERT_TRUE(holder.init(&engine, CBWEnum::CBW20, 2000.0, 2, 16, -1)); }

    void append(int rows)
    {
        ASSERT_TRUE(appendSignal2HistoryCache(&engine, holder, indexedBlock(holder.numSamplesAppended + 1, rows, 2),
                                              2000.0, false));
    }

    void expectReadsBack(std::int64_t first, std::int64_t last)
    {
        coder::array<creal32_T, 2> out;
        accessHistoryBuffer(holder, first, last, out);
        ASSERT_EQ(out.size(0), last - first + 1);
        for (std::int64_t i = first; i <= last; ++i) {
            const bool held = i >= 1 && i <= holder.numSamplesAppended && i > holder.numSamplesAppended - 1000;
            for (int c = 0; c < 2; ++c) {
                const cf v = at(out, static_cast<int>(i - first), c);
                ASSERT_EQ(v, held ? cf(static_cast<float>(i), static_cast<float>(-c)) : cf(0, 0))
                    << "index " << i << " column " << c;
            }
        }
    }

    ZuvevuriruZedudored engine;
    RxStateHolder holder;
};

TEST_F(SampleHistoryTest, AppendWritesFromTheWritePositionAndWraps)
{
    append(100);
    EXPECT_EQ(holder.writePosition, 101);
    EXPECT_EQ(historyRow(holder, 1), 1);
    EXPECT_EQ(holder.historyBuffer[0].re, 1.0F);
    append(890);  // write position 991
    append(10);
    EXPECT_EQ(holder.writePosition, 1);
    EXPECT_EQ(holder.historyBuffer[999].re, 1000.0F);
    append(994);  // write position 995
    append(10);   // rows 995..1000 then 1..4
    EXPECT_EQ(holder.writePosition, 5);
    EXPECT_EQ(holder.historyBuffer[3].re, 2004.0F);
    expectReadsBack(1995, 2004);  // a read that wraps
    append(995);
    EXPECT_EQ(holder.writePosition, 1000);  // a mod result of 0 is the last row
    expectReadsBack(2000, 2999);
}

// The history grows with the stream, to twice the rows needed and at most
// its length, and keeps every held sample where it was.
TEST_F(SampleHistoryTest, HistoryIsAllocatedAsTheStreamFillsIt)
{
    EXPECT_EQ(holder.historyBuffer.size(0), 0);
    append(100);
    EXPECT_EQ(holder.historyBuffer.size(0), 200);
    append(100);
    EXPECT_EQ(holder.historyBuffer.size(0), 200);
    append(100);
    EXPECT_EQ(holder.historyBuffer.size(0), 600);
    expectReadsBack(1, 300);
    append(900);  // past the length: the whole history, wrapping
    EXPECT_EQ(holder.historyBuffer.size(0), 1000);
    expectReadsBack(201, 1200);
}

TEST_F(SampleHistoryTest, ReadsOutsideTheHeldIndicesGiveZeros)
{
    expectReadsBack(-5, 3);  // nothing appended yet
    append(300);
    expectReadsBack(-20, 310);  // before the first and after the newest sample
    append(1500);
    expectReadsBack(700, 1810);  // older than the newest 1000
}

TEST_F(SampleHistoryTest, ABlockLongerThanTheHistoryKeepsItsNewestRows)
{
    append(17);
    append(2537);
    EXPECT_EQ(holder.numSamplesAppended, 2554);
    EXPECT_EQ(holder.writePosition, (1 + 2554 - 1) % 1000 + 1);
    expectReadsBack(1500, 2554);
    // Writing stayed inside the history: its row count did not change.
    EXPECT_EQ(holder.historyBuffer.size(0), 1000);
}

TEST_F(SampleHistoryTest, RandomBlocksAcrossTheWrapReadBackEveryIndex)
{
    std::mt19937 rng(11);
    for (int n : randomCuts(40000, 5000, rng)) {
        const std::int64_t before = holder.numSamplesAppended;
        append(n);
        // Every index of this block, and what is left of the older ones.
        expectReadsBack(std::max<std::int64_t>(before + 1, holder.numSamplesAppended - 999), holder.numSamplesAppended);
        expectReadsBack(holder.numSamplesAppended - 999, holder.numSamplesAppended);
    }
}

TEST_F(SampleHistoryTest, ColumnCountsThatDoNotMatchAreRefused)
{
    EXPECT_FALSE(appendSignal2HistoryCache(&engine, holder, indexedBlock(1, 10, 3), 1.0, false));
    EXPECT_FALSE(appendSignal2HistoryCache(&engine, holder, indexedBlock(1, 10, 3), 1.0, true));  // odd pairs
    EXPECT_FALSE(appendSignal2HistoryCache(&engine, holder, indexedBlock(1, 10, 2), 1.0, true));  // one pair, two antennas
    EXPECT_EQ(holder.numSamplesAppended, 0);
}

TEST_F(SampleHistoryTest, WindowProtocolConsumesTheDemand)
{
    EXPECT_TRUE(isDemandInputLengthReset(holder));
    holder.demandStart = 41;
    holder.demandEnd = 60;
    append(50);
    EXPECT_FALSE(isSymbolBufferFilled(holder));
    append(10);
    EXPECT_TRUE(isSymbolBufferFilled(holder));
    coder::array<creal32_T, 2> window;
    getFilledSymbolBuffer(holder, window);
    EXPECT_EQ(window.size(0), 20);
    EXPECT_EQ(at(window, 0), cf(41, 0));
    EXPECT_EQ(holder.consumedIndex, 60);
    EXPECT_EQ(holder.demandEnd, -1);
    EXPECT_EQ(holder.demandStart, 41);
    EXPECT_FALSE(checkHasInputSignalsRemain(holder));
    append(1);
    EXPECT_TRUE(checkHasInputSignalsRemain(holder));
}

// The viewed window holds the copied window's samples, seen in the history
// itself exactly when they are one run of its rows of a single antenna:
// windows inside a run, across the wrap, before the first sample, beyond the
// newest and older than the history holds, for one antenna and for two.
TEST(SampleHistoryView, ViewedWindowIsTheCopiedWindow)
{
    for (const int antennas : {1, 2}) {
        ZuvevuriruZedudored engine;
        RxStateHolder holder;
        ASSERT_TRUE(holder.init(&engine, CBWEnum::CBW20, 2000.0, antennas, 16, -1));
        coder::array<creal32_T, 2> kept, view;
        const auto expectView = [&](std::int64_t first, std::int64_t last, bool inPlace) {
            coder::array<creal32_T, 2> copied;
            accessHistoryBuffer(holder, first, last, copied);
            viewHistoryBuffer(holder, first, last, kept, view);
            EXPECT_FALSE(view.is_owner());
            ASSERT_EQ(view.size(0), copied.size(0)) << first << ".." << last;
            ASSERT_EQ(view.size(1), copied.size(1));
            for (int i = 0; i < copied.numel(); ++i) {
                ASSERT_EQ(cf(view[i].re, view[i].im), cf(copied[i].re, copied[i].im)) << first << ".." << last;
            }
            const creal32_T* history = holder.historyBuffer.data();
            const bool seenInHistory = view.data() >= history && view.data() < history + holder.historyBuffer.numel();
            EXPECT_EQ(seenInHistory, inPlace && antennas == 1) << first << ".." << last << ", " << antennas;
        };
        const auto append = [&](int rows) {
            ASSERT_TRUE(appendSignal2HistoryCache(&engine, holder,
                                                  indexedBlock(holder.numSamplesAppended + 1, rows, antennas), 2000.0,
                                                  false));
        };
        append(700);
        expectView(101, 600, true);
        expectView(700, 700, true);
        expectView(-3, 40, false);    // before the first sample
        expectView(650, 720, false);  // beyond the newest
        append(600);                  // the history of 1000 rows wraps at sample 1001
        expectView(1001, 1300, true);
        expectView(950, 1100, false);  // across the wrap
        expectView(200, 400, false);   // older than the history holds
        expectView(301, 1000, true);
        expectView(500, 499, false);   // no samples
    }
}

// The power trigger's level read in place gives the level of the copied window
// bit for bit: windows across the wrap, before the first and beyond the newest
// sample, lengths with and without a tail of the running sums, and samples
// that are noisy, huge, infinite or NaN.
TEST_F(SampleHistoryTest, WindowLevelInPlaceIsTheCopiedWindowsLevel)
{
    std::mt19937 rng(5);
    std::normal_distribution<float> noise(0.0F, 3.0F);
    const auto appendNoise = [&](int rows, int kind) {
        coder::array<creal32_T, 2> block;
        block.set_size(rows, 2);
        for (int i = 0; i < block.numel(); ++i) block[i] = {noise(rng) * 1e3F, noise(rng)};
        if (kind == 1) block[rows / 2] = {INFINITY, 1.0F};
        if (kind == 2) block[rows + rows / 3] = {1.0F, NAN};
        if (kind == 3) block[1] = {3.0e38F, -3.0e38F};
        ASSERT_TRUE(appendSignal2HistoryCache(&engine, holder, block, 2000.0, false));
    };
    const auto expectSameLevel = [&](std::int64_t first, std::int64_t last) {
        holder.demandStart = first;
        holder.demandEnd = last;
        coder::array<creal32_T, 2> window;
        accessHistoryBuffer(holder, first, last, window);
        const double copied =
            RxAcceleratorsShimming::fastPowerComputation(window.data(), static_cast<std::uint64_t>(window.numel()));
        const double inPlace = demandedWindowLevel(holder);
        EXPECT_TRUE(std::memcmp(&copied, &inPlace, sizeof copied) == 0 || (std::isnan(copied) && std::isnan(inPlace)))
            << "window " << first << ".." << last << ": " << copied << " against " << inPlace;
        EXPECT_EQ(holder.consumedIndex, last);
        EXPECT_EQ(holder.demandEnd, -1);
    };
    expectSameLevel(-7, 20);  // nothing appended yet
    appendNoise(300, 0);
    expectSameLevel(-20, 310);
    expectSameLevel(17, 17);
    std::uniform_int_distribution<int> length(1, 700);
    for (int trial = 0; trial < 60; ++trial) {
        appendNoise(1 + length(rng) / 2, trial % 4);
        const std::int64_t newest = holder.numSamplesAppended;
        const std::int64_t last = newest - length(rng) / 4 + 3;  // at times beyond the newest
        expectSameLevel(last - length(rng) + 1, last);
        expectSameLevel(newest - 1100, newest);  // older than the history holds
    }
}

// The level with the appended block's rows read from the block, as samples or
// as their 16-bit parts, is the level read from the history alone, bit for
// bit: windows reaching back before the block, inside it, beyond the newest
// sample and older than the history holds, after blocks shorter and longer
// than the history (whose oldest rows it no longer holds).
TEST_F(SampleHistoryTest, WindowLevelFromTheAppendedBlockIsTheHistorysLevel)
{
    std::mt19937 rng(6);
    std::uniform_int_distribution<int> part(-32768, 32767);
    std::uniform_int_distribution<int> length(1, 700);
    for (int trial = 0; trial < 40; ++trial) {
        const int rows = trial % 10 == 9 ? 1500 : length(rng);
        coder::array<creal32_T, 2> block;
        block.set_size(rows, 2);
        std::vector<std::int16_t> parts(2 * static_cast<std::size_t>(block.numel()));
        for (int i = 0; i < block.numel(); ++i) {
            parts[2 * i] = static_cast<std::int16_t>(part(rng));
            parts[2 * i + 1] = static_cast<std::int16_t>(part(rng));
            block[i] = {static_cast<float>(parts[2 * i]), static_cast<float>(parts[2 * i + 1])};
        }
        const std::int64_t first = holder.numSamplesAppended + 1;
        ASSERT_TRUE(appendSignal2HistoryCache(&engine, holder, block, 2000.0, false));
        const AppendedRows asSamples{block.data(), nullptr, first, rows};
        const AppendedRows asParts{nullptr, parts.data(), first, rows};
        const std::int64_t newest = holder.numSamplesAppended;
        for (const auto& [from, to] : {std::pair{first - 100, first + rows / 2}, std::pair{first + rows / 3, newest},
                                       std::pair{newest - 320, newest + 5}, std::pair{newest - 1200, newest - 1},
                                       std::pair{first, first}}) {
            double levels[3];
            int k = 0;
            for (const AppendedRows* appended : {static_cast<const AppendedRows*>(nullptr), &asSamples, &asParts}) {
                holder.demandStart = from;
                holder.demandEnd = to;
                levels[k++] = appended == nullptr ? demandedWindowLevel(holder) : demandedWindowLevel(holder, *appended);
            }
            EXPECT_EQ(std::memcmp(&levels[0], &levels[1], sizeof(double)), 0)
                << "window " << from << ".." << to << ": " << levels[0] << " against " << levels[1];
            EXPECT_EQ(std::memcmp(&levels[0], &levels[2], sizeof(double)), 0)
                << "window " << from << ".." << to << ": " << levels[0] << " against " << levels[2];
        }
    }
}

// The power trigger's windows taken from the appended block's parts, with the
// block's run sums and without, have the levels of the same windows read from
// the history, bit for bit: windows starting at every row of a run, quiet and
// loud (where the float lanes sum them); windows reaching before the block,
// past its end or older than the history holds are refused.
TEST_F(SampleHistoryTest, WindowLevelsFromTheAppendedPartsAreTheHistorysLevels)
{
    std::mt19937 rng(7);
    for (const int amplitude : {200, 32767}) {
        std::uniform_int_distribution<int> part(-amplitude, amplitude);
        for (const int rows : {700, 1500}) {
            std::vector<std::int16_t> parts(2 * static_cast<std::size_t>(rows));
            for (auto& v : parts) v = static_cast<std::int16_t>(part(rng));
            coder::array<creal32_T, 2> block;
            block.set_size(rows, 1);
            std::vector<std::uint32_t> runSums(parts.size() / AbsoluteLevelSum::kRunParts);
            RxAccelerators::storeInt16SignalAsFloat(parts.data(), reinterpret_cast<float*>(block.data()), parts.size(),
                                                    runSums.data());
            RxStateHolder single;
            ASSERT_TRUE(single.init(&engine, CBWEnum::CBW20, 2000.0, 1, 16, -1));
            ASSERT_TRUE(appendSignal2HistoryCache(&engine, single, block, 2000.0, false));
            const std::int64_t first = single.numSamplesAppended - rows + 1;
            const std::int64_t held = oldestHeldIndex(single);
            constexpr std::int64_t kRows = 321;
            for (const AppendedRows& appended : {AppendedRows{nullptr, parts.data(), first, rows, runSums.data()},
                                                 AppendedRows{nullptr, parts.data(), first, rows}}) {
                for (std::int64_t at = std::max(first, held); at < std::max(first, held) + 20; ++at) {
                    const std::int64_t firsts[2] = {at, at + 240};
                    double levels[2];
                    ASSERT_TRUE(appendedWindowLevels(single, appended, firsts, 2, kRows, levels));
                    for (int w = 0; w < 2; ++w) {
                        single.demandStart = firsts[w];
                        single.demandEnd = firsts[w] + kRows - 1;
                        const double fromHistory = demandedWindowLevel(single);
                        EXPECT_EQ(std::memcmp(&fromHistory, &levels[w], sizeof fromHistory), 0)
                            << "window from " << firsts[w] << ": " << levels[w] << " against " << fromHistory;
                    }
                }
                double level;
                for (const std::int64_t refused : {held - 1, first - 1, first + rows - kRows + 1}) {
                    if (refused >= std::max(first, held) && refused + kRows <= first + rows) continue;
                    EXPECT_FALSE(appendedWindowLevels(single, appended, &refused, 1, kRows, &level)) << refused;
                }
            }
        }
    }
}

// The frequency-shifted window read in place from the history is the shift of
// the copied window bit for bit (a negative zero included): windows across the
// wrap, after a head of rows the caller fills, and windows that go through the
// copy (before the first sample, beyond the newest, or resampled). With the
// rows read named, those rows keep their values and the others are zero.
TEST_F(SampleHistoryTest, ShiftedWindowInPlaceIsTheShiftedCopy)
{
    std::mt19937 rng(9);
    std::normal_distribution<float> noise(0.0F, 3.0F);
    const auto appendNoise = [&](int rows) {
        coder::array<creal32_T, 2> block;
        block.set_size(rows, 2);
        for (int i = 0; i < block.numel(); ++i) block[i] = {noise(rng) * 1e3F, noise(rng)};
        block[0] = {0.0F, 0.0F};
        ASSERT_TRUE(appendSignal2HistoryCache(&engine, holder, block, 2000.0, false));
    };
    const auto expectSameShift = [&](std::int64_t first, std::int64_t last, int head, double ratio,
                                     WindowRows read = {}) {
        const float df = 1234.5F;
        holder.demandStart = first;
        holder.demandEnd = last;
        coder::array<creal32_T, 2> copied;
        getResampledFilledSymbolBuffer(&engine, holder, ratio, false, false, copied);
        coder::array<creal32_T, 2> expected;
        expected.set_size(head + copied.size(0), copied.size(1));
        ZD::frequencyOffset(copied.data(), copied.size(0), copied.size(0), copied.size(1), 20e6, df,
                            expected.data() + head, expected.size(0));
        holder.demandStart = first;
        holder.demandEnd = last;
        coder::array<creal32_T, 2> window, shifted;
        getShiftedFilledSymbolBuffer(&engine, holder, ratio, false, false, 20e6, df, head, window, shifted, read);
        for (int c = 0; c < expected.size(1); ++c) {
            for (int r = head; r < expected.size(0); ++r) {
                if (r - head < read.first || r - head >= read.end) expected[c * expected.size(0) + r] = {0.0F, 0.0F};
            }
        }
        ASSERT_EQ(shifted.size(0), expected.size(0));
        ASSERT_EQ(shifted.size(1), expected.size(1));
        for (int c = 0; c < shifted.size(1); ++c) {
            for (int r = head; r < shifted.size(0); ++r) {
                const creal32_T a = shifted[c * shifted.size(0) + r], b = expected[c * expected.size(0) + r];
                ASSERT_TRUE(std::memcmp(&a, &b, sizeof a) == 0)
                    << "window " << first << ".." << last << " head " << head << " ratio " << ratio << " row " << r
                    << " column " << c;
            }
        }
        EXPECT_EQ(holder.consumedIndex, last);
        EXPECT_EQ(holder.demandEnd, -1);
    };
    appendNoise(700);
    expectSameShift(-20, 310, 0, 1.0);
    expectSameShift(1, 700, 80, 1.0);
    std::uniform_int_distribution<int> length(1, 700);
    for (int trial = 0; trial < 40; ++trial) {
        appendNoise(1 + length(rng) / 2);
        const std::int64_t newest = holder.numSamplesAppended;
        const std::int64_t last = newest - length(rng) / 4 + (trial % 3 == 0 ? 3 : 0);
        expectSameShift(last - length(rng) + 1, last, trial % 2 == 0 ? 0 : 160, 1.0);
        expectSameShift(newest - 1100, newest, 0, 1.0);  // older than the history holds
    }
    expectSameShift(holder.numSamplesAppended - 400, holder.numSamplesAppended, 16, 0.5);

    // Rows read: inside, from before the first row, past the last, none, and
    // across the history's wrap (the history holds 1000 rows here).
    const std::int64_t newest = holder.numSamplesAppended;
    const std::int64_t wrap = newest - (holder.writePosition - 1);  // stream index in the history's last row
    const WindowRows reads[] = {{40, 300}, {-5, 17}, {250, 1'000'000}, {120, 120}, {300, 40}, {0, 0}};
    for (const WindowRows& read : reads) {
        expectSameShift(newest - 600, newest, 0, 1.0, read);
        expectSameShift(newest - 390, newest - 10, 48, 0.5, read);
    }
    expectSameShift(wrap - 100, wrap + 100, 0, 1.0, {95, 106});
    expectSameShift(wrap - 100, wrap + 100, 32, 1.0, {101, 180});
}

TEST_F(SampleHistoryTest, HardwarePacketStart)
{
    double time = -1;
    holder.packetStart = 500;
    EXPECT_EQ(computeHWPacketStart(holder, 20e6, time), 0);
    EXPECT_EQ(time, 0);
    holder.isPacketDetected = true;
    EXPECT_EQ(computeHWPacketStart(holder, 20e6, time), 500);
    EXPECT_DOUBLE_EQ(time, 500 / 20e6);
    holder.blockStartHWIndex = 10'000;
    holder.blockStartIndex = 401;
    holder.blockStartTime = 2.0;
    EXPECT_EQ(computeHWPacketStart(holder, 20e6, time), 10'099);
    EXPECT_DOUBLE_EQ(time, 2.0 + 99 / 20e6);
}

TEST(SampleHistoryLevels, SignalStrengthPerAntenna)
{
    auto samples = toArray({std::vector<cf>(4, {3, -4}), std::vector<cf>(4, {0, 0})});
    coder::array<float, 2> levels;
    computeRSSviaLLTF(samples, false, levels);
    ASSERT_EQ(levels.size(1), 2);
    EXPECT_NEAR(levels[0], 20 * std::log10(3.5), 1e-5);
    EXPECT_EQ(levels[1], -INFINITY);
    computeRSSviaLLTF(samples, true, levels);
    EXPECT_NEAR(levels[0], 20 * std::log10(3.5) - 90.309, 1e-3);
}

TEST(SampleHistoryResampling, WindowsComeToTheNominalRate)
{
    ZuvevuriruZedudored engine;
    auto x = indexedBlock(1, 40, 1);
    auto kept = x;
    resampleSignals(&engine, kept, 1.0, false);
    EXPECT_EQ(kept.size(0), 40);
    auto every = x;
    resampleSignals(&engine, every, 0.25, true);  // every 4th row, unfiltered
    ASSERT_EQ(every.size(0), 10);
    EXPECT_EQ(at(every, 1), cf(5, 0));
    auto filtered = x;
    resampleSignals(&engine, filtered, 0.5, false);
    EXPECT_EQ(filtered.size(0), 20);
}

TEST(FastCopyTest, RowRangesAndTheirForms)
{
    const auto x = indexedBlock(1, 6, 2);
    coder::array<creal32_T, 2> out;
    b_fastCopy(x, 6U, out);
    EXPECT_EQ(out.size(0), 6);
    fastCopy(x, std::int64_t{6}, out);
    ASSERT_EQ(out.size(0), 1);
    EXPECT_EQ(at(out, 0, 1), cf(6, -1));
    fastCopy(x, 2U, 4.4, out);  // round(2.4) + 1 rows
    EXPECT_EQ(out.size(0), 3);
    fastCopy(x, 2.0, 4.9, out);  // trunc(3.9) rows
    EXPECT_EQ(out.size(0), 3);
    EXPECT_EQ(at(out, 2), cf(4, 0));
    fastCopy(x, std::int64_t{5}, std::int64_t{8}, out);  // past the end: zeros
    EXPECT_EQ(at(out, 1, 1), cf(6, -1));
    EXPECT_EQ(at(out, 3, 1), cf(0, 0));
    coder::array<float, 1> f;
    f.set_size(5);
    for (int i = 0; i < 5; ++i) f[i] = static_cast<float>(i);
    coder::array<float, 2> tail;
    fastCopy(f, 4.0, tail);
    ASSERT_EQ(tail.size(0), 2);
    EXPECT_EQ(tail[1], 4.0F);
}

}  // namespace
