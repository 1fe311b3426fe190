// The EHT SU data stage of the receive road: the EHT-LTF described in the
// result (the first sample of every EHT-LTF symbol, the extra EHT-LTF
// symbols beyond those the streams need) and the sounding NDP reported as a
// decoded PPDU without MPDU but with its CSI. Anchor, from the standard's
// timing: the EHT-LTF of an EHT SU PPDU starts 20 + 4 (RL-SIG) + 8 (U-SIG) +
// 4 N_EHT-SIG + 4 (EHT-STF) us after the PPDU start, and a 2x EHT-LTF symbol
// with a 0.8 us guard interval lasts 7.2 us; one stream needs one EHT-LTF
// symbol.
#include "baseband/rx/road/eht_su_data_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/rx/road/he_eht_road_support.h"

namespace {

using namespace he_eht_packets;

TEST(EHTSUDataStage, EveryEHTLTFSymbolAndTheExtraOnesDescribed)
{
    const struct {
        const char* name;
        double extra;
        double apep;
        int sigSymbols;  // EHT-SIG at MCS 0: 52 bits, 2 symbols; the NDP's 26 bits, 1
        int ltfSymbols;
    } cases[] = {
        {"sounding NDP", 0, 0, 1, 1},
        {"sounding NDP, one extra EHT-LTF", 1, 0, 1, 2},
        {"sounding NDP, three extra EHT-LTFs", 3, 0, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZuvevuriruZedudored tx;
        const Samples wave = ehtSU(tx, 20, 0, c.apep, c.extra);  // GI 0.8 us, 2x EHT-LTF, one stream
        ZuvevuriruZedudored engine;
        RxDecodingResults results;
        const RxDecodingParameters p = he_eht_road::roadOptions(20);
        engine.PPDUSignal2Frame(he_eht_road::quietAir(wave, 600), &p, &results);
        ASSERT_EQ(results.decodingFinished, 1);
        EXPECT_EQ(results.packetFormat, 5);
        EXPECT_EQ(results.numESS, c.ltfSymbols - 1);
        const std::uint32_t first = 20 * (20 + 4 + 8 + 4 * c.sigSymbols + 4);
        ASSERT_EQ(results.fieldIndices.numel(), c.ltfSymbols);
        for (int k = 0; k < c.ltfSymbols; ++k) EXPECT_EQ(results.fieldIndices[k], first + 144u * k) << k;
        ASSERT_EQ(results.numUsers, 1);
        EXPECT_EQ(results.numMPDUs[0], c.apep == 0 ? 0 : 1);
        ASSERT_EQ(results.numCSIBlocks[0], 1);
        const auto& csi = results.csi[0].f1[0].f1;
        EXPECT_EQ(csi.size(0), 242);
        EXPECT_EQ(csi.size(1), 1);
        // An almost noise-free packet through no channel: a flat estimate.
        std::complex<double> mean = 0.0;
        for (int k = 0; k < csi.size(0); ++k) mean += std::complex<double>(csi[k].re, csi[k].im) / 242.0;
        double worst = 0.0;
        for (int k = 0; k < csi.size(0); ++k) {
            worst = std::max(worst, std::abs(std::complex<double>(csi[k].re, csi[k].im) - mean));
        }
        EXPECT_GT(std::abs(mean), 0.0);
        EXPECT_LT(worst, 0.05 * std::abs(mean));
    }
}

}  // namespace
