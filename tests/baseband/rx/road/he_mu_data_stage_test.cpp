// The HE MU data stage on HE MU packets of the waveform generator whose
// PSDUs are known bits, not A-MPDUs: each user's PSDU comes back whole (kept
// as one flagged MPDU), with and without STBC. Anchor, the standard's HE MU
// layout written out: HE-SIG-A2 B12 (bit 38 of the 52) is the STBC bit; with
// STBC a user of N_STS = 2 space-time streams carries N_SS = N_STS / 2 = 1
// spatial stream, and an RU of 2 streams has 2 HE-LTF symbols; allocation
// code 96 is two 106-tone RUs of one user each.
#include "baseband/rx/road/he_mu_data_stage.h"

#include <gtest/gtest.h>

#include "baseband/config/formats/config_hemu.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/rx/road/he_eht_road_support.h"

namespace {

using namespace he_eht_packets;
using namespace he_eht_road;

// A length limit of 0 stops the road after HE-SIG-B, with the holder still
// describing the packet; the next step decodes its data.
RxDecodingParameters stopAfterSignalling()
{
    RxDecodingParameters p = roadOptions(20);
    p.skipLongPPDUs = 1;
    p.maxPPDUDuration = 0.0F;
    p.trackingConfig.LDPCDecodingMethod = text("layered-bp");
    return p;
}

struct Packet {
    coder::array<creal_T, 2> wave;           // samples x antennas
    std::vector<coder::array<signed char, 1>> bits;  // per user
};

Packet heMUPacket(ZuvevuriruZedudored& engine, bool stbc, double streams)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(row({96}), 0.8, streams, 2.0, 0.0);
    cfg.STBC = stbc;
    for (int u = 0; u < cfg.User.numel(); ++u) {
        cfg.User[u].APEPLength = 120.0 + 9.0 * u;
        cfg.User[u].MCS = 2.0 + 3.0 * u;
        cfg.User[u].NumSpaceTimeStreams = streams;
        cfg.User[u].set_ChannelCoding(text(u == 0 ? "BCC" : "LDPC"));
        cfg.User[u].STAID = u + 1.0;
    }
    ZD::coder::array<double, 2> lengths;
    cfg.getPSDULength(lengths);
    Packet p;
    ZD::coder::array<ZD::cell_wrap_10, 1> cells;
    cells.set_size(lengths.numel());
    for (int u = 0; u < lengths.numel(); ++u) {
        p.bits.push_back(bitVector(8 * static_cast<int>(lengths[u]), 3 * u + 1));
        cells[u].f1 = p.bits.back();
    }
    ZD::wlanWaveformGenerator(&engine, cells, cfg, 0.0, 93.0, p.wave);
    return p;
}

// Every chain of the packet on its own receive antenna, at the int16 scale
// after `lead` quiet samples.
coder::array<creal32_T, 2> wiredAir(const coder::array<creal_T, 2>& wave, int lead)
{
    const int n = wave.size(0), chains = wave.size(1), total = n + lead + 2000;
    coder::array<creal32_T, 2> x;
    x.set_size(total, chains);
    for (int c = 0; c < chains; ++c) {
        for (int k = 0; k < total; ++k) {
            const int i = k - lead;
            creal32_T v{0.5F, -0.5F};
            if (i >= 0 && i < n) {
                v.re += 8000.0F * static_cast<float>(wave[i + n * c].re);
                v.im += 8000.0F * static_cast<float>(wave[i + n * c].im);
            }
            x[k + total * c] = v;
        }
    }
    return x;
}

std::vector<unsigned char> octets(const coder::array<signed char, 1>& bits)
{
    std::vector<unsigned char> o(static_cast<std::size_t>(bits.numel() / 8), 0);
    for (int i = 0; i < bits.numel(); ++i) o[static_cast<std::size_t>(i / 8)] |= (bits[i] & 1) << (i % 8);
    return o;
}

