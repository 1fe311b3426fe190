#include <gtest/gtest.h>

#include <boost/program_options.hpp>

#include "server/command_execution_service.h"
#include "operator_error_expectation.h"
#include "server/command_options.h"

namespace po = boost::program_options;

namespace {

// The value an option has after parsing a sentence, as text; "absent" when it is not in the map,
// "present" for a switch.
std::string valueAfter(const po::options_description& group, const std::string& sentence, const std::string& name) {
    std::vector<std::string> ignored;
    po::variables_map values;
    po::store(CommandOptions::parseAllowingUnregistered(CommandOptions::splitWords(sentence), group, ignored), values);
    po::notify(values);
    if (!values.count(name)) return "absent";
    const auto& value = values[name].value();
    if (value.empty()) return "present";
    // A switch stores an empty text.
    if (const auto* text = boost::any_cast<std::string>(&value)) return text->empty() ? "present" : *text;
    if (const auto* number = boost::any_cast<unsigned>(&value)) return std::to_string(*number);
    if (const auto* real = boost::any_cast<double>(&value)) return std::to_string(*real);
    if (const auto* flag = boost::any_cast<bool>(&value)) return *flag ? "true" : "false";
    if (const auto* list = boost::any_cast<std::vector<std::string>>(&value)) {
        std::string joined;
        for (const auto& entry : *list) joined += (joined.empty() ? "" : "|") + entry;
        return joined;
    }
    return "unknown type";
}

struct OptionCase {
    const char* group;
    const char* sentence;
    const char* option;
    const char* expected;
};

TEST(OptionGroups, EveryOptionWithItsTypeDefaultImplicitValueAndShortForm) {
    const CommandExecutionServiceImpl service;
    const std::map<std::string, std::shared_ptr<po::options_description>> groups{
        {"startup", service.getStartupOptions()},
        {"platform", service.getPlatformOptions()},
        {"tx", service.getTxOptions()},
        {"precoding", service.getPrecodingOptions()},
    };
    const OptionCase cases[] = {
        {"startup", "", "plugin-dir", "absent"},
        {"startup", "--plugin-dir /x/y", "plugin-dir", "/x/y"},
        {"startup", "--plugin-dir=/x", "plugin-dir", "/x"},
        {"startup", "--plugin /x", "plugin-dir", "absent"},  // no abbreviations
        {"startup", "-d vv", "display-level", "vv"},
        {"startup", "-dinfo", "display-level", "info"},
        {"startup", "--log-level platform:debug detail --skip-nic", "log-level", "platform:debug|detail"},
        {"startup", "--file-log-level a=b", "file-log-level", "a=b"},
        {"startup", "", "skip-nic", "absent"},
        {"startup", "--skip-nic", "skip-nic", "present"},
        {"platform", "-i virtualsdr0", "interface", "virtualsdr0"},
        {"platform", "", "interface", "absent"},
        {"platform", "--list-presets", "list-presets", "present"},
        {"platform", "--list-resampling-presets", "list-resampling-presets", "present"},
        {"platform", "-h", "help", "present"},
        {"platform", "", "quit", "absent"},
        {"platform", "--quit", "quit", "0"},
        {"platform", "-q 3", "quit", "3"},
        {"platform", "--quit=2", "quit", "2"},
        {"tx", "", "format", "HT"},
        {"tx", "--format VHT", "format", "VHT"},
        {"tx", "", "cbw", "20"},
        {"tx", "", "mcs", "0"},
        {"tx", "", "sts", "1"},
        {"tx", "", "ess", "0"},
        {"tx", "", "gi", "absent"},
        {"tx", "--gi 400", "gi", "400"},
        {"tx", "", "coding", "BCC"},
        {"tx", "", "extended-range", "absent"},
        {"tx", "--extended-range", "extended-range", "present"},
        {"tx", "", "high-doppler", "absent"},
        {"tx", "--high-doppler", "high-doppler", "10"},
        {"tx", "--high-doppler 20", "high-doppler", "20"},
        {"tx", "--prefer-ampdu", "prefer-ampdu", "present"},
        {"precoding", "", "precoding-distance", "absent"},
        {"precoding", "--precoding-distance 2.5", "precoding-distance", "2.500000"},
        {"precoding", "--precoding-for-prehe true", "precoding-for-prehe", "true"},
        {"precoding", "--precoding-for-prehe 0", "precoding-for-prehe", "false"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueAfter(*groups.at(c.group), c.sentence, c.option), c.expected) << c.group << ": " << c.sentence;
}

// A value an option does not accept is refused with one line naming the option, the text and what
// is accepted; numbers are never wrapped into their field (--mcs 256 was once MCS 0).
TEST(OptionGroups, MalformedValuesAreOperatorErrors) {
    const CommandExecutionServiceImpl service;
    const std::pair<const char*, const char*> cases[] = {
        {"--cbw wide", "the argument ('wide') for option '--cbw' is invalid; accepted: 20, 40, 80, 160, 320 (see --help)"},
        {"--cbw 30", "('30') for option '--cbw'"},
        {"--mcs -1x", "('-1x') for option '--mcs' is invalid; accepted: a whole number from 0 to 15"},
        {"--mcs 256", "('256') for option '--mcs'"},
        {"--mcs 263", "('263') for option '--mcs'"},
        {"--mcs 4294967296", "('4294967296') for option '--mcs'"},
        {"--sts 5", "('5') for option '--sts' is invalid; accepted: a whole number from 1 to 4"},
        {"--sts 0", "('0') for option '--sts'"},
        {"--ess x", "('x') for option '--ess' is invalid; accepted: a whole number from 0 to 7"},
        {"--gi 123", "('123') for option '--gi' is invalid; accepted: 400, 800, 3200"},
        {"--gi 1600", "('1600') for option '--gi'"},
        {"--high-doppler 15", "('15') for option '--high-doppler' is invalid; accepted: 10, 20"},
        {"--coding turbo", "('turbo') for option '--coding' is invalid; accepted: BCC, LDPC"},
        {"--quit=-1", "('-1') for option '--quit' is invalid; accepted: a whole number from 0 to 4294967295"},
        {"--quit soon", "('soon') for option '--quit'"},
        {"--format HT --format VHT", "option '--format' cannot be specified more than once"},
        {"--precoding-distance far", "('far') for option '--precoding-distance' is invalid; accepted: a finite decimal"},
        {"--precoding-distance inf", "('inf') for option '--precoding-distance'"},
        {"--precoding-for-prehe maybe", "('maybe') for option '--precoding-for-prehe' is invalid; accepted: true or false"},
        {"-i", "the required argument for option '--interface' is missing"},
    };
    for (const auto& [sentence, text] : cases) {
        expectOperatorError([&] { service.parseSentence(sentence); }, sentence, text);
    }
    // The edges of the ranges are accepted, in the forms the parser took before.
    const auto parse = service.parseSentence("--mcs 15 --sts 4 --ess 7 --quit=4294967295 --coding ldpc "
                                             "--precoding-for-prehe yes --precoding-distance 1e3");
    EXPECT_EQ(parse.values["mcs"].as<unsigned>(), 15U);
    EXPECT_EQ(parse.values["quit"].as<unsigned>(), 4294967295U);
    EXPECT_EQ(parse.values["coding"].as<std::string>(), "ldpc");
    EXPECT_TRUE(parse.values["precoding-for-prehe"].as<bool>());
    EXPECT_DOUBLE_EQ(parse.values["precoding-distance"].as<double>(), 1000.0);
}

TEST(OptionGroups, SentenceParseLeavesUnknownWordsInOrder) {
    const CommandExecutionServiceImpl service;
    const auto parse = service.parseSentence("-i virtualsdr0 --freq 5200 --mcs 3 stray --preset=X --plugin-dir /p");
    EXPECT_EQ(parse.unrecognised,
              (std::vector<std::string>{"--freq", "5200", "stray", "--preset=X", "--plugin-dir", "/p"}));
    EXPECT_EQ(parse.values["mcs"].as<unsigned>(), 3U);
}

TEST(OptionGroups, HelpListsEveryGroupInOrder) {
    const CommandExecutionServiceImpl service;
    const auto help = service.helpText();
    const char* const sections[] = {
        "*Startup Options*",      "Platform Startup Options:",
        "*Platform Options*",     "Platform Options:",
        "*Packet Injection (Tx) Parameter Options*",
        "Packet Injection (Tx) Options for All Type of Frontends (COTS Wi-Fi NIC/SDR):",
        "*Precoding Options (only for SDR frontend)*", "Signal Precoding Options for SDR Frontends:",
        "*Frontend options for COTS Wi-Fi NIC and SDR*", "Software-Defined Radio (SDR) Frontend Options",
        "*Plugin Options*",
    };
    std::size_t previous = 0;
    for (const auto* section : sections) {
        const auto position = help.find(section, previous);
        ASSERT_NE(position, std::string::npos) << section;
        previous = position;
    }
}

}  // namespace
