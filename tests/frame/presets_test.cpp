/*
 * Checks two fixed tables of radio presets, one for front-end modes and one for SDR resampling.
 * Their order, map keys, numeric values, descriptions and help listings are compared with values
 * worked out here from preset names or from a small table of ratios. The presets are reached
 * through shared pointers-like handles held as static members, and list and map must refer to
 * those same objects. Adding, renaming or reordering a preset means changing the expected names,
 * counts and positions here too.
 */
#include "frame/front_end_mode_preset.h"
#include "frame/sdr_resampling_preset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using FP = FrontEndModePreset;
using RP = SDRResamplingPreset;

// 24 TX, 5 RX and 24 TR presets plus DEFAULT, 54 in all. The order matters, since the listing test
// walks the same list and some positions are checked by index.
const char* const kFrontEndOrder[] = {
    "TX_CBW_320_EHTSU", "TX_CBW_160_EHTSU", "TX_CBW_160_HESU", "TX_CBW_160_VHT", "TX_CBW_160_VHT_LDPC",
    "TX_CBW_80_EHTSU", "TX_CBW_80_HESU", "TX_CBW_80_VHT", "TX_CBW_80_VHT_LDPC", "TX_CBW_40_EHTSU",
    "TX_CBW_40_HESU", "TX_CBW_40_VHT", "TX_CBW_40_VHT_LDPC", "TX_CBW_40_HT", "TX_CBW_40_HT_LDPC",
    "TX_CBW_20_EHTSU", "TX_CBW_20_EHTSU_LDPC", "TX_CBW_20_HESU", "TX_CBW_20_HESU_LDPC", "TX_CBW_20_VHT",
    "TX_CBW_20_VHT_LDPC", "TX_CBW_20_HT", "TX_CBW_20_HT_LDPC", "TX_CBW_20_NONHT", "RX_CBW_320", "RX_CBW_160",
    "RX_CBW_80", "RX_CBW_40", "RX_CBW_20", "TR_CBW_320_EHTSU", "TR_CBW_160_EHTSU", "TR_CBW_160_HESU",
    "TR_CBW_160_VHT", "TR_CBW_160_VHT_LDPC", "TR_CBW_80_EHTSU", "TR_CBW_80_HESU", "TR_CBW_80_VHT",
    "TR_CBW_80_VHT_LDPC", "TR_CBW_40_EHTSU", "TR_CBW_40_HESU", "TR_CBW_40_VHT", "TR_CBW_40_VHT_LDPC",
    "TR_CBW_40_HT", "TR_CBW_40_HT_LDPC", "TR_CBW_20_EHTSU", "TR_CBW_20_EHTSU_LDPC", "TR_CBW_20_HESU",
    "TR_CBW_20_HESU_LDPC", "TR_CBW_20_VHT", "TR_CBW_20_VHT_LDPC", "TR_CBW_20_HT", "TR_CBW_20_HT_LDPC",
    "TR_CBW_20_NONHT", "DEFAULT",
};

TEST(FrontEndModePreset, ListOrderAndMap) {
    const auto& list = FP::getPresetList();
    ASSERT_EQ(list.size(), std::size(kFrontEndOrder));
    // Comparing addresses shows that repeated calls return one list and not a new copy; the map is
    // checked the same way.
    EXPECT_EQ(&list, &FP::getPresetList());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->presetName, kFrontEndOrder[i]) << i;
    EXPECT_EQ(list.front(), FP::TX_CBW_320_EHTSU);
    EXPECT_EQ(list.back(), FP::DEFAULT);
    // The last of the 24 TX presets. The member is spelled NonHT while its preset name and map key
    // are spelled NONHT, so the member's spelling must not be found in the map.
    EXPECT_EQ(list[23], FP::TX_CBW_20_NonHT);
    const auto& map = FP::getPresetMap();
    EXPECT_EQ(map.size(), 54u);
    EXPECT_EQ(&map, &FP::getPresetMap());
    EXPECT_EQ(map.at("DEFAULT"), FP::DEFAULT);
    EXPECT_EQ(map.at("TX_CBW_20_NONHT"), FP::TX_CBW_20_NonHT);
    EXPECT_EQ(map.at("TR_CBW_20_HT"), FP::TR_CBW_20_HT);
    for (const char* absent : {"TX_CBW_20_NonHT", "tr_cbw_20_ht", "Preset_TX_20_20"})
        EXPECT_FALSE(map.contains(absent)) << absent;
}

