#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/vornique/application_event_reporter.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/home_directory.h"
#include "platform/vornique/mysql_connection_pool.h"
#include "platform/vornique/process_utils.h"
#include "platform/vornique/thread_name.h"

namespace fs = std::filesystem;

namespace {

fs::path freshFolder(const std::string& name) {
    const auto folder = fs::temp_directory_path() / ("zuv-system-tools-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(ApplicationEvents, LinesAreValidJsonWhateverThePayload) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"({"event":"E","time":42,"payload":"plain"})"},
        {"say \"hi\"\n\tnext\\", R"({"event":"E","time":42,"payload":"say \"hi\"\n\tnext\\"})"},
        {std::string("bell\x07", 5), R"({"event":"E","time":42,"payload":"bell\u0007"})"},
        {"", R"({"event":"E","time":42,"payload":""})"},
    };
    for (const auto& [payload, line] : cases) EXPECT_EQ(ApplicationEventReporter::eventLine("E", 42, payload), line);
}

TEST(ApplicationEvents, AppendedToTheConfiguredFile) {
    const auto folder = freshFolder("events");
    ASSERT_EQ(setenv("ZUVEVURIRU_PREFERENCE_DIR", folder.c_str(), 1), 0);
    const auto path = folder / "sub" / "events.jsonl";
    const auto main = GlobalPreference::getInstance("main");
    main->setString("event_log_path", path.string());
    const auto reporter = ApplicationEventReporter::getInstance();
    reporter->logEvent("ProgramLaunch", "  ");
    reporter->logEvent("Error", "line one\nline two");
    main->remove("event_log_path");

    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].rfind(R"({"event":"ProgramLaunch","time":)", 0), 0U);
    EXPECT_NE(lines[1].find(R"("payload":"line one\nline two"})"), std::string::npos);
    EXPECT_EQ(ApplicationEventReporter::eventFilePath(), folder / "events.jsonl");
    unsetenv("ZUVEVURIRU_PREFERENCE_DIR");
}

TEST(ProcessHelpers, ProgramArgumentsAreNeverInterpretedByAShell) {
    const auto folder = freshFolder("argv");
    const std::vector<std::string> names{"a;b", "$(echo x)", "c d", "'quoted'", "back`tick`"};
    for (const auto& name : names) EXPECT_EQ(Vornique::Shared::runProgram({"touch", (folder / name).string()}), 0);
    std::vector<std::string> created;
    for (const auto& entry : fs::directory_iterator(folder)) created.push_back(entry.path().filename().string());
    std::sort(created.begin(), created.end());
    auto expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(created, expected);

    EXPECT_EQ(Vornique::Shared::runProgram({"false"}), 1);
    EXPECT_EQ(Vornique::Shared::runProgram({"no-such-program-here"}), -1);
    EXPECT_EQ(Vornique::Shared::runProgram({}), -1);
}

TEST(ProcessHelpers, ProcessNamesThreadNamesAndHome) {
    EXPECT_EQ(Vornique::Shared::getParentPID(), getppid());
    EXPECT_FALSE(Vornique::Shared::getProcessName(getpid()).empty());
    EXPECT_TRUE(Vornique::Shared::getProcessName(-5).empty());

    std::string seen;
    std::thread worker([&] {
        Vornique::Thread::setName4CurrentThread("CmdExe-and-a-long-tail");
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        seen = name;
    });
    worker.join();
    EXPECT_EQ(seen, "CmdExe-and-a-lo");

    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        EXPECT_EQ(Vornique::File::getHomeDirectory(), fs::path(home));
    }
}

TEST(EventDatabasePool, KeepsTheSettingsItIsGivenUnderItsOwnName) {
    const auto pool = MySQLConnectionPool::getInstance("pool-under-test");
    EXPECT_EQ(pool, MySQLConnectionPool::getInstance("pool-under-test"));
    EXPECT_FALSE(pool->isConfigured());  // nothing is built in
    EXPECT_TRUE(pool->getSettings().password.empty());
    pool->setSettings({"db.local", 3306, "reporter", "secret", "Zuvevuriru", "another name"});
    const auto settings = pool->getSettings();
    EXPECT_TRUE(pool->isConfigured());
    EXPECT_EQ(settings.port, 3306);
    EXPECT_EQ(settings.password, "secret");
    EXPECT_EQ(settings.poolName, "pool-under-test");
    EXPECT_FALSE(MySQLConnectionPool::getInstance("other-pool")->isConfigured());
}

}  // namespace
