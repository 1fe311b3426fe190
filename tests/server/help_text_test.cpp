#include <gtest/gtest.h>

#include <boost/program_options.hpp>

#include "frame/tx_parameters.h"
#include "nic/sdr_hal_configuration.h"
#include "server/command_execution_service.h"
#include "server/tx_option_translation.h"

namespace {

// True when `text` is well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool isUTF8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        uint32_t code = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string helpText() { return CommandExecutionServiceImpl().helpText(); }

TEST(HelpText, IsUTF8WithItsSignsAndWithoutTheOldSlips) {
    EXPECT_FALSE(isUTF8("CBW \xA1\xDD 40MHz"));  // the validator refuses the old two-byte sign
    EXPECT_FALSE(isUTF8("\xC0\xAF"));            // an overlong form
    const auto help = helpText();
    EXPECT_TRUE(isUTF8(help));
    EXPECT_NE(help.find("require LDPC when CBW \u2265 40MHz"), std::string::npos);
    EXPECT_NE(help.find("15\u00B0 phase mismatch"), std::string::npos);
    for (const char* slip : {"under the hold", "walk around", "Software-Define Radio", "bounded to",
                             "multiple command sentence ", ".csi file"})
        EXPECT_EQ(help.find(slip), std::string::npos) << slip;
}

// The guard interval the help states as a format's default is the one a sentence naming only the
// format gives its frames.
TEST(HelpText, StatesTheGuardIntervalEachFormatGets) {
    const auto help = helpText();
    EXPECT_NE(help.find("Default: 800 ns for nonHT/HT/VHT, 3200 ns for HESU/EHTSU"), std::string::npos);
    const std::pair<const char*, GuardIntervalEnum> cases[] = {
        {"nonHT", GuardIntervalEnum::GI_800}, {"HT", GuardIntervalEnum::GI_800},
        {"VHT", GuardIntervalEnum::GI_800},   {"HESU", GuardIntervalEnum::GI_3200},
        {"EHTSU", GuardIntervalEnum::GI_3200},
    };
    const CommandExecutionServiceImpl service;
    for (const auto& [format, interval] : cases) {
        ZuvevuriruFrameTxParameters parameters;
        applyTxOptions(parameters, service.parseSentence(std::string("--format ") + format).values);
        EXPECT_EQ(parameters.guardInterval, interval) << format;
        EXPECT_NE(help.find(std::string("  - ") + format + ": "), std::string::npos) << format;
    }
}

// Values the transmitter always refuses are not offered: 1.6 us on HE and EHT (the command line
// builds the 4x LTF, which goes with 0.8 and 3.2 us only) and 320 MHz (no 320 MHz EHT PPDU).
TEST(HelpText, OffersNoValueTheTransmitterRefuses) {
    const auto help = helpText();
    EXPECT_NE(help.find("  - HESU/EHTSU: 800, 3200\n"), std::string::npos);
    EXPECT_NE(help.find("  - VHT/HESU/EHTSU: 20, 40, 80, 160\n"), std::string::npos);
    EXPECT_EQ(help.find("1600"), std::string::npos);
}

// Help of the radio: the plot engine used when none is named is the stated default, and options
// without effect say so.
TEST(HelpText, RadioOptionsStateTheirDefaultsAndTheirLackOfEffect) {
    const auto& radio = *SDRHALConfiguration::HALOptionsDescription();
    boost::program_options::variables_map values;
    std::vector<std::string> words{"--plot-engine"};
    boost::program_options::store(boost::program_options::command_line_parser(words).options(radio).run(), values);
    EXPECT_EQ(values["plot-engine"].as<std::string>(), "qt");
    const auto description = [&radio](const char* name) { return radio.find(name, false).description(); };
    EXPECT_NE(description("plot-engine").find("qt (default)"), std::string::npos);
    for (const char* name : {"rx-cp-offset", "enable-1ant-tx-4-extra-sounding"})
        EXPECT_NE(description(name).find("No effect on any radio"), std::string::npos) << name;
    for (const char* name : {"txpower", "rx-gain", "agc", "tx-ant", "rx-ant", "clock-source", "master-clock-rate", "filter-bw"})
        EXPECT_NE(description(name).find("No effect on the virtual radio"), std::string::npos) << name;
}

}  // namespace