// Every preset's values and description, derived here from its name with the rules of the set.
TEST(FrontEndModePreset, ValuesFollowTheName) {
    // Sampling rate in MHz for each bandwidth. 20 and 40 are sampled at their own width, the wider
    // ones at 1.25 times it: 80 gives 100 and 320 gives 400.
    const std::map<int, int> rate = {{20, 20}, {40, 40}, {80, 100}, {160, 200}, {320, 400}};
    // For each format part of a name, the number of the format enumerator and the word used for it
    // in the option text.
    const std::map<std::string, std::pair<int, std::string>> formats = {
        {"NONHT", {0, "nonht"}}, {"HT", {1, "ht"}}, {"VHT", {2, "vht"}}, {"HESU", {3, "hesu"}}, {"EHTSU", {5, "ehtsu"}}};
    for (const auto& p : FP::getPresetList()) {
        // DEFAULT has no side, bandwidth or format in its name, so the parsing below could not
        // handle it.
        if (p == FP::DEFAULT)
            continue;
        const std::string& name = p->presetName;
        const std::string side = name.substr(0, 2);
        // Skips the side and _CBW_, seven characters. TX_CBW_80_VHT_LDPC leaves 80_VHT_LDPC, which
        // splits into 80, VHT and LDPC; RX_CBW_80 leaves just 80, and format and suffix stay
        // empty.
        std::istringstream rest(name.substr(7));
        std::string bwText, fmtText, suffix;
        std::getline(rest, bwText, '_');
        std::getline(rest, fmtText, '_');
        std::getline(rest, suffix);
        const int bw = std::stoi(bwText);
        const double r = rate.at(bw);
        // Written as "not the other side" so that TR counts as both.
        const bool tx = side != "RX", rx = side != "TX";
        SCOPED_TRACE(name);
        const std::string rateOpt = "--rate " + std::to_string(rate.at(bw)) + "e6";
        // The ratios as they are spelled in the descriptions; the receive ratio is the inverse of
        // the transmit one, 0.8 against 1.25.
        const std::string t = r == bw ? "1.0" : "1.25", rr = r == bw ? "1.0" : "0.8";
        std::string options;
        if (tx) {
            const auto& [code, option] = formats.at(fmtText);
            // HESU and EHTSU use LDPC from 40 MHz up without saying so in the name. At 20 MHz the
            // suffix decides: TX_CBW_20_HESU is BCC and TX_CBW_20_HESU_LDPC is LDPC.
            const bool ldpc = suffix == "LDPC" || ((code == 3 || code == 5) && bw >= 40);
            EXPECT_EQ(static_cast<int>(p->format), code);
            EXPECT_EQ(p->coding, ldpc ? ChannelCodingEnum::LDPC : ChannelCodingEnum::BCC);
            EXPECT_EQ(p->txCBW, bw);
            EXPECT_EQ(p->txSamplingRate, r);
            EXPECT_EQ(p->txResampleRatio, r / bw);
            options = "--format " + option + " --coding " + (ldpc ? "ldpc" : "bcc") + " " + rateOpt +
                      " --tx-resample-ratio " + t + " --cbw " + bwText;
        } else {
            EXPECT_EQ(p->format, PacketFormatEnum::PacketFormat_Unknown);
            EXPECT_EQ(p->coding, ChannelCodingEnum::BCC);
            // One value set among the three is enough to fail this, so a receive preset cannot
            // carry part of a transmit setup.
            EXPECT_FALSE(p->txCBW || p->txSamplingRate || p->txResampleRatio);
            // A receive preset still needs the rate in its options. For TR the rate comes from the
            // transmit text, so it appears once.
            options = rateOpt;
        }
        if (rx) {
            EXPECT_EQ(p->rxCBW, bw);
            EXPECT_EQ(p->rxSamplingRate, r);
            EXPECT_EQ(p->rxResampleRatio, bw / r);
            options += " --rx-resample-ratio " + rr + " --rx-cbw " + bwText;
        } else {
            EXPECT_FALSE(p->rxCBW || p->rxSamplingRate || p->rxResampleRatio);
        }
        EXPECT_EQ(p->description, "Equivalent to \"" + options + "\"");
    }
}

TEST(FrontEndModePreset, Examples) {
    EXPECT_EQ(FP::TX_CBW_80_VHT->description,
              "Equivalent to \"--format vht --coding bcc --rate 100e6 --tx-resample-ratio 1.25 --cbw 80\"");
    EXPECT_EQ(FP::RX_CBW_320->description, "Equivalent to \"--rate 400e6 --rx-resample-ratio 0.8 --rx-cbw 320\"");
    EXPECT_EQ(FP::TR_CBW_20_HT_LDPC->description,
              "Equivalent to \"--format ht --coding ldpc --rate 20e6 --tx-resample-ratio 1.0 --cbw 20 "
              "--rx-resample-ratio 1.0 --rx-cbw 20\"");
    EXPECT_EQ(FP::TX_CBW_80_VHT->txResampleRatio, 1.25);
    EXPECT_EQ(FP::RX_CBW_80->rxResampleRatio, 0.8);
    EXPECT_EQ(FP::RX_CBW_40->rxResampleRatio, 1.0);
    EXPECT_EQ(FP::TX_CBW_20_HESU->coding, ChannelCodingEnum::BCC);
    EXPECT_EQ(FP::TX_CBW_40_HESU->coding, ChannelCodingEnum::LDPC);
    EXPECT_EQ(FP::TX_CBW_40_EHTSU->coding, ChannelCodingEnum::LDPC);
    EXPECT_EQ(FP::DEFAULT->description, "Equivalent to TR_CBW_20_HT");
    EXPECT_EQ(FP::DEFAULT->txResampleRatio, 1.0);
    EXPECT_EQ(FP::DEFAULT->rxResampleRatio, 1.0);
}

