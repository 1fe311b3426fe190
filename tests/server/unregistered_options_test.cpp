#include <gtest/gtest.h>

#include "nic/nic_portal.h"
#include "server/command_execution_service.h"
#include "operator_error_expectation.h"
#include "server_test_environment.h"

namespace {

TEST(UnregisteredOptions, EveryWordIsCheckedAgainstEveryGroup) {
    CommandExecutionServiceImpl service;
    const auto nic = NICPortal::getInstance()->getNIC("virtualsdr5");
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"--freq 5200 --preset TR_CBW_40_HT", ""},
        // Start-up options reach the rest text in the worker's pass and are known.
        {"--plugin-dir /opt/p --skip-nic -d info --freq 5200", ""},
        {"--no-such-option 3", "--no-such-option 3"},
        {"stray", "stray"},
        {"--freq 5200 stray --tx-ant TX/RX", "stray"},
        // A trailing comment is not checked.
        {"--freq 5200 # note --anything", ""},
        {"--freq 5200 // note", ""},
        // Characters that begin comments, inside values, hide nothing after them.
        {"--tx-ant TX/RX#1 --bogus", "--bogus"},
        {"--plugin-dir /opt/%p --bogus", "--bogus"},
        {"--plugin-dir /a|b --bogus x", "--bogus x"},
        {"--plugin-dir \"/a b\" --freq 5200", ""},
    };
    for (const auto& [options, unknown] : cases)
        EXPECT_EQ(service.checkUnregisteredProgramOptions(options, nic), unknown) << options;
}

TEST(UnregisteredOptions, SentenceWithUnknownOptionIsAnOperatorError) {
    CommandExecutionServiceImpl service;
    try {
        service.executeCommand("-i virtualsdr6 --freq 5200 --no-such-option 3");
        FAIL() << "the sentence was accepted";
    } catch (const UnsupportedOptionError& error) {
        EXPECT_STREQ(error.what(), "<virtualsdr6> and all its plugins DO NOT support the option string \"--no-such-option "
                                   "3\"; see --help for the accepted options");
    }
    EXPECT_THROW(service.executeCommand("-i nosuchradio0"), OperatorInputError);
}

// A sentence without an interface takes the platform's own options only: unknown words and Tx
// options, which would have nothing to apply to, are refused; start-up options and a trailing
// comment pass.
TEST(UnregisteredOptions, SentenceWithoutInterfaceRefusesWhatItCannotApply) {
    CommandExecutionServiceImpl service;
    const std::pair<const char*, const char*> refused[] = {
        {"--no-such-option 3", "the platform does not support the option string \"--no-such-option 3\""},
        {"--quit 0 stray", "option string \"stray\""},
        {"--freq 5200", "option string \"--freq 5200\""},
        {"--mcs 2 --format VHT", "--format --mcs given without an interface"},
        {"--precoding-distance 2", "--precoding-distance given without an interface"},
    };
    for (const auto& [sentence, text] : refused) {
        expectOperatorError([&] { service.checkSentenceWithoutInterface(service.parseSentence(sentence)); }, sentence,
                            text);
    }
    for (const char* sentence : {"--plugin-dir /p -d info", "--log-level debug --skip-nic # a note", "--help"})
        EXPECT_NO_THROW(service.checkSentenceWithoutInterface(service.parseSentence(sentence))) << sentence;
}

}  // namespace
