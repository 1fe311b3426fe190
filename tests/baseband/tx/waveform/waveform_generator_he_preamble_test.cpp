// The HE SU generator keeps its preamble fields from one PPDU to the next:
// a warm engine taken through configurations that differ from the one before
// in one value (a value of the training fields, of the signal fields only, or
// of the data field only) gives the samples of a fresh engine to the bit.
#include "baseband/tx/waveform/waveform_generator_he.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/tx/tx_test_arrays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ZD::coder::array;
using ZD::config::makeText;
using txtest::row;

ZD::wlanHESUConfig heSU(const char* cbw, double mcs, double streams, double gi, double ltf, double apep)
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(makeText(cbw), gi, makeText("LDPC"), ltf, streams, row({mcs}), row({streams}), false, false, 10,
               makeText("Direct"), false);
    cfg.APEPLength = apep;
    return cfg;
}

array<ZD::cell_wrap_10, 1> psdu(int bits)
{
    array<ZD::cell_wrap_10, 1> list;
    list.set_size(1);
    list[0].f1.set_size(bits);
    for (int i = 0; i < bits; ++i) list[0].f1[i] = static_cast<signed char>(((i * 7 + 3) ^ (i / 5)) & 1);
    return list;
}

struct Step {
    const char* change;
    std::function<void(ZD::wlanHESUConfig&)> apply;
};

TEST(HESUKeptPreamble, AWarmEngineGivesTheSamplesOfAFreshOneAsValuesChange)
{
    const auto bits = psdu(8 * 4000);
    const std::vector<Step> steps = {
        {"first PPDU", [](ZD::wlanHESUConfig&) {}},
        {"same configuration", [](ZD::wlanHESUConfig&) {}},
        {"APEP length", [](ZD::wlanHESUConfig& c) { c.APEPLength = 1201; }},
        {"MCS", [](ZD::wlanHESUConfig& c) { c.MCS = 4; }},
        {"BSS colour", [](ZD::wlanHESUConfig& c) { c.BSSColor = 17; }},
        {"guard interval", [](ZD::wlanHESUConfig& c) { c.GuardInterval = 1.6; }},
        {"HE-LTF type and guard interval",
         [](ZD::wlanHESUConfig& c) {
             c.HELTFType = 4;
             c.GuardInterval = 3.2;
         }},
        {"pre-HE cyclic shift of two chains",
         [](ZD::wlanHESUConfig& c) {
             c.NumTransmitAntennas = 2;
             c.NumSpaceTimeStreams = 2;
         }},
        {"one stream on two chains",
         [](ZD::wlanHESUConfig& c) {
             c.NumSpaceTimeStreams = 1;
             ZD::config::assign(c.SpatialMapping, "Fourier");
         }},
        {"bandwidth", [](ZD::wlanHESUConfig& c) { ZD::config::assign(c.ChannelBandwidth, "CBW40"); }},
        {"inactive subchannels of an 80 MHz PPDU with data",
         [](ZD::wlanHESUConfig& c) {
             ZD::config::assign(c.ChannelBandwidth, "CBW80");
             c.InactiveSubchannels = true;
         }},
        // Without data the same flag punctures every subchannel: refused.
        {"sounding NDP of inactive subchannels", [](ZD::wlanHESUConfig& c) { c.APEPLength = 0; }},
        {"data again", [](ZD::wlanHESUConfig& c) { c.APEPLength = 300; }},
        {"sounding NDP",
         [](ZD::wlanHESUConfig& c) {
             c.InactiveSubchannels = false;
             c.APEPLength = 0;
         }},
        {"high Doppler midambles",
         [](ZD::wlanHESUConfig& c) {
             c.APEPLength = 300;
             c.HighDoppler = true;
             c.MidamblePeriodicity = 10;
         }},
        {"extended range",
         [](ZD::wlanHESUConfig& c) {
             c = heSU("CBW20", 0, 1, 0.8, 2, 120);
             c.ExtendedRange = true;
         }},
        {"upper 106-tone RU", [](ZD::wlanHESUConfig& c) { c.Upper106ToneRU = true; }},
        {"back to the first", [](ZD::wlanHESUConfig& c) { c = heSU("CBW80", 11, 1, 0.8, 2, 700); }},
    };
    ZD::wlanHESUConfig cfg = heSU("CBW80", 11, 1, 0.8, 2, 700);
    ZuvevuriruZedudored warm;
    array<creal_T, 2> kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(cfg);
        ZuvevuriruZedudored fresh;
        array<creal_T, 2> expected;
        bool refused = false;
        try {
            ZD::wlanWaveformGenerator(&fresh, bits, cfg, 0.0, 93, expected);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        if (refused) {
            EXPECT_THROW(ZD::wlanWaveformGenerator(&warm, bits, cfg, 0.0, 93, kept), std::invalid_argument);
            EXPECT_EQ(kept.numel(), 0);
            continue;
        }
        ZD::wlanWaveformGenerator(&warm, bits, cfg, 0.0, 93, kept);
        ASSERT_GT(expected.numel(), 0);
        ASSERT_EQ(kept.size(0), expected.size(0));
        ASSERT_EQ(kept.size(1), expected.size(1));
        ASSERT_EQ(std::memcmp(kept.data(), expected.data(), sizeof(creal_T) * static_cast<std::size_t>(kept.numel())),
                  0);
    }
}

// A refused configuration leaves nothing behind that a later one would take.
TEST(HESUKeptPreamble, ARefusalBetweenPPDUsLeavesTheNextOneAsAFreshEngineMakesIt)
{
    const auto bits = psdu(8 * 4000);
    ZD::wlanHESUConfig good = heSU("CBW20", 5, 1, 0.8, 2, 400);
    ZD::wlanHESUConfig bad = good;
    bad.NumSpaceTimeStreams = 9;
    ZuvevuriruZedudored warm;
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&warm, bits, good, 0.0, 93, w);
    EXPECT_THROW(ZD::wlanWaveformGenerator(&warm, bits, bad, 0.0, 93, w), std::invalid_argument);
    EXPECT_EQ(w.numel(), 0);
    good.APEPLength = 401;
    ZD::wlanWaveformGenerator(&warm, bits, good, 0.0, 93, w);
    ZuvevuriruZedudored fresh;
    array<creal_T, 2> expected;
    ZD::wlanWaveformGenerator(&fresh, bits, good, 0.0, 93, expected);
    ASSERT_EQ(w.numel(), expected.numel());
    EXPECT_EQ(std::memcmp(w.data(), expected.data(), sizeof(creal_T) * static_cast<std::size_t>(w.numel())), 0);
}

}  // namespace
