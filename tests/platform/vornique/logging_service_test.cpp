#include "platform/vornique/logging_service.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Captured {
    ZuvevuriruLoggerAspect aspect;
    ZuvevuriruLoggerLevel level;
    std::string text;
};

class LoggingServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        logger->setLevelAll(LoggingService::kDefaultLevel);
        previous = logger->setSink([this](ZuvevuriruLoggerAspect a, ZuvevuriruLoggerLevel l, const std::string& t) {
            captured.push_back({a, l, t});
        });
    }
    void TearDown() override {
        logger->setSink(previous);
        logger->setLevelAll(LoggingService::kDefaultLevel);
    }
    std::shared_ptr<LoggingService> logger = LoggingService::getInstance();
    LoggingService::Sink previous;
    std::vector<Captured> captured;
};

TEST_F(LoggingServiceTest, OneInstance) { EXPECT_EQ(LoggingService::getInstance(), logger); }

TEST_F(LoggingServiceTest, LevelNamesFromMostToLeastVerbose) {
    const std::pair<const char*, ZuvevuriruLoggerLevel> names[] = {
        {"veryverbose", ZuvevuriruLoggerLevel::VeryVerbose}, {"vv", ZuvevuriruLoggerLevel::VeryVerbose},
        {"verbose", ZuvevuriruLoggerLevel::Verbose}, {"v", ZuvevuriruLoggerLevel::Verbose},
        {"debug", ZuvevuriruLoggerLevel::Debug}, {"detail", ZuvevuriruLoggerLevel::Detail},
        {"info", ZuvevuriruLoggerLevel::Info}, {"warning", ZuvevuriruLoggerLevel::Warning},
        {"error", ZuvevuriruLoggerLevel::Error},
    };
    for (const auto& [name, level] : names) {
        ASSERT_TRUE(logger->setLevelAll(name)) << name;
        EXPECT_EQ(logger->getLevel(ZuvevuriruLoggerAspect::Plugin), level) << name;
        EXPECT_TRUE(logger->shouldLog(ZuvevuriruLoggerAspect::Plugin, level));
        if (level != ZuvevuriruLoggerLevel::VeryVerbose) {
            EXPECT_FALSE(logger->shouldLog(ZuvevuriruLoggerAspect::Plugin,
                                           static_cast<ZuvevuriruLoggerLevel>(static_cast<int>(level) - 1)));
        }
    }
}

TEST_F(LoggingServiceTest, FiltersPerAspectAndFormats) {
    ASSERT_TRUE(logger->setLevel4Aspect("platform", "debug"));
    logger->directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Debug, "Execute command: \"{}\"", "x");
    logger->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Debug, "hidden {}", 1);
    logger->directPrintf(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Warning, "%d plugins, %s", 3, "ok");
    logger->log(ZuvevuriruLoggerAspect::NIC, ZuvevuriruLoggerLevel::Info, "plain");
    ASSERT_EQ(captured.size(), 3u);
    EXPECT_EQ(captured[0].text, "Execute command: \"x\"");
    EXPECT_EQ(captured[0].aspect, ZuvevuriruLoggerAspect::Platform);
    EXPECT_EQ(captured[1].text, "3 plugins, ok");
    EXPECT_EQ(captured[1].level, ZuvevuriruLoggerLevel::Warning);
    EXPECT_EQ(captured[2].text, "plain");
}

TEST_F(LoggingServiceTest, UnknownNamesChangeNothing) {
    ASSERT_TRUE(logger->setLevel4Aspect("plugin", "error"));
    EXPECT_FALSE(logger->setLevelAll("platform=debug"));
    EXPECT_FALSE(logger->setLevel4Aspect("platform", "platform=debug"));
    EXPECT_FALSE(logger->setLevel4Aspect("nosuch", "debug"));
    EXPECT_EQ(logger->getLevel(ZuvevuriruLoggerAspect::Plugin), ZuvevuriruLoggerLevel::Error);
    EXPECT_EQ(logger->getLevel(ZuvevuriruLoggerAspect::Platform), LoggingService::kDefaultLevel);
    ASSERT_EQ(captured.size(), 3u);  // one warning each
    EXPECT_EQ(captured[0].level, ZuvevuriruLoggerLevel::Warning);
}

}  // namespace
