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

// A receive engine that takes one packet on a quiet air in one step.
struct Receiver {
    ZuvevuriruZedudored engine;
    RxDecodingResults results;
    // With `stopAfterSignalling`, a length limit of 0 stops the road after
    // the signalling with the holder still describing the packet.
    const RxStateHolder& receive(const Samples& wave, int mhz, bool stopAfterSignalling = false)
    {
        RxDecodingParameters p = roadOptions(mhz);
        p.skipLongPPDUs = stopAfterSignalling ? 1 : 0;
        p.maxPPDUDuration = 0.0F;
        engine.PPDUSignal2Frame(quietAir(wave, 500), &p, &results);
        return rxStreamState(&engine).holder;
    }
};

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
        Receiver rx;
        const RxStateHolder& h = rx.receive(wave, c.mhz, true);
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

TEST(HESIGBStage, MultiUserConfigurationsAndLength)
{
    ZuvevuriruZedudored tx;
    const struct {
        const char* name;
        const char* cbw;
        int mhz;
        std::initializer_list<double> codes;
        int users;
    } cases[] = {{"four 52-tone RUs", "CBW20", 20, {112}, 4},
                 {"40 MHz two 242-tone RUs", "CBW40", 40, {192, 192}, 2},
                 {"80 MHz four 242-tone RUs", "CBW80", 80, {192, 192, 192, 192}, 4}};
    for (const auto& c : cases) {
        const Samples wave = heMU(tx, c.codes, 300);
        Receiver rx;
        const RxStateHolder& h = rx.receive(wave, c.mhz, true);
        ASSERT_TRUE(h.isHESIGADecoded) << c.name;
        ASSERT_TRUE(h.isHESIGBDecoded) << c.name;
        EXPECT_EQ(h.packetFormat, 4) << c.name;
        EXPECT_EQ(h.sigBits[0], 0) << c.name;  // HE MU: B0 is the UL/DL bit, 0 downlink
        EXPECT_EQ(ZD::config::view(h.heMUConfig.ChannelBandwidth), c.cbw) << c.name;
        EXPECT_EQ(h.packetLength, static_cast<std::int64_t>(wave.size())) << c.name;
        ASSERT_EQ(h.heMUUserConfigs.numel(), c.users) << c.name;
        ASSERT_EQ(h.userFlags.numel(), c.users) << c.name;
        // Users come in the order of their user fields (content channel by
        // content channel); each carries its own station's MCS.
        int seen = 0;
        for (int u = 0; u < c.users; ++u) {
            EXPECT_TRUE(h.userFlags[u]) << c.name << " user " << u;
            const int station = static_cast<int>(h.heMUUserConfigs[u].STAID);
            ASSERT_TRUE(station >= 1 && station <= c.users) << c.name << " user " << u;
            seen |= 1 << station;
            EXPECT_EQ(h.heMUUserConfigs[u].MCS, (station - 1) % 8) << c.name << " user " << u;
        }
        EXPECT_EQ(seen, ((1 << c.users) - 1) << 1) << c.name;
    }
}

TEST(HESIGAStage, FailedCheckSkipsThePacket)
{
    // The HE-SIG-A replaced by a copy of the L-SIG (LENGTH mod 3 still names
    // HE SU): its check fails, the packet is passed over and nothing of it is
    // kept; the road looks for the next packet after its preamble.
    ZuvevuriruZedudored tx;
    Samples wave = heSU(tx, "CBW20", 3, false, "BCC", 400);
    for (std::size_t i = 0; i < 160; ++i) wave[480 + i] = wave[320 + i % 80];
    Receiver rx;
    const RxStateHolder& h = rx.receive(wave, 20);
    EXPECT_FALSE(h.isHESIGADecoded);
    EXPECT_EQ(h.packetLength, -1);
    EXPECT_EQ(h.packetFormat, 255);
}

}  // namespace
