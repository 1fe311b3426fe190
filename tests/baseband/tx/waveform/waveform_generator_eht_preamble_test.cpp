// The EHT generators keep their preamble fields from one PPDU to the next: a
// warm engine taken through configurations that differ from the one before
// in one value gives the samples of a fresh engine to the bit, and every value
// of a configuration is one the kept fields are compared on.
#include "baseband/tx/waveform/waveform_generator_eht.h"

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/fields_eht/configuration_match_eht.h"
#include "tests/baseband/tx/data_he_eht/he_eht_data_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace {

using ZD::coder::array;
namespace wi = ZD::wlan::internal;

ZD::d_wlanEHTMUConfig ehtSU(ZuvevuriruZedudored& engine, int mhz, double gi, double ltf, double antennas)
{
    ZD::d_wlanEHTMUConfig cfg;
    if (mhz == 80) {
        cfg.c_init(&engine, gi, ltf, antennas, 0.0, false);
    } else {
        cfg.d_init(&engine, gi, ltf, antennas, 0.0, false);
    }
    cfg.User[0].APEPLength = 500;
    cfg.User[0].MCS = 9;
    cfg.User[0].NumSpaceTimeStreams = antennas;
    cfg.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::LDPC;
    cfg.RU[0].SpatialMapping = 0;
    return cfg;
}

ZD::c_wlanEHTMUConfig nineUsers(ZuvevuriruZedudored& engine)
{
    ZD::c_wlanEHTMUConfig cfg = hedata::ehtOfdma(engine, {0}, 0.8, 2, 1, 60, [](int u) { return u % 12; });
    for (int r = 0; r < cfg.RU.numel(); ++r) cfg.RU[r].SpatialMapping = 0;
    return cfg;
}

template <typename Config>
void expectWarmLikeFresh(ZuvevuriruZedudored& warm, const Config& cfg, array<creal_T, 2>& kept)
{
    auto bits = [](const Config&) {
        if constexpr (std::is_same_v<Config, ZD::d_wlanEHTMUConfig>) {
            return hedata::psduBits(20000, 0);
        } else {
            array<ZD::cell_wrap_10, 1> list;
            list.set_size(1);
            list[0].f1 = hedata::psduBits(2000, 0);
            return list;
        }
    };
    ZuvevuriruZedudored fresh;
    array<creal_T, 2> expected;
    ZD::wlanWaveformGenerator(&fresh, bits(cfg), cfg, 0.0, 93, expected);
    ZD::wlanWaveformGenerator(&warm, bits(cfg), cfg, 0.0, 93, kept);
    ASSERT_GT(expected.numel(), 0);
    ASSERT_EQ(kept.size(0), expected.size(0));
    ASSERT_EQ(kept.size(1), expected.size(1));
    ASSERT_EQ(std::memcmp(kept.data(), expected.data(), sizeof(creal_T) * static_cast<std::size_t>(kept.numel())), 0);
}

