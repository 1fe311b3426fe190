#include "platform/vornique/file_utils.h"
#include "platform/vornique/global_preference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "vornique-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(GlobalPreference, PersistentStoreIsKeptInTheConfiguredFolder) {
    TemporaryFolder folder;
    ASSERT_EQ(setenv("ZUVEVURIRU_PREFERENCE_DIR", folder.path().c_str(), 1), 0);
    const auto store = GlobalPreference::getInstance("persist-test");
    EXPECT_EQ(GlobalPreference::getInstance("persist-test"), store);
    EXPECT_EQ(store->storagePath(), folder.path() / "persist-test.pref");

    store->setBool("enable_error_handler", false);
    store->setLong("frame_auto_split_limit", -1350);
    store->setDouble("bb_tx_fixed_power_scale", 0.1);
    store->setString("note", "two\nlines \\ and=sign");

    // A second store object reading the same file sees every value with its type.
    const GlobalPreference reread(store->storagePath());
    EXPECT_EQ(reread.getBoolOptional("enable_error_handler"), false);
    EXPECT_EQ(reread.getLongOptional("frame_auto_split_limit"), -1350);
    EXPECT_EQ(reread.getDoubleOptional("bb_tx_fixed_power_scale"), 0.1);
    EXPECT_EQ(reread.getDouble("bb_tx_fixed_power_scale"), 0.1);
    EXPECT_EQ(reread.getStringOptional("note"), "two\nlines \\ and=sign");
    unsetenv("ZUVEVURIRU_PREFERENCE_DIR");
}

TEST(GlobalPreference, MissingAndMistypedValuesAreEmpty) {
    const auto store = GlobalPreference::getRuntimeTransientInstance();
    EXPECT_EQ(GlobalPreference::getRuntimeTransientInstance(), store);
    EXPECT_TRUE(store->storagePath().empty());
    EXPECT_FALSE(store->getBoolOptional("absent-key"));
    EXPECT_FALSE(store->getLongOptional("absent-key"));
    EXPECT_EQ(store->getDouble("absent-key"), 0.0);
    store->setString("CLICommand", "abc");
    EXPECT_FALSE(store->getBoolOptional("CLICommand"));
    EXPECT_FALSE(store->getLongOptional("CLICommand"));
    store->setString("big", "4294967296");
    EXPECT_FALSE(store->getLongOptional("big"));  // does not fit 32 bits
    EXPECT_THROW(store->setBool("a=b", true), std::invalid_argument);
    EXPECT_THROW(store->setBool("", true), std::invalid_argument);
    EXPECT_THROW(GlobalPreference::getInstance("../escape"), std::invalid_argument);
}

TEST(GlobalPreference, ConcurrentWritersKeepEveryKey) {
    const auto store = GlobalPreference::getRuntimeTransientInstance();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                store->setLong("k" + std::to_string(t) + "_" + std::to_string(i), i);
        });
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(store->getLongOptional("k" + std::to_string(t) + "_199"), 199);
}

TEST(FileUtils, ListFilesWithExtension) {
    TemporaryFolder folder;
    for (const char* name : {"libQVX-b.so", "libQVX-a.so", "QVX-c.dll", "libQVX-d.so.txt", "other.so", "crash.png"})
        std::ofstream(folder.path() / name) << "x";
    fs::create_directory(folder.path() / "libQVX-dir.so");
    EXPECT_EQ(Vornique::File::listFilesWithExtension(folder.path(), "libQVX-", ".so"),
              (std::vector<fs::path>{folder.path() / "libQVX-a.so", folder.path() / "libQVX-b.so"}));
    EXPECT_EQ(Vornique::File::listFilesWithExtension(folder.path(), "", "png"),
              std::vector<fs::path>{folder.path() / "crash.png"});
    EXPECT_TRUE(Vornique::File::listFilesWithExtension(folder.path() / "missing", "", "").empty());
}

}  // namespace
