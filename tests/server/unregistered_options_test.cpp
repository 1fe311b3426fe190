#include <gtest/gtest.h>

#include "nic/nic_portal.h"
#include "server/command_execution_service.h"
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
        EXPECT_STREQ(error.what(),
                     "<virtualsdr6> and all its plugins DO NOT support the option string \"--no-such-option 3\"");
    }
    EXPECT_THROW(service.executeCommand("-i nosuchradio0"), OperatorInputError);
    // Without an interface nothing is verified.
    EXPECT_NO_THROW(service.executeCommand("--no-such-option 3 --mcs 2"));
}

}  // namespace