TEST(EHTKeptPreamble, AWarmEngineGivesTheSamplesOfAFreshOneAsValuesChange)
{
    ZuvevuriruZedudored warm;
    array<creal_T, 2> kept;
    using SU = ZD::d_wlanEHTMUConfig;
    using MU = ZD::c_wlanEHTMUConfig;
    const std::vector<std::pair<const char*, std::function<SU(ZuvevuriruZedudored&)>>> su = {
        {"first PPDU", [](auto& e) { return ehtSU(e, 80, 0.8, 2, 1); }},
        {"same configuration", [](auto& e) { return ehtSU(e, 80, 0.8, 2, 1); }},
        {"APEP length",
         [](auto& e) {
             SU c = ehtSU(e, 80, 0.8, 2, 1);
             c.User[0].APEPLength = 501;
             return c;
         }},
        {"MCS",
         [](auto& e) {
             SU c = ehtSU(e, 80, 0.8, 2, 1);
             c.User[0].MCS = 13;
             return c;
         }},
        {"BSS colour",
         [](auto& e) {
             SU c = ehtSU(e, 80, 0.8, 2, 1);
             c.BSSColor = 9;
             return c;
         }},
        {"guard interval", [](auto& e) { return ehtSU(e, 80, 1.6, 2, 1); }},
        {"LTF type", [](auto& e) { return ehtSU(e, 80, 3.2, 4, 1); }},
        {"two chains", [](auto& e) { return ehtSU(e, 80, 0.8, 2, 2); }},
        {"bandwidth", [](auto& e) { return ehtSU(e, 160, 0.8, 2, 1); }},
        {"back to the first", [](auto& e) { return ehtSU(e, 80, 0.8, 2, 1); }},
    };
    for (const auto& [change, make] : su) {
        SCOPED_TRACE(change);
        expectWarmLikeFresh(warm, make(warm), kept);
    }
    // The multi-user generator between single-user PPDUs, its own fields kept.
    const std::vector<std::pair<const char*, std::function<MU(ZuvevuriruZedudored&)>>> mu = {
        {"nine users", [](auto& e) { return nineUsers(e); }},
        {"nine users again", [](auto& e) { return nineUsers(e); }},
        {"a user's MCS",
         [](auto& e) {
             MU c = nineUsers(e);
             c.User[4].MCS = 2;
             return c;
         }},
        {"an RU's power boost",
         [](auto& e) {
             MU c = nineUsers(e);
             c.RU[2].PowerBoostFactor = 1.5;
             return c;
         }},
        {"an RU's mapping",
         [](auto& e) {
             MU c = nineUsers(e);
             c.RU[5].SpatialMapping = 1;
             return c;
         }},
        {"a user's station",
         [](auto& e) {
             MU c = nineUsers(e);
             c.User[7].STAID = 300;
             return c;
         }},
    };
    for (const auto& [change, make] : mu) {
        SCOPED_TRACE(change);
        expectWarmLikeFresh(warm, make(warm), kept);
    }
    SCOPED_TRACE("single user after the multi-user PPDUs");
    expectWarmLikeFresh(warm, ehtSU(warm, 80, 0.8, 2, 1), kept);
}

