// The HE SU data stage of the receive road on transmit-road HE SU packets
// whose PSDU is random bits, not an A-MPDU: the step that decodes the HE-SIG-A
// goes on to the data field and reports the PPDU with its signalling, its CSI
// (one HE-LTF block of the RU's tones: 242 at 20 MHz, 996 at 80 MHz, the
// standard's RU sizes) and the PSDU kept as one flagged MPDU, never as good.
#include "baseband/rx/road/he_su_data_stage.h"

#include <gtest/gtest.h>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/rx/road/he_eht_road_support.h"

namespace {

using namespace he_eht_packets;
using namespace he_eht_road;

TEST(HESUDataStage, DataFieldReportedWithSignallingCSIAndAFlaggedPSDU)
{
    ZuvevuriruZedudored tx;
    const struct {
        const char* name;
        const char* cbw;
        int mhz;
        double mcs;
        bool extended;
        const char* coding;
        int tones;
    } cases[] = {{"HE SU 20 MHz BCC", "CBW20", 20, 3, false, "BCC", 242},
                 {"HE SU 80 MHz LDPC", "CBW80", 80, 7, false, "LDPC", 996},
                 {"HE extended-range SU", "CBW20", 20, 1, true, "BCC", 242}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Samples wave = heSU(tx, c.cbw, c.mcs, c.extended, c.coding, 400);
        ZuvevuriruZedudored engine;
        RxDecodingResults results;
        RxDecodingParameters p = roadOptions(c.mhz);
        p.trackingConfig.LDPCDecodingMethod = text("layered-bp");
        p.trackingConfig.LDPCMaxIterations = 12;
        p.trackingConfig.LDPCTermination = {'e', 'a', 'r', 'l', 'y'};
        // One step: the PPDU within the length limit goes on from its HE-SIG-A
        // to its data, with no undecoded summary before the result.
        engine.PPDUSignal2Frame(quietAir(wave, 500), &p, &results);
        ASSERT_EQ(results.decodingFinished, 1);
        EXPECT_EQ(results.packetFormat, 3);
        EXPECT_EQ(results.ppduLength, static_cast<std::int64_t>(wave.size()));
        EXPECT_EQ(ZD::config::view(results.heConfig.ChannelCoding), c.coding);
        EXPECT_EQ(results.heConfig.MCS, c.mcs);
        EXPECT_EQ(results.guardIntervalNs, 800);
        ASSERT_EQ(results.numUsers, 1);
        EXPECT_EQ(results.mcs[0], c.mcs);
        EXPECT_EQ(results.numSTS[0], 1);
        ASSERT_EQ(results.numMPDUs[0], 1);
        EXPECT_EQ(results.mpduFailed[0].f1[0], 1);
        ASSERT_EQ(results.numCSIBlocks[0], 1);
        const auto& csi = results.csi[0].f1[0].f1;
        EXPECT_EQ(csi.size(0), c.tones);
        EXPECT_EQ(csi.size(1), 1);
        EXPECT_EQ(results.csiSubcarrierIndices[0].f1.numel(), c.tones);
        // The estimate of a noise-free packet on one antenna: no empty tone.
        for (int k = 0; k < csi.size(0); ++k) EXPECT_GT(std::abs(csi[k].re) + std::abs(csi[k].im), 0.0F);
    }
}

}  // namespace
