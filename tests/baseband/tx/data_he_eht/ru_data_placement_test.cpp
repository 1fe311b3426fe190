// The channel grid's idle rows: the rows no RU of the plan places are found
// (row N/2 is subcarrier 0) and cleared on every symbol and chain, the rows
// the RUs place left for them; a subcarrier outside the grid is refused.
#include "baseband/tx/data_he_eht/ru_data_placement.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "baseband/tx/data/data_field_common.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

namespace wi = ZD::wlan::internal;

wi::HeTrainingPlan planOf(int nfft, const std::vector<std::vector<double>>& rus)
{
    wi::HeTrainingPlan plan;
    plan.fftLength = nfft;
    plan.chains = 2;
    for (const auto& tones : rus) {
        wi::HeTrainingRU ru;
        ru.subcarriers.set_size(static_cast<int>(tones.size()));
        for (std::size_t j = 0; j < tones.size(); ++j) ru.subcarriers[static_cast<int>(j)] = tones[j];
        plan.rus.push_back(ru);
    }
    return plan;
}

TEST(ChannelGridIdleRows, RowsOutsideEveryRUAreFoundAndClearedOnly)
{
    // Two RUs of an 8-point grid: subcarriers -3, -2 and 1, 3 are rows 1, 2, 5, 7.
    const wi::HeTrainingPlan plan = planOf(8, {{-3, -2}, {1, 3}});
    ZD::coder::array<int, 1> idle;
    wi::idleGridRows(plan, idle);
    EXPECT_EQ(std::vector<int>(idle.begin(), idle.end()), (std::vector<int>{0, 3, 4, 6}));

    wi::HeEhtDataScratch w;
    w.fftGrid.set_size(8, 3, 2);
    for (creal_T& v : w.fftGrid) v = creal_T{7.0, -7.0};
    wi::startChannelGridOutside(8, 3, 2, idle, w);
    for (int a = 0; a < 2; ++a) {
        for (int n = 0; n < 3; ++n) {
            for (int r = 0; r < 8; ++r) {
                const bool cleared = r == 0 || r == 3 || r == 4 || r == 6;
                EXPECT_EQ(w.fftGrid.at(r, n, a).re, cleared ? 0.0 : 7.0) << r << " " << n << " " << a;
            }
        }
    }
    // An RU over the whole grid leaves no idle row.
    wi::idleGridRows(planOf(4, {{-2, -1, 0, 1}}), idle);
    EXPECT_EQ(idle.numel(), 0);
    for (double outside : {4.0, -5.0}) {
        EXPECT_THROW(wi::idleGridRows(planOf(8, {{-1, outside}}), idle), std::invalid_argument) << outside;
    }
}

// A lone RU of unit scale on Direct mapping is filled straight into the
// channel grid: every row as filling the RU grid and then placing it gives
// it, to the bit, and the first stream (no cyclic shift) carries its points
// and pilots on the rows of its subcarriers, zeros elsewhere.
TEST(RuStreamPlacement, LoneUnitRuFilledIntoTheChannelGridAsPlacedThroughTheRuGrid)
{
    const std::vector<double> subcarriers = {-6, -5, -3, -2, 1, 2, 4, 6};
    const std::vector<int> pilotRows = {2, 5};
    const std::vector<int> dataRows = {0, 1, 3, 4, 6, 7};
    const int nfft = 16, nsym = 3, streams = 2;
    wi::HeTrainingPlan plan = planOf(nfft, {subcarriers});
    plan.bandwidthMHz = 20.0;
    plan.chains = streams;
    const ZD::coder::array<char, 2> direct = zdtest::text("Direct");
    wi::HeTrainingRU& ru = plan.rus[0];
    ru.streams = streams;
    ru.mappingType = &direct;

    wi::HeEhtDataScratch w;
    w.dataRows.set_size(6);
    for (int d = 0; d < 6; ++d) w.dataRows[d] = dataRows[static_cast<std::size_t>(d)];
    w.pilotRows.set_size(2);
    for (int p = 0; p < 2; ++p) w.pilotRows[p] = pilotRows[static_cast<std::size_t>(p)];
    w.ruPoints.set_size(6, nsym, streams);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> value(-1.5, 1.5);
    for (creal_T& v : w.ruPoints) v = creal_T{value(rng), value(rng)};
    w.ruPilots.set_size(2, nsym, streams);
    for (double& v : w.ruPilots) v = rng() % 2 ? 1.0 : -1.0;
    wi::HeEhtDataScratch placed = w;

    ZD::coder::array<int, 1> idle;
    wi::idleGridRows(plan, idle);
    wi::startChannelGridOutside(nfft, nsym, streams, idle, w);
    wi::placeRuStreams(plan, ru, 1.0, w);

    // Through the RU grid.
    wi::startChannelGridOutside(nfft, nsym, streams, idle, placed);
    placed.unitRotation.set_size(8);
    for (creal_T& v : placed.unitRotation) v = creal_T{1.0, 0.0};
    const creal_T* shifts = wi::heTrainingRUShiftFactors(plan, ru, streams, placed.placement);
    wi::fillDataGrid(placed.ruPoints, placed.ruPilots.data(), placed.dataRows, placed.pilotRows, placed.unitRotation,
                     8, placed.ruGrid, shifts);
    wi::placeShiftedHeTrainingRU(plan, ru, placed.ruGrid, 1.0, placed.placement, placed.fftGrid);

    ASSERT_EQ(w.fftGrid.numel(), nfft * nsym * streams);
    for (int i = 0; i < w.fftGrid.numel(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(w.fftGrid[i].re), std::bit_cast<std::uint64_t>(placed.fftGrid[i].re))
            << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(w.fftGrid[i].im), std::bit_cast<std::uint64_t>(placed.fftGrid[i].im))
            << i;
    }
    for (int n = 0; n < nsym; ++n) {
        std::vector<creal_T> expected(nfft, creal_T{0.0, 0.0});
        const auto rowOf = [&](int ruRow) { return static_cast<std::size_t>(subcarriers[ruRow] + nfft / 2); };
        for (int d = 0; d < 6; ++d) expected[rowOf(dataRows[static_cast<std::size_t>(d)])] = w.ruPoints.at(d, n, 0);
        for (int p = 0; p < 2; ++p) {
            expected[rowOf(pilotRows[static_cast<std::size_t>(p)])] = creal_T{w.ruPilots.at(p, n, 0), 0.0};
        }
        for (int r = 0; r < nfft; ++r) {
            EXPECT_EQ(w.fftGrid.at(r, n, 0).re, expected[static_cast<std::size_t>(r)].re) << r << " " << n;
            EXPECT_EQ(w.fftGrid.at(r, n, 0).im, expected[static_cast<std::size_t>(r)].im) << r << " " << n;
        }
    }
}

}  // namespace
