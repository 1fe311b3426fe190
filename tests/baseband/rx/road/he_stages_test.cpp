// The HE-SIG-A stage of the receive road on transmit-road HE packets: the
// HE configuration it recovers, the PPDU length of an HE SU packet, and the
// skip of a packet whose HE-SIG-A does not check. Anchor, the standard's HE SU
// HE-SIG-A layout written out: B0 format (1: SU), B3..B6 MCS (least
// significant bit first), B19..B20 bandwidth (0: 20 MHz, 1: 40, 2: 80),
// B33 coding (1: LDPC); TXTIME = the packet's samples / (20 N) us.
#include "baseband/rx/road/he_stages.h"

#include <gtest/gtest.h>

#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/rx/road/he_eht_road_support.h"

namespace {

using namespace he_eht_packets;
using namespace he_eht_road;

int bitsValue(const coder::array<signed char, 1>& bits, int first, int count)
{
    int v = 0;
    for (int i = 0; i < count; ++i) v |= bits[first + i] << i;
    return v;
}

TEST(HESIGAStage, SingleUserConfigurationAndLength)
{
    ZuvevuriruZedudored tx;
    const struct {
        const char* name;
        const char* cbw;
        int mhz;
        double mcs;
        bool extended;
        const char* coding;
        int bandwidthCode;
    } cases[] = {{"HE SU 20 MHz", "CBW20", 20, 3, false, "BCC", 0},
                 {"HE SU 80 MHz", "CBW80", 80, 7, false, "LDPC", 2},
                 {"HE extended-range SU", "CBW20", 20, 1, true, "BCC", 0}};
    for (const auto& c : cases) {
        const Samples wave = heSU(tx, c.cbw, c.mcs, c.extended, c.coding, 400);
        ZuvevuriruZedudored engine;
        RxDecodingResults results;
        const RxDecodingParameters p = roadOptions(c.mhz);
        engine.PPDUSignal2Frame(quietAir(wave, 500), &p, &results);
        const RxStateHolder& h = rxStreamState(&engine).holder;
        ASSERT_TRUE(h.isHESIGADecoded) << c.name;
        EXPECT_EQ(h.packetFormat, 3) << c.name;
        EXPECT_EQ(h.isHEExtSU, c.extended) << c.name;
        EXPECT_EQ(h.heSUConfig.MCS, c.mcs) << c.name;
        EXPECT_EQ(ZD::config::view(h.heSUConfig.ChannelBandwidth), c.cbw) << c.name;
        EXPECT_EQ(h.packetLength, static_cast<std::int64_t>(wave.size())) << c.name;
        ASSERT_GE(h.sigBits.numel(), 52) << c.name;
        EXPECT_EQ(h.sigBits[0], 1) << c.name;
        EXPECT_EQ(bitsValue(h.sigBits, 3, 4), static_cast<int>(c.mcs)) << c.name;
        EXPECT_EQ(bitsValue(h.sigBits, 19, 2), c.bandwidthCode) << c.name;
        EXPECT_EQ(h.sigBits[33], std::string(c.coding) == "LDPC" ? 1 : 0) << c.name;
    }
}

TEST(HESIGAStage, MultiUserConfiguration)
{
    ZuvevuriruZedudored tx;
    const Samples wave = heMU(tx, {192, 192}, 300);
    ZuvevuriruZedudored engine;
    RxDecodingResults results;
    const RxDecodingParameters p = roadOptions(40);
    engine.PPDUSignal2Frame(quietAir(wave, 500), &p, &results);
    const RxStateHolder& h = rxStreamState(&engine).holder;
    ASSERT_TRUE(h.isHESIGADecoded);
    EXPECT_EQ(h.packetFormat, 4);
    EXPECT_EQ(ZD::config::view(h.heMUConfig.ChannelBandwidth), "CBW40");
    EXPECT_EQ(h.sigBits[0], 0);  // HE MU: B0 is the UL/DL bit, 0 downlink
    EXPECT_GT(h.heMUFieldIndices.ranges[2].numel(), 0);
}

TEST(HESIGAStage, FailedCheckSkipsThePacket)
{
    // The HE-SIG-A replaced by a copy of the L-SIG (LENGTH mod 3 still names
    // HE SU): its check fails, the packet is passed over and nothing of it is
    // kept; the road looks for the next packet after its preamble.
    ZuvevuriruZedudored tx;
    Samples wave = heSU(tx, "CBW20", 3, false, "BCC", 400);
    for (std::size_t i = 0; i < 160; ++i) wave[480 + i] = wave[320 + i % 80];
    ZuvevuriruZedudored engine;
    RxDecodingResults results;
    const RxDecodingParameters p = roadOptions(20);
    engine.PPDUSignal2Frame(quietAir(wave, 500), &p, &results);
    const RxStateHolder& h = rxStreamState(&engine).holder;
    EXPECT_FALSE(h.isHESIGADecoded);
    EXPECT_EQ(h.packetLength, -1);
    EXPECT_EQ(h.packetFormat, 255);
}

}  // namespace