TEST(HEMUDataStage, EveryUsersPSDUWithAndWithoutSTBC)
{
    const struct {
        const char* name;
        bool stbc;
        double sts;
        int spatialStreams;
    } cases[] = {{"one stream", false, 1, 1}, {"STBC over two streams", true, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZuvevuriruZedudored tx;
        const Packet packet = heMUPacket(tx, c.stbc, c.sts);
        ZuvevuriruZedudored engine;
        RxDecodingResults results;
        RxDecodingParameters p = stopAfterSignalling();
        p.trackingConfig.LDPCMaxIterations = 12;
        engine.PPDUSignal2Frame(wiredAir(packet.wave, 500), &p, &results);
        const RxStateHolder& h = rxStreamState(&engine).holder;
        ASSERT_TRUE(h.isHESIGBDecoded);
        ASSERT_GE(h.sigBits.numel(), 52);
        EXPECT_EQ(h.sigBits[38], c.stbc ? 1 : 0);
        EXPECT_EQ(results.decodingFinished, 0);
        coder::array<creal32_T, 2> none;
        none.set_size(0, packet.wave.size(1));
        engine.PPDUSignal2Frame(none, &p, &results);
        ASSERT_EQ(results.decodingFinished, 1);
        EXPECT_EQ(results.packetFormat, 4);
        ASSERT_EQ(results.numUsers, 2);
        ASSERT_EQ(results.heUserConfigs.numel(), 2);
        for (int u = 0; u < 2; ++u) {
            SCOPED_TRACE(u);
            EXPECT_EQ(results.mcs[u], 2 + 3 * u);
            EXPECT_EQ(results.numSTS[u], c.sts);
            EXPECT_EQ(results.heUserConfigs[u].STBC, c.stbc ? 1.0 : 0.0);
            ASSERT_EQ(results.numCSIBlocks[u], 1);
            const auto& csi = results.csi[u].f1[0].f1;
            EXPECT_EQ(csi.size(0), 106);
            EXPECT_EQ(csi.size(1), c.sts);
            EXPECT_EQ(results.streamDetails[u].f1.size(1), c.spatialStreams);
            ASSERT_EQ(results.numMPDUs[u], 1);
            EXPECT_EQ(results.mpduFailed[u].f1[0], 1);
            const auto& got = results.mpdus[u].f1[0].f1;
            EXPECT_EQ(std::vector<unsigned char>(got.data(), got.data() + got.numel()), octets(packet.bits[u]));
        }
    }
}

TEST(HEMUDataStage, SignallingThatDoesNotFitTheFieldSkipsThePPDU)
{
    // The state after HE-SIG-B altered as a damaged signalling could leave
    // it: the data stage never reads past its arrays, reports nothing and
    // gives the PPDU up.
    const struct {
        const char* name;
        void (*alter)(RxStateHolder&);
    } cases[] = {
        {"no user", [](RxStateHolder& h) { h.heMUUserConfigs.set_size(1, 0); }},
        {"flags not aligned with the users", [](RxStateHolder& h) { h.userFlags.set_size(1); }},
        {"no data field", [](RxStateHolder& h) { h.heMUFieldIndices.ranges[3].set_size(0, 2); }},
        {"HE-STF not after the HE-SIG-B read", [](RxStateHolder& h) { h.heMUConfig.NumSIGBSymbols += 1; }},
        {"a user on an RU the bandwidth does not have", [](RxStateHolder& h) { h.heMUUserConfigs[1].RUIndex = 9; }},
    };
    ZuvevuriruZedudored tx;
    const Packet packet = heMUPacket(tx, false, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZuvevuriruZedudored engine;
        RxDecodingResults results;
        const RxDecodingParameters p = stopAfterSignalling();
        engine.PPDUSignal2Frame(wiredAir(packet.wave, 500), &p, &results);
        RxStateHolder& h = rxStreamState(&engine).holder;
        ASSERT_TRUE(h.isHESIGBDecoded);
        c.alter(h);
        coder::array<creal32_T, 2> none;
        none.set_size(0, 1);
        engine.PPDUSignal2Frame(none, &p, &results);
        EXPECT_EQ(results.decodingFinished, 0);
        EXPECT_FALSE(h.isHESIGBDecoded);
        EXPECT_EQ(h.packetFormat, 255);
    }
}

TEST(HEMUDataStage, RandomSamplesAfterHESIGBAreReportedAsFailedMPDUs)
{
    // HE-STF, HE-LTF and data replaced by random samples of the packet's
    // level (HE-SIG-B of allocation 96 at MCS 0: 32 + 3 x 4 = 44 us). Every
    // user is reported; whatever its bits give is flagged, never good.
    ZuvevuriruZedudored tx;
    Packet packet = heMUPacket(tx, false, 1);
    for (unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        coder::array<creal_T, 2> wave = packet.wave;
        unsigned state = seed;
        for (int k = 44 * 20; k < wave.size(0); ++k) {
            state = state * 1664525u + 1013904223u;
            wave[k].re = static_cast<double>(static_cast<int>(state >> 16 & 0xFF) - 128) / 1024.0;
            wave[k].im = static_cast<double>(static_cast<int>(state >> 24) - 128) / 1024.0;
        }
        ZuvevuriruZedudored engine;
        RxDecodingResults results;
        RxDecodingParameters p = stopAfterSignalling();
        p.trackingConfig.LDPCMaxIterations = 4;
        engine.PPDUSignal2Frame(wiredAir(wave, 500), &p, &results);
        ASSERT_TRUE(rxStreamState(&engine).holder.isHESIGBDecoded);
        coder::array<creal32_T, 2> none;
        none.set_size(0, 1);
        engine.PPDUSignal2Frame(none, &p, &results);
        ASSERT_EQ(results.decodingFinished, 1);
        ASSERT_EQ(results.numUsers, 2);
        for (int u = 0; u < 2; ++u) {
            EXPECT_GE(results.numMPDUs[u], 1);
            for (int k = 0; k < results.numMPDUs[u]; ++k) EXPECT_EQ(results.mpduFailed[u].f1[k], 1);
            EXPECT_EQ(results.csi[u].f1[0].f1.size(0), 106);
        }
    }
}

}  // namespace