TEST(FrontEndModePreset, EqualityOrderingAndStream) {
    // DEFAULT behaves like TR_CBW_20_HT but has its own name, so the two are not equal, and it
    // sorts first because D comes before T.
    EXPECT_FALSE(*FP::DEFAULT == *FP::TR_CBW_20_HT);
    EXPECT_TRUE(*FP::DEFAULT < *FP::TR_CBW_20_HT);
    EXPECT_FALSE(*FP::TR_CBW_20_HT < *FP::DEFAULT);
    EXPECT_TRUE(*FP::DEFAULT == *FP::DEFAULT);
    EXPECT_FALSE(*FP::DEFAULT < *FP::DEFAULT);
    EXPECT_TRUE(*FP::TX_CBW_20_HT < *FP::TX_CBW_20_HT_LDPC);  // a proper prefix sorts first
    std::ostringstream os;
    os << *FP::DEFAULT;
    EXPECT_EQ(os.str(), "presetName: DEFAULT description: Equivalent to TR_CBW_20_HT");
}

TEST(FrontEndModePreset, Listing) {
    const std::string text = FP::printHelpContentForFrontEndModePreset();
    const std::string rule(85, '-');
    std::string expected = "\n\nZuvevuriru supports the following COTS NIC/SDR frontend mode presets:\n" + rule + "\n";
    // Names are right-aligned to 20 columns, the length of TX_CBW_20_EHTSU_LDPC. A longer name
    // would make the unsigned subtraction wrap and the string constructor throw, so the width has
    // to grow with the longest name.
    for (const auto& p : FP::getPresetList())
        expected += std::string(20 - p->presetName.size(), ' ') + p->presetName + ": " + p->description +
                    (p->txCBW == 320.0 ? " (Tx refused: no 320 MHz EHT PPDU is built)" : "") + "\n";
    expected += rule + "\n\n";
    EXPECT_EQ(text, expected);
    // DEFAULT has 7 characters and so gets 13 spaces.
    EXPECT_NE(text.find("\n             DEFAULT: Equivalent to TR_CBW_20_HT\n"), std::string::npos);
    EXPECT_NE(text.find("\nTX_CBW_20_EHTSU_LDPC: "), std::string::npos);
    // The presets whose Tx part the transmitter always refuses say so; the Rx one does not.
    for (const char* name : {"TX_CBW_320_EHTSU", "TR_CBW_320_EHTSU", "RX_CBW_320"}) {
        // The colon after the name selects the listing line of that very preset; the text is then
        // cut at the first line break before its ending is checked.
        const auto line = text.substr(text.find(std::string(name) + ": "));
        EXPECT_EQ(line.substr(0, line.find('\n')).ends_with(" (Tx refused: no 320 MHz EHT PPDU is built)"),
                  std::string(name) != "RX_CBW_320")
            << name;
    }
}

// Each row holds bandwidth, rate, transmit ratio and receive ratio. They are kept as text because
// the descriptions spell them unevenly: 20 to 100 has the ratio 5, but 40 to 200 has 5.0, so the
// wording cannot be computed from the numbers.
const char* const kResamplingPairs[][4] = {
    {"20", "20", "1.0", "1.0"},   {"20", "25", "1.25", "0.8"},  {"20", "40", "2.0", "0.5"},
    {"20", "50", "2.5", "0.4"},   {"20", "100", "5", "0.2"},    {"20", "200", "10", "0.1"},
    {"40", "40", "1.0", "1.0"},   {"40", "50", "1.25", "0.8"},  {"40", "100", "2.5", "0.4"},
    {"40", "200", "5.0", "0.2"},  {"80", "100", "1.25", "0.8"}, {"80", "200", "2.5", "0.4"},
    {"160", "200", "1.25", "0.8"},
};

