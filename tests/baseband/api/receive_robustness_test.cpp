// What the receive road does with what is not a clean PPDU: one second of
// noise gives no result; PPDUs cut short at random places, with garbage
// around them, never give an MPDU that fails its FCS presented as good.
#include <gtest/gtest.h>

#include <complex>
#include <random>

#include "baseband/api/baseband_wrapper.h"
#include "receive_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cf = std::complex<float>;
using rx_api_test::fcsMatches;

// Drives the public receive call with input that holds no whole PPDU, or one buried in garbage,
// and checks what it reports. Both tests keep one wrapper across many calls and advance the
// hardware index by the samples already fed, so the receiver sees one continuous stream and its
// state carries from block to block. The fixed seeds make the draws repeat from run to run.
BasebandRxDecodingParameters rxParams20(std::int64_t index)
{
    BasebandRxDecodingParameters p;
    p.cbw = 20;
    p.samplingRate = 20e6;
    p.firstSampleHardwareIndex = index;
    return p;
}

TEST(ReceiveRobustness, OneSecondOfNoiseGivesNoResult)
{
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0F, 30.0F);
    std::vector<cf> block(1000000);
    BasebandWrapper wrapper;
    int decoded = 0;
    // 20 blocks of 1,000,000 samples at 20 Msample/s make the one second; the index k * 1000000
    // joins them without a gap.
    for (int k = 0; k < 20; ++k) {
        for (cf& v : block) v = {g(rng), g(rng)};
        for (const auto& r : wrapper.basebandSignal2Frame(block.data(), static_cast<std::uint32_t>(block.size()), 1,
                                                          rxParams20(k * 1000000LL))) {
            decoded += r->decodingFinished ? 1 : 0;
        }
    }
    EXPECT_EQ(decoded, 0);
}

TEST(ReceiveRobustness, TruncatedPPDUsAndGarbageNeverPassAFailedMPDUAsGood)
{
    BasebandWrapper tx;
    std::vector<std::vector<cf>> ppdus;
    for (const auto& [format, mcs] : {std::pair{0, 4}, std::pair{1, 3}, std::pair{2, 5}}) {
        std::vector<cf> wave;
        tx.frame2BasebandSignal(tx_test::mpdu(300), tx_test::params(static_cast<std::uint8_t>(format),
                                                                   static_cast<std::uint8_t>(mcs)),
                                &wave, nullptr);
        ppdus.push_back(wave);
    }
    std::mt19937 rng(9);
    std::normal_distribution<float> g(0.0F, 10.0F);
    std::uniform_int_distribution<int> pick(0, 2), garbage(0, 3000);
    BasebandWrapper rx;
    std::int64_t index = 0;
    int decoded = 0, flagged = 0;
    for (int k = 0; k < 300; ++k) {
        const std::vector<cf>& w = ppdus[static_cast<std::size_t>(pick(rng))];
        // Both ends are included: a cut of 0 leaves no PPDU at all and w.size() leaves it whole,
        // so intact PPDUs can occur too.
        const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, w.size())(rng);
        std::vector<cf> block;
        // The draw in the loop's initialiser happens once, giving 0 to 3000 samples. The factor
        // 100 lifts the deviation from 10 to 1000, far above the noise that follows the cut.
        for (int i = garbage(rng); i > 0; --i) block.push_back(drawn::complexOf<float>([&] { return g(rng) * 100; }));
        for (std::size_t i = 0; i < cut; ++i) block.push_back(w[i] * 8000.0F + drawn::complexOf<float>(g, rng));
        for (int i = garbage(rng); i > 0; --i) block.push_back(drawn::complexOf<float>(g, rng));
        for (const auto& r : rx.basebandSignal2Frame(block.data(), static_cast<std::uint32_t>(block.size()), 1,
                                                     rxParams20(index))) {
            if (!r->decodingFinished) continue;
            ++decoded;
            for (std::size_t u = 0; u < r->mpdus.size(); ++u) {
                // Stops the test before the flags are indexed by MPDU below.
                ASSERT_EQ(r->mpduFailed[u].size(), r->mpdus[u].size());
                for (std::size_t j = 0; j < r->mpdus[u].size(); ++j) {
                    if (r->mpduFailed[u][j]) {
                        ++flagged;
                    } else {
                        EXPECT_TRUE(fcsMatches(r->mpdus[u][j])) << "block " << k;
                    }
                }
            }
        }
        // Blocks differ in length, so the index is summed rather than computed from k.
        index += static_cast<std::int64_t>(block.size());
    }
    // Without a decoded PPDU the FCS check above would never run and the test would pass on
    // nothing.
    EXPECT_GT(decoded, 0);
    RecordProperty("decoded", decoded);
    RecordProperty("flagged", flagged);
}

}  // namespace
