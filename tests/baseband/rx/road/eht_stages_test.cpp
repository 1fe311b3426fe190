// The EHT-SIG stage of the receive road on transmit-road EHT packets: the
// users it recovers and the PPDU length, and the skip of a packet whose
// EHT-SIG does not check. Anchor, from the standard: TXTIME = 20 + 4 (RL-SIG)
// + 8 (U-SIG) + 4 N_EHT-SIG + 4 (EHT-STF) + N_LTF T_LTF + N_SYM T_SYM + T_PE us,
// that is the packet's samples / (20 N) us, and an EHT-SIG symbol lasts 4 us.
#include "baseband/rx/road/eht_stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/rx/road/he_eht_road_support.h"

namespace {

using namespace he_eht_packets;

RxDecodingParameters roadOptions(int mhz, bool combined)
{
    RxDecodingParameters p = he_eht_road::roadOptions(mhz);
    p.useCombinedEHTSIGRecovery = combined ? 1 : 0;
    // A length limit of 0 stops the road after the signalling, with the
    // holder still describing the packet.
    p.skipLongPPDUs = 1;
    p.maxPPDUDuration = 0.0F;
    return p;
}

TEST(EHTSIGStage, UsersAndLength)
{
    ZuvevuriruZedudored tx;
    const struct {
        const char* name;
        int mhz;
        std::uint8_t format;
        int users;
        std::function<Samples(ZuvevuriruZedudored&)> make;
    } cases[] = {
        {"EHT SU 20 MHz", 20, 5, 1, [](auto& e) { return ehtSU(e, 20, 5, 400); }},
        {"EHT SU 80 MHz", 80, 5, 1, [](auto& e) { return ehtSU(e, 80, 11, 1000); }},
        {"EHT MU nine 26-tone RUs", 20, 6, 9, [](auto& e) { return ehtMU(e, {0}, 60); }},
        {"EHT MU 80 MHz OFDMA", 80, 6, 4, [](auto& e) { return ehtMU(e, {64, 64, 64, 64}, 300); }},
        {"EHT MU 80 MHz, one subchannel punctured", 80, 6, 3,
         [](auto& e) { return ehtMU(e, {64, 26, 64, 64}, 300); }},
        {"EHT MU 160 MHz OFDMA", 160, 6, 8,
         [](auto& e) { return ehtMU(e, {64, 64, 64, 64, 64, 64, 64, 64}, 200); }},
    };
    for (const auto& c : cases) {
        const Samples wave = c.make(tx);
        for (const bool combined : {false, true}) {
            ZuvevuriruZedudored engine;
            RxDecodingResults results;
            const RxDecodingParameters p = roadOptions(c.mhz, combined);
            engine.PPDUSignal2Frame(he_eht_road::quietAir(wave, 600), &p, &results);
            const RxStateHolder& h = rxStreamState(&engine).holder;
            ASSERT_TRUE(h.isEHTSIGDecoded) << c.name << " combined " << combined;
            EXPECT_EQ(h.packetFormat, c.format) << c.name;
            EXPECT_EQ(h.packetLength, static_cast<std::int64_t>(wave.size())) << c.name;
            EXPECT_EQ(h.ehtUserConfigs.numel(), c.users) << c.name;
            EXPECT_EQ(h.userFlags.numel(), h.ehtUserConfigs.numel()) << c.name;
            for (const bool decodable : h.userFlags) EXPECT_TRUE(decodable) << c.name;
        }
    }
}

TEST(EHTSIGStage, SoundingPacketEndsWithItsExtension)
{
    // A single-user packet without data is a sounding NDP: EHT SU, its length
    // the end of the packet extension.
    ZuvevuriruZedudored tx;
    const Samples wave = ehtSU(tx, 20, 0, 0);
    for (const bool combined : {false, true}) {
        ZuvevuriruZedudored engine;
        RxDecodingResults results;
        const RxDecodingParameters p = roadOptions(20, combined);
        engine.PPDUSignal2Frame(he_eht_road::quietAir(wave, 600), &p, &results);
        const RxStateHolder& h = rxStreamState(&engine).holder;
        ASSERT_TRUE(h.isEHTSIGDecoded) << combined;
        EXPECT_EQ(h.packetFormat, 5);
        EXPECT_EQ(h.ehtConfig.get_PPDUType(), ZD::wlan::type::EHTPPDUType::NDP);
        EXPECT_EQ(h.packetLength, static_cast<std::int64_t>(wave.size()));
    }
}

TEST(EHTSIGStage, FailedCheckFallsBackToTheLegacyReading)
{
    // The EHT-SIG replaced by a copy of the L-SIG: its check fails, nothing of
    // the EHT reading is kept, and the packet goes on as the 6 Mbit/s Non-HT
    // PPDU its valid L-SIG describes (its length the L-SIG's).
    ZuvevuriruZedudored tx;
    Samples wave = ehtSU(tx, 20, 5, 400);
    for (std::size_t i = 0; i < 80; ++i) wave[640 + i] = wave[320 + i];
    ZuvevuriruZedudored engine;
    RxDecodingResults results;
    const RxDecodingParameters p = roadOptions(20, false);
    engine.PPDUSignal2Frame(he_eht_road::quietAir(wave, 600), &p, &results);
    const RxStateHolder& h = rxStreamState(&engine).holder;
    EXPECT_FALSE(h.isEHTSIGDecoded);
    EXPECT_EQ(h.packetFormat, 0);
    EXPECT_EQ(h.lsigRate, 0.0);
    EXPECT_TRUE(h.isNonHTSIGDecoded);
    EXPECT_EQ(h.packetLength, fieldLast(h.nonHTFieldIndices.data));
}

TEST(EHTSIGStage, AFailedUserFieldKeepsItsPlace)
{
    // Nine 26-tone users at 20 MHz: the 11th EHT-SIG symbol (72 .. 76 us)
    // holds only bits of the ninth user's block (the common field is 36 bits,
    // four pairs of users 54 bits each, the ninth user 32 bits, 26 bits per
    // symbol). Replaced by noise of the signal's level, that block fails its
    // check: the PPDU is kept, the ninth user flagged undecodable in its own
    // place with unknown values, the others with their own configurations.
    ZuvevuriruZedudored tx;
    Samples wave = ehtMU(tx, {0}, 60);
    double power = 0;
    for (const auto& v : wave) power += v.re * v.re + v.im * v.im;
    const float sigma = static_cast<float>(std::sqrt(power / static_cast<double>(wave.size()) / 2));
    std::mt19937 rng(3);
    std::normal_distribution<float> g(0.0F, sigma);
    for (std::size_t i = 0; i < 80; ++i) wave[72 * 20 + i] = {g(rng), g(rng)};
    for (const bool combined : {false, true}) {
        SCOPED_TRACE(combined);
        ZuvevuriruZedudored engine;
        RxDecodingResults results;
        const RxDecodingParameters p = roadOptions(20, combined);
        engine.PPDUSignal2Frame(he_eht_road::quietAir(wave, 600), &p, &results);
        const RxStateHolder& h = rxStreamState(&engine).holder;
        ASSERT_TRUE(h.isEHTSIGDecoded);
        ASSERT_EQ(h.ehtUserConfigs.numel(), 9);
        ASSERT_EQ(h.userFlags.numel(), 9);
        for (int u = 0; u < 8; ++u) {
            EXPECT_TRUE(h.userFlags[u]) << u;
            EXPECT_EQ(h.ehtUserConfigs[u].STAID, u + 1.0) << u;
            EXPECT_EQ(h.ehtUserConfigs[u].MCS, u % 12) << u;
        }
        EXPECT_FALSE(h.userFlags[8]);
        EXPECT_EQ(h.ehtUserConfigs[8].MCS, -1);
        EXPECT_EQ(h.ehtConfig.STAID, 1.0);
    }
}

}  // namespace