TEST(SDRResamplingPreset, ListValuesAndDescriptions) {
    const auto& list = RP::getPresetList();
    ASSERT_EQ(list.size(), 39u);
    EXPECT_EQ(&list, &RP::getPresetList());
    EXPECT_EQ(list.front(), RP::Preset_TX_20_20);
    EXPECT_EQ(list.back(), RP::Preset_TR_160_200);
    const char* sides[] = {"TX", "RX", "TR"};
    for (int s = 0; s < 3; ++s) {
        for (int row = 0; row < 13; ++row) {
            // The list holds the 13 pairs once per side, in the order TX, RX, TR. TR_160_200 is
            // thus at 2 * 13 + 12 = 38, the last of 39.
            const auto& p = list[s * 13 + row];
            const auto& [cbwText, rateText, t, r] = kResamplingPairs[row];
            const double cbw = std::stod(cbwText), rate = std::stod(rateText);
            // Side 0 transmits, side 1 receives and side 2 does both.
            const bool tx = s != 1, rx = s != 0;
            SCOPED_TRACE(p->presetName);
            EXPECT_EQ(p->presetName, std::string(sides[s]) + "_" + cbwText + "_" + rateText);
            std::string options = std::string("--rate ") + rateText + "e6";
            if (tx)
                options += std::string(" --tx-resample-ratio ") + t;
            if (rx)
                options += std::string(" --rx-resample-ratio ") + r;
            EXPECT_EQ(p->description, "Equivalent to \"" + options + "\"");
            // The side a preset does not serve must be empty, not zero. The ratios are computed
            // with the same division, so exact equality holds: 200 / 20 is 10 for transmit and 20
            // / 200 is 0.1 for receive.
            EXPECT_EQ(p->txCBW, tx ? std::optional(cbw) : std::nullopt);
            EXPECT_EQ(p->txSamplingRate, tx ? std::optional(rate) : std::nullopt);
            EXPECT_EQ(p->txResampleRatio, tx ? std::optional(rate / cbw) : std::nullopt);
            EXPECT_EQ(p->rxCBW, rx ? std::optional(cbw) : std::nullopt);
            EXPECT_EQ(p->rxResampleRatio, rx ? std::optional(cbw / rate) : std::nullopt);
        }
    }
    const auto& map = RP::getPresetMap();
    EXPECT_EQ(map.size(), 39u);
    for (const char* key : {"TX_20_20", "RX_160_200", "TR_40_200"})
        EXPECT_TRUE(map.contains(key)) << key;
    // The keys are the preset names, without the Preset_ of the member names.
    EXPECT_FALSE(map.contains("Preset_TX_20_20"));
    EXPECT_EQ(map.at("TR_40_100"), RP::Preset_TR_40_100);
    EXPECT_EQ(RP::Preset_TX_20_200->txResampleRatio, 10.0);
    EXPECT_EQ(RP::Preset_RX_20_200->rxResampleRatio, 0.1);
}

TEST(SDRResamplingPreset, StreamOrderingAndListing) {
    std::ostringstream os;
    os << *RP::Preset_TX_20_20;
    // Numbers print with six decimals and an absent value prints as null.
    EXPECT_EQ(os.str(),
              "presetName: TX_20_20 txCBW: 20.000000 txSamplingRate: 20.000000 rxCBW: null rxSamplingRate: null");
    // The order does not follow the names, as TR would come before TX. The results fit the rule
    // that an empty optional is less than a set one: RX lacks the transmit values and comes first,
    // TX lacks the receive values and comes next, TR has both.
    EXPECT_TRUE(*RP::Preset_TX_40_40 < *RP::Preset_TR_40_40);
    EXPECT_TRUE(*RP::Preset_RX_40_40 < *RP::Preset_TX_40_40);
    EXPECT_FALSE(*RP::Preset_TX_40_40 < *RP::Preset_RX_40_40);
    EXPECT_FALSE(*RP::Preset_TX_40_40 == *RP::Preset_TR_40_40);
    EXPECT_TRUE(*RP::Preset_TX_40_40 == *RP::Preset_TX_40_40);
    const std::string text = RP::printHelpContentForSDRResamplingPreset();
    const std::string rule(85, '-');
    EXPECT_TRUE(text.starts_with("\n\nZuvevuriru supports the following SDR resampling presets:\n" + rule + "\n"));
    // Names are right-aligned to 12 columns here: 4 spaces before TX_20_20 and 2 before
    // TR_160_200.
    EXPECT_NE(text.find("\n    TX_20_20: Equivalent to \"--rate 20e6 --tx-resample-ratio 1.0\"\n"), std::string::npos);
    EXPECT_NE(text.find("\n  TR_160_200: Equivalent to \"--rate 200e6 --tx-resample-ratio 1.25 --rx-resample-ratio 0.8\"\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\n" + rule + "\n\n"));
    // Two line breaks before the heading, one after it, one after the rule, 39 presets, then one
    // after the closing rule and one empty line: 45.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 1 + 1 + 39 + 2);
}

}  // namespace