TEST(EHTConfigurationMatch, EveryValueOfTheConfigurationIsCompared)
{
    ZuvevuriruZedudored engine;
    const ZD::c_wlanEHTMUConfig base = nineUsers(engine);
    using MU = ZD::c_wlanEHTMUConfig;
    const std::vector<std::pair<const char*, std::function<void(MU&)>>> cases = {
        {"RU PowerBoostFactor", [](MU& c) { c.RU[1].PowerBoostFactor = 2; }},
        {"RU SpatialMapping", [](MU& c) { c.RU[1].SpatialMapping = 2; }},
        {"RU SpatialMappingMatrix", [](MU& c) { c.RU[1].SpatialMappingMatrix.set_size(1, 1, 2); }},
        {"RU Beamforming", [](MU& c) { c.RU[1].Beamforming = !c.RU[1].Beamforming; }},
        {"RU Size", [](MU& c) { c.RU[1].Size[0] = 52; }},
        {"RU Index", [](MU& c) { c.RU[1].Index[0] = 7; }},
        {"RU UserNumbers", [](MU& c) { c.RU[1].UserNumbers[0] = 3; }},
        {"RU count", [](MU& c) { c.RU.set_size(1, c.RU.size(1) - 1); }},
        {"User APEPLength", [](MU& c) { c.User[3].APEPLength += 1; }},
        {"User MCS", [](MU& c) { c.User[3].MCS += 1; }},
        {"User NumSpaceTimeStreams", [](MU& c) { c.User[3].NumSpaceTimeStreams = 2; }},
        {"User ChannelCoding", [](MU& c) { c.User[3].ChannelCoding = ZD::wlan::type::ChannelCoding::BCC; }},
        {"User STAID", [](MU& c) { c.User[3].STAID = 99; }},
        {"User NominalPacketPadding", [](MU& c) { c.User[3].NominalPacketPadding = 16; }},
        {"User PostFECPaddingSource", [](MU& c) { c.User[3].PostFECPaddingSource = 2; }},
        {"User PostFECPaddingSeed", [](MU& c) { c.User[3].PostFECPaddingSeed += 1; }},
        {"User PostFECPaddingBits", [](MU& c) { c.User[3].PostFECPaddingBits.set_size(5); }},
        {"User RUNumber", [](MU& c) { c.User[3].RUNumber = 1; }},
        {"NumTransmitAntennas", [](MU& c) { c.NumTransmitAntennas = 2; }},
        {"PreEHTCyclicShifts", [](MU& c) { c.PreEHTCyclicShifts += 25; }},
        {"PreEHTCarrierRotation", [](MU& c) { c.PreEHTCarrierRotation[15] += 1; }},
        {"GuardInterval", [](MU& c) { c.GuardInterval = 1.6; }},
        {"EHTLTFType", [](MU& c) { c.EHTLTFType = 4; }},
        {"NumExtraLTFSymbols", [](MU& c) { c.NumExtraLTFSymbols = 1; }},
        {"EHTSIGMCS", [](MU& c) { c.EHTSIGMCS = 1; }},
        {"UplinkIndication", [](MU& c) { c.UplinkIndication = !c.UplinkIndication; }},
        {"BSSColor", [](MU& c) { c.BSSColor = 4; }},
        {"Channelization", [](MU& c) { c.Channelization += 1; }},
        {"ChannelBandwidth", [](MU& c) { c.ChannelBandwidth[c.ChannelBandwidth.numel() - 1] = '9'; }},
        {"AllocationIndex", [](MU& c) { c.AllocationIndex[0] = 1; }},
        {"PuncturedSubchannels", [](MU& c) { c.PuncturedSubchannels.set_size(1, 4); }},
        {"PuncturedChannelInfo", [](MU& c) { c.PuncturedChannelInfo += 1; }},
        {"EHTDUPMode", [](MU& c) { c.EHTDUPMode = !c.EHTDUPMode; }},
        {"UserRUNumbers", [](MU& c) { c.UserRUNumbers[0] = 5; }},
        {"IsOFDMA", [](MU& c) { c.IsOFDMA = !c.IsOFDMA; }},
        {"AllocationInfo NumUsers", [](MU& c) { c.AllocationInfo.NumUsers += 1; }},
        {"AllocationInfo NumRUs", [](MU& c) { c.AllocationInfo.NumRUs += 1; }},
        {"AllocationInfo RUIndices", [](MU& c) { c.AllocationInfo.RUIndices[0].f1[0] += 1; }},
        {"AllocationInfo RUSizes", [](MU& c) { c.AllocationInfo.RUSizes[0].f1[0] += 1; }},
        {"AllocationInfo NumUsersPerRU", [](MU& c) { c.AllocationInfo.NumUsersPerRU[0] += 1; }},
        {"AllocationInfo PuncturedSubchannels",
         [](MU& c) { c.AllocationInfo.PuncturedSubchannels.set_size(1, 3); }},
        {"AllocationInfo NumUsersPerSubchannel",
         [](MU& c) { c.AllocationInfo.NumUsersPerSubchannel.set_size(1, 3); }},
        {"AllocationInfo AllocationSubfields", [](MU& c) { c.AllocationInfo.AllocationSubfields.set_size(1, 3); }},
        {"AllocationInfo ZeroUserAllocationIndices",
         [](MU& c) { c.AllocationInfo.ZeroUserAllocationIndices.set_size(1, 3); }},
        {"AllocationInfo UserNumbersPerSubchannel",
         [](MU& c) { c.AllocationInfo.UserNumbersPerSubchannel.set_size(1, 3); }},
        {"AllocationInfo AllocationIndex", [](MU& c) { c.AllocationInfo.AllocationIndex.set_size(1, 3); }},
        {"AllocationInfo ChannelBandwidth", [](MU& c) { c.AllocationInfo.ChannelBandwidth.set_size(1, 2); }},
        {"AllocationInfo CommonSubblockAllocation",
         [](MU& c) { c.AllocationInfo.CommonSubblockAllocation = !c.AllocationInfo.CommonSubblockAllocation; }},
    };
    EXPECT_TRUE(wi::sameEhtConfiguration(base, base));
    for (const auto& [value, apply] : cases) {
        SCOPED_TRACE(value);
        MU changed = base;
        apply(changed);
        EXPECT_FALSE(wi::sameEhtConfiguration(base, changed));
    }
}

}  // namespace
