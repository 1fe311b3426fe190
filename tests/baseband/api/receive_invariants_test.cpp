// The receive invariant over the table of cells (see receive_invariant_trials.h):
// in every cell, eight PPDUs decoded whole: two at the lowest SNR of the
// invariant (10 dB above the standard's sensitivity level), two at 70 dB and
// four at seeded SNRs between them, every other one with a DC offset 20 dB
// down; each at a seeded placement over a DC chunk and a detector step and a
// CFO within +-50 kHz. A failure names the cell, SNR, placement, CFO, DC offset and seed.
// The by-hand tool api_receive_invariants_tool runs the same cells at every
// placement with more PPDUs.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "receive_invariant_trials.h"

namespace rx_invariant {

void PrintTo(const Cell& c, std::ostream* out) { *out << cellName(c); }

}  // namespace rx_invariant

namespace {

using rx_invariant::Cell;

class ReceiveInvariant : public ::testing::TestWithParam<Cell> {};

TEST_P(ReceiveInvariant, MoreSignalNeverLosesAPPDU)
{
    const Cell& c = GetParam();
    const rx_invariant::Sent sent = rx_invariant::transmit(c);
    ASSERT_TRUE(sent.refusal.empty()) << rx_invariant::cellName(c) << ": transmit refused: " << sent.refusal;
    const double low = rx_invariant::lowestSNRDb(c);
    const double high = rx_invariant::kHighestSNRDb;
    const std::string name = rx_invariant::cellName(c);
    std::seed_seq seeds(name.begin(), name.end());
    std::mt19937 rng(seeds);
    std::uniform_real_distribution<double> between(low, high);
    BasebandWrapper wrapper;
    for (int k = 0; k < 8; ++k) {
        const double snr = k < 2 ? low : k >= 6 ? high : between(rng);
        const rx_invariant::Trial t = rx_invariant::drawTrial(c, snr, k % 2 == 1, static_cast<std::uint32_t>(rng()));
        EXPECT_EQ(rx_invariant::runTrial(wrapper, c, sent, t), "") << rx_invariant::describe(c, t);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, ReceiveInvariant, ::testing::ValuesIn(rx_invariant::cells()),
                         [](const ::testing::TestParamInfo<Cell>& info) { return rx_invariant::cellName(info.param); });

}  // namespace
