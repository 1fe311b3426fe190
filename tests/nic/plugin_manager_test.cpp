#include "nic/plugin_manager.h"

#include <gtest/gtest.h>

#include "nic_test_support.h"
#include "plugins/plugin_call_log.h"

namespace {

using namespace nic_test;

std::string pluginFile(const std::string& folder, const std::string& name) {
    return pluginFolder(folder) + "/libQVX-" + name + ".so";
}

TEST(PluginManager, ListsThePluginFilesOfTheCurrentFolder) {
    ZuvevuriruPluginManager::pluginDir = pluginFolder("standard");
    EXPECT_EQ(ZuvevuriruPluginManager::listPluginsInFolder(),
              (std::vector<std::string>{pluginFile("standard", "RecordingPlugin"), pluginFile("standard", "UsrpOnlyPlugin")}));
    ZuvevuriruPluginManager::pluginDir = pluginFolder("broken");
    EXPECT_EQ(ZuvevuriruPluginManager::listPluginsInFolder(),
              (std::vector<std::string>{pluginFile("broken", "EmptyEntry"), pluginFile("broken", "NoEntry")}));
    ZuvevuriruPluginManager::pluginDir = pluginFolder("missing");
    EXPECT_TRUE(ZuvevuriruPluginManager::listPluginsInFolder().empty());
}

// Read before any test replaces it.
const std::string initialPluginDir = ZuvevuriruPluginManager::pluginDir;

TEST(PluginManager, DefaultFolderIsTheAbsoluteInstallationFolder) {
    EXPECT_EQ(initialPluginDir, "/usr/local/Zuvevuriru/plugins");
}

TEST(PluginManager, OneManagerPerInterfaceName) {
    const auto nic = nicOn("virtualsdr34", 5180e6);
    EXPECT_EQ(ZuvevuriruPluginManager::getInstance(nic), nic->getPluginManager());
    const auto other = nicOn("virtualsdr35", 5180e6);
    EXPECT_NE(ZuvevuriruPluginManager::getInstance(other), nic->getPluginManager());
}

TEST(PluginManager, UnusableLibrariesAreReported) {
    LogCapture log;
    const auto manager = nicOn("virtualsdr36", 5180e6)->getPluginManager();
    const std::string noEntry = pluginFile("broken", "NoEntry");
    try {
        manager->tryInstallPlugin(noEntry);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Dynamic library " + noEntry + " does not have initZuvevuriruPlugin function.");
    }
    const std::string emptyEntry = pluginFile("broken", "EmptyEntry");
    EXPECT_EQ(manager->tryInstallPlugin(emptyEntry), std::make_pair(false, std::string()));
    EXPECT_TRUE(log.contains("Plugin initialization fail: " + emptyEntry));
    EXPECT_ANY_THROW(manager->tryInstallPlugin(pluginFolder("standard") + "/libQVX-DoesNotExist.so"));
    EXPECT_TRUE(manager->getAllPlugins().empty());
}

TEST(PluginManager, UnsupportedPluginsAreNeitherInitialisedNorKept) {
    const auto manager = nicOn("virtualsdr37", 5180e6)->getPluginManager();
    EXPECT_EQ(manager->tryInstallPlugin(pluginFile("standard", "UsrpOnlyPlugin")), std::make_pair(false, std::string()));
    EXPECT_TRUE(manager->getAllPlugins().empty());
    for (const auto& entry : PluginCallLog::entries()) EXPECT_EQ(entry.find("UsrpOnlyPlugin"), std::string::npos) << entry;
}

TEST(PluginManager, PluginOptionsAreRecordedOncePerPluginName) {
    const auto first = nicOn("virtualsdr38", 5180e6)->getPluginManager();
    const auto second = nicOn("virtualsdr39", 5180e6)->getPluginManager();
    const std::string path = pluginFile("standard", "RecordingPlugin");
    EXPECT_EQ(first->tryInstallPlugin(path), std::make_pair(true, std::string("RecordingPlugin")));
    EXPECT_EQ(second->tryInstallPlugin(path), std::make_pair(true, std::string("RecordingPlugin")));
    // Each NIC holds its own plugin object, bound to that NIC.
    const auto a = first->getAllPlugins().front()->getPluginCore();
    const auto b = second->getAllPlugins().front()->getPluginCore();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->nic, first->getNIC());
    EXPECT_EQ(b->nic, second->getNIC());
    std::size_t described = 0;
    for (const auto& options : ZuvevuriruPluginManager::getPluginOptions())
        described += options && options->find_nothrow("RecordingPlugin-tag", false) != nullptr;
    EXPECT_EQ(described, 1u);
}

TEST(PluginManager, UninstallRemovesOnlyTheFirstOfANameAndCallsNothing) {
    const auto manager = nicOn("virtualsdr42", 5180e6)->getPluginManager();
    const std::string path = pluginFile("standard", "RecordingPlugin");
    manager->tryInstallPlugin(path);
    manager->tryInstallPlugin(path);
    const auto plugins = manager->getAllPlugins();
    ASSERT_EQ(plugins.size(), 2u);
    PluginCallLog::clear();
    manager->uninstallPlugin("recordingplugin");  // the name is compared exactly
    EXPECT_EQ(manager->getAllPlugins().size(), 2u);
    manager->uninstallPlugin("RecordingPlugin");
    ASSERT_EQ(manager->getAllPlugins().size(), 1u);
    EXPECT_EQ(manager->getAllPlugins().front(), plugins.back());
    manager->uninstallAllPlugins();
    EXPECT_TRUE(manager->getAllPlugins().empty());
    for (const auto& entry : PluginCallLog::entries()) EXPECT_EQ(entry.find("virtualsdr42"), std::string::npos) << entry;
}

}  // namespace
