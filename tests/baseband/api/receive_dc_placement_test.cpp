// The DC tracking measures the offset, never the PPDU: each format at its
// highest MCS (dc_placement_trial.h), the PPDU at every sample offset of a
// 64-sample chunk after a reset, so that it starts in every place of the
// chunk the tracker closes around it (the last 1-3 samples of a chunk among
// them), with a carrier offset within +-50 kHz and a DC offset from none to
// 10 dB below the PPDU: no PPDU is lost. The fuller sweep over SNR and DC
// level at every offset is bench/api_receive_dc_placement_tool.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/baseband/api/dc_placement_trial.h"

namespace {

using dc_placement::Case;

class ReceiveDcPlacement : public ::testing::TestWithParam<Case> {};

TEST_P(ReceiveDcPlacement, NoPPDUIsLostWhereverItStartsInAChunk)
{
    const Case& c = GetParam();
    const dc_placement::Wave w = dc_placement::wave(c);
    ASSERT_FALSE(w.samples.empty());
    std::mt19937 rng(c.format * 100U + c.cbw);
    std::uniform_real_distribution<double> cfo(-50e3, 50e3);
    BasebandWrapper rx;
    const auto expectDecoded = [&](int offset, double snr, double dc) {
        const dc_placement::Trial t{offset, snr, dc, cfo(rng), static_cast<std::uint32_t>(rng())};
        EXPECT_TRUE(dc_placement::decodes(rx, c, w, t))
            << "offset " << offset << ", " << snr << " dB SNR, DC " << dc << " dB below, CFO " << t.cfoHz << " Hz";
    };
    // Every offset, at a high SNR with a DC offset 20 dB below the PPDU, and
    // at the highest with the loudest offset.
    for (int offset = 0; offset < 64; ++offset) {
        expectDecoded(offset, 60, 20);
        expectDecoded(offset, 70, 10);
    }
    // The edges of the chunk over the range of SNR and DC level.
    for (const double snr : {c.lowestSnrDb, 50.0, 70.0}) {
        for (const double dc : {dc_placement::kNoDC, 30.0, 10.0}) {
            for (const int offset : {0, 61, 62, 63}) expectDecoded(offset, snr, dc);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ReceiveDcPlacement, ::testing::ValuesIn(dc_placement::cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
