// The SDR front-end option group: its printed help, defaults, implicit values
// and the errors the option library raises for it.
#include <gtest/gtest.h>

#include <boost/program_options.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "nic/sdr_hal_configuration.h"
#include "platform/castrelle/virtual_rx_decoding.h"
#include "tests/nic/golden_text.h"
#include "tests/nic/nic_test_support.h"

namespace po = boost::program_options;

namespace {

// Splits the text the way a shell would: blanks separate tokens, quotes group them and a backslash
// escapes, so --tx-channel "0,1" arrives as the two tokens --tx-channel and 0,1. Nothing is caught
// here, so an error from the parser or from store reaches the calling test.
po::variables_map parse(const std::string& text) {
    const auto tokens = po::split_unix(text, " \t", "'\"", "\\");
    po::variables_map vm;
    // With guessing switched off, a shortened name such as --fre counts as unregistered and is
    // passed over; with guessing it would set freq. store also fills in the defaults of options
    // the text leaves out, which is why vm can hold keys nobody typed.
    po::store(po::command_line_parser(tokens)
                  .options(*SDRHALConfiguration::HALOptionsDescription())
                  .style(po::command_line_style::unix_style & ~po::command_line_style::allow_guessing)
                  .allow_unregistered()
                  .run(),
              vm);
    po::notify(vm);
    return vm;
}

TEST(SDRHardwareOptions, PrintedHelpMatchesTheGoldenText) {
    std::ostringstream help;
    help << *SDRHALConfiguration::HALOptionsDescription();
    nic_test::expectGoldenText(help.str(), "sdr_frontend_options_help.txt");
    // The exact count means that adding or removing an option has to be acknowledged here as well
    // as in the golden text.
    EXPECT_EQ(SDRHALConfiguration::HALOptionsDescription()->options().size(), 46U);
}

// The default the help of --rx-sensitivity names is the one a radio without the
// option decodes with; given, the option's value is used.
TEST(SDRHardwareOptions, RxSensitivityHelpNamesTheDefaultARadioUses) {
    // The false asks for a whole-name match. The reference outlives the temporary pointer because
    // every call hands out the same kept description.
    const auto& option = SDRHALConfiguration::HALOptionsDescription()->find("rx-sensitivity", false);
    // The g format drops trailing zeros, so a default of 2.0 would have to read "Default: 2 dB" in
    // the help.
    const auto documented = fmt::format("Default: {:g} dB", AbstractSDRFrontEnd::kDefaultRxSensitivityDb);
    EXPECT_NE(option.description().find(documented), std::string::npos) << option.description();
    auto nic = nic_test::nicOn("virtualsdr870", 5300e6);
    const auto radio = nic_test::virtualRadioOf(nic);
    EXPECT_EQ(basebandRxParameters(radio->getSettings(), 0, false).rxSensitivity,
              AbstractSDRFrontEnd::kDefaultRxSensitivityDb);
    // 3.5 has an exact binary form, so the equality check below needs no tolerance.
    nic->getConfiguration()->parseAndExecuteCommands("--rx-sensitivity 3.5");
    EXPECT_EQ(basebandRxParameters(radio->getSettings(), 0, false).rxSensitivity, 3.5);
}

// The vector has its full size before any thread starts, so each thread writes only its own slot
// and no lock is needed. The slots are read only after every join.
TEST(SDRHardwareOptions, ConcurrentFirstCallsShareOneDescription) {
    std::vector<std::thread> threads;
    std::vector<const po::options_description*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = SDRHALConfiguration::HALOptionsDescription().get(); });
    for (auto& t : threads) t.join();
    for (const auto* d : seen) EXPECT_EQ(d, SDRHALConfiguration::HALOptionsDescription().get());
}

