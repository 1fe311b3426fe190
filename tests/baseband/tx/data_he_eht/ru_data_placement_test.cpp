// The channel grid's idle rows: the rows no RU of the plan places are found
// (row N/2 is subcarrier 0) and cleared on every symbol and chain, the rows
// the RUs place left for them; a subcarrier outside the grid is refused.
#include "baseband/tx/data_he_eht/ru_data_placement.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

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

}  // namespace
