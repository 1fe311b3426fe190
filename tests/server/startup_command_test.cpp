#include <gtest/gtest.h>

#include "nic/plugin_manager.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/logging_service.h"
#include "server/command_execution_service.h"
#include "operator_error_expectation.h"
#include "server_test_environment.h"

namespace {

using Aspect = ZuvevuriruLoggerAspect;
using Level = ZuvevuriruLoggerLevel;

class StartupCommands : public ::testing::Test {
protected:
    void SetUp() override {
        savedPluginDir = ZuvevuriruPluginManager::pluginDir;
        logger->setLevelAll(Level::Info);
    }
    void TearDown() override {
        ZuvevuriruPluginManager::pluginDir = savedPluginDir;
        logger->setLevelAll(Level::Info);
        GlobalPreference::getRuntimeTransientInstance()->remove("skip-nic");
    }

    std::shared_ptr<LoggingService> logger = LoggingService::getInstance();
    CommandExecutionServiceImpl service;
    std::string savedPluginDir;
};

TEST_F(StartupCommands, LevelsForAllAspectsOrOne) {
    struct Case {
        const char* sentence;
        Level platform;
        Level plugin;
    };
    const Case cases[] = {
        {"-d DEBUG ", Level::Debug, Level::Debug},
        {"--display-level '  Warning '", Level::Warning, Level::Warning},
        {"--log-level platform:debug detail", Level::Detail, Level::Detail},
        {"--log-level detail platform:debug", Level::Debug, Level::Detail},
        {"--log-level platform::vv", Level::VeryVerbose, Level::Info},
        // The form the help text documents.
        {"--log-level plugin=error", Level::Info, Level::Error},
        {"-d error --log-level platform:v", Level::Verbose, Level::Error},
        {"--log-level platform:debug --log-level plugin:warning", Level::Debug, Level::Warning},
        {"--file-log-level debug", Level::Debug, Level::Info},
        {"-i virtualsdr0 --mcs 3 --no-such-option", Level::Info, Level::Info},
    };
    for (const auto& c : cases) {
        logger->setLevelAll(Level::Info);
        service.executeStartupCommand(c.sentence);
        EXPECT_EQ(logger->getLevel(Aspect::Platform), c.platform) << c.sentence;
        EXPECT_EQ(logger->getLevel(Aspect::Plugin), c.plugin) << c.sentence;
    }
}

TEST_F(StartupCommands, PluginFolderAndNICDetectionSwitch) {
    service.executeStartupCommand("--plugin-dir \"/opt/my plugins\"");
    EXPECT_EQ(ZuvevuriruPluginManager::pluginDir, "/opt/my plugins");
    // An abbreviation is no option of the platform: refused, the folder kept.
    EXPECT_THROW(service.executeStartupCommand("--plugin /elsewhere"), UnsupportedOptionError);
    EXPECT_EQ(ZuvevuriruPluginManager::pluginDir, "/opt/my plugins");

    const auto transient = GlobalPreference::getRuntimeTransientInstance();
    service.executeStartupCommand("-i virtualsdr0");
    EXPECT_FALSE(transient->getBoolOptional("skip-nic").has_value());
    service.executeStartupCommand("--skip-nic");
    EXPECT_EQ(transient->getBoolOptional("skip-nic"), true);
}

// Parser errors, unknown levels and values that the sentence's groups refuse are the operator's
// mistakes, raised before anything of the sentence is applied.
TEST_F(StartupCommands, MistakesAreOperatorErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"--plugin-dir /a --plugin-dir /b", "option '--plugin-dir' cannot be specified more than once (see --help)"},
        {"--plugin-dir", "the required argument for option '--plugin-dir' is missing (see --help)"},
        {"--skip-nic --skip-nic", "'--skip-nic' cannot be specified more than once"},
        {"-d loud", "the level ('loud') of option '--display-level' is invalid; accepted: veryverbose (vv), verbose (v), "
                    "debug, detail, info, warning, error"},
        {"--log-level platform:loud", "the level ('loud') of option '--log-level'"},
        {"--log-level a:b:c", "the entry ('a:b:c') of option '--log-level' is invalid"},
        {"--log-level sky:debug", "the entry ('sky:debug')"},
        {"-i virtualsdr0 --mcs x", "the argument ('x') for option '--mcs' is invalid; accepted: a whole number from 0 to 15"},
        {"-i", "the required argument for option '--interface' is missing"},
    };
    for (const auto& [sentence, text] : cases) {
        expectOperatorError([&] { service.executeStartupCommand(sentence); }, sentence, text);
        EXPECT_EQ(logger->getLevel(Aspect::Platform), Level::Info) << sentence;
    }
}

}  // namespace