TEST(SDRHardwareOptions, DefaultsAreMarkedDefaulted) {
    // The unknown option and the stray word must neither raise an error nor disturb the defaults.
    const auto vm = parse("--some-plugin-option 3 stray");
    struct Expected {
        const char* key;
        std::string text;
    };
    for (const auto& [key, text] : {Expected{"preset", "Default"}, Expected{"freq", "2412"},
                                    Expected{"tx-ant", "TX/RX"}, Expected{"rx-ant", "TX/RX"},
                                    Expected{"txpower", "0.75"}, Expected{"rx-gain", "0.65"},
                                    Expected{"clock-source", "internal"}}) {
        // Stops the test on a missing key, because as() on an empty entry would throw instead of
        // naming the key. These values are stored as text, so "2412.0" would not equal "2412".
        ASSERT_EQ(vm.count(key), 1U) << key;
        EXPECT_TRUE(vm[key].defaulted()) << key;
        EXPECT_EQ(vm[key].as<std::string>(), text) << key;
    }
    // as() does not convert between types: the option must be declared as uint32_t, or this
    // throws.
    for (const char* key : {"txcm", "rxcm", "mt"}) {
        EXPECT_TRUE(vm[key].defaulted()) << key;
        EXPECT_EQ(vm[key].as<uint32_t>(), 1U) << key;
    }
    EXPECT_TRUE(vm["agc"].defaulted());
    EXPECT_FALSE(vm["agc"].as<bool>());
    // Options without a default are absent from the map, so readers must check count before asking
    // for a value.
    for (const char* key : {"plot", "plot-engine", "rate", "resampling", "split"}) EXPECT_EQ(vm.count(key), 0U) << key;
}

TEST(SDRHardwareOptions, ImplicitValuesListsAndShortName) {
    struct Case {
        const char* text;
        const char* key;
        std::string expected;
    };
    // An implicit value applies only when the option is given with no value: --plot alone yields
    // absolute, --plot log yields log.
    const Case cases[] = {
        {"--plot", "plot", "absolute"},
        {"--plot log", "plot", "log"},
        {"--plot-engine", "plot-engine", "qt"},
        {"--plot-engine=qt", "plot-engine", "qt"},
        {"-p TR_CBW_40_HT", "preset", "TR_CBW_40_HT"},
        {"-pTR_CBW_40_HT", "preset", "TR_CBW_40_HT"},
        {"--tx-channel \"0,1\"", "tx-channel", "0,1"},
    };
    for (const auto& c : cases) {
        const auto vm = parse(c.text);
        EXPECT_EQ(vm[c.key].as<std::string>(), c.expected) << c.text;
    }
    EXPECT_TRUE(parse("--agc")["agc"].as<bool>());
    EXPECT_FALSE(parse("--agc")["agc"].defaulted());
    // One occurrence takes several tokens and repeated occurrences append in order, but a comma
    // does not split: a,b stays one element.
    EXPECT_EQ(parse("--resampling a b")["resampling"].as<std::vector<std::string>>(),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parse("--resampling a,b")["resampling"].as<std::vector<std::string>>(),
              (std::vector<std::string>{"a,b"}));
    EXPECT_EQ(parse("--resampling a --freq 5180 --resampling b")["resampling"].as<std::vector<std::string>>(),
              (std::vector<std::string>{"a", "b"}));
    // Abbreviated long names are not recognised: they are someone else's options.
    EXPECT_EQ(parse("--fre 5180")["freq"].as<std::string>(), "2412");
}

TEST(SDRHardwareOptions, BadValuesAndRepeatsFailInTheOptionLibrary) {
    // Covers text that is not a number, trailing characters after one (3x), a fraction for an
    // integer, a repeated single-use option, a missing value and a word that is no boolean. Only
    // the common base class po::error is required, not a particular subclass.
    for (const char* text : {"--txcm x", "--rxcm 3x", "--rx-cbw 20MHz", "--mt 1.5", "--tx-from-file-delay soon",
                             "--freq 2412 --freq 5180", "--txcm 1 --txcm 3", "--rate", "--agc maybe"}) {
        EXPECT_THROW(parse(text), po::error) << text;
    }
}

}  // namespace
