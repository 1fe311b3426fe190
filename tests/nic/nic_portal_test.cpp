#include "nic/nic_portal.h"

#include <gtest/gtest.h>

#include "nic/sdr_hal_configuration.h"
#include "nic/sdr_nic.h"
#include "nic_test_support.h"
#include "platform/castrelle/usrp_front_end_discovery.h"
#include "plugins/plugin_call_log.h"

namespace {

using namespace nic_test;

bool logged(const std::string& entry) {
    const auto entries = PluginCallLog::entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool registered(const std::string& name) {
    for (const auto& nic : NICPortal::getInstance()->getAllNICs())
        if (nic->getReferredInterfaceName() == name) return true;
    return false;
}

TEST(NICPortal, CreatesAVirtualRadioNICWithItsPluginsOnce) {
    LogCapture log;
    ZuvevuriruPluginManager::pluginDir = pluginFolder("standard");
    const auto nic = NICPortal::getInstance()->getNIC("virtualsdr0");
    ASSERT_TRUE(nic);
    EXPECT_EQ(nic->getReferredInterfaceName(), "virtualsdr0");
    EXPECT_EQ(nic->getPhyId(), "virtualsdr0");
    EXPECT_EQ(nic->getDeviceType(), ZuvevuriruDeviceType::VirtualSDR);
    EXPECT_EQ(nic->getFrontEnd(), FrontEndFactory::getFrontEndInstance("virtualsdr0"));
    ASSERT_TRUE(nic->getPluginManager());
    EXPECT_EQ(nic->getPluginManager()->getNIC(), nic);
    EXPECT_TRUE(std::dynamic_pointer_cast<SDRNIC>(nic)->getSDRFrontEnd());

    // The virtual-radio plugin is installed and initialised with its NIC; the
    // USRP-only plugin of the same folder is not.
    const auto plugins = nic->getPluginManager()->getAllPlugins();
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_EQ(plugins.front()->getPluginCore()->pluginName(), "RecordingPlugin");
    EXPECT_EQ(plugins.front()->getPluginCore()->nic, nic);
    EXPECT_TRUE(logged("RecordingPlugin@virtualsdr0 initialization"));
    EXPECT_FALSE(logged("UsrpOnlyPlugin@virtualsdr0 initialization"));
    EXPECT_TRUE(log.contains("Plugin <RecordingPlugin> is installed for device [virtualsdr0]."));
    EXPECT_TRUE(log.contains("1 plugins are installed for device[virtualsdr0]."));

    // A second request returns the same NIC and installs nothing again.
    EXPECT_EQ(NICPortal::getInstance()->getNIC("virtualsdr0"), nic);
    EXPECT_EQ(nic->getPluginManager()->getAllPlugins().size(), 1u);
    const auto entries = PluginCallLog::entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "RecordingPlugin@virtualsdr0 initialization"), 1);

    // The hardware configuration's options, then the plugin's, are the NIC's options.
    const auto options = nic->getAllNICOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options.front(), SDRHALConfiguration::HALOptionsDescription());
    EXPECT_TRUE(options.back()->find_nothrow("RecordingPlugin-tag", false));

    nic->getPluginManager()->parseAndExecuteCommands("--RecordingPlugin-tag x");
    EXPECT_TRUE(logged("RecordingPlugin@virtualsdr0 commands --RecordingPlugin-tag x"));
}

TEST(NICPortal, NamesThatAreNoSDRNamesAreRefused) {
    for (const char* name : {"wlan0", "virtualsdr", "usrpS404", ""}) {
        try {
            NICPortal::getInstance()->getNIC(name);
            ADD_FAILURE() << name;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid map<K, T> key") << name;
        }
        EXPECT_FALSE(registered(name)) << name;
    }
    EXPECT_THROW(SDRNIC::getInstance("wlan0"), std::out_of_range);
}

TEST(NICPortal, AnSDRNameNoFrontEndResolvesBuildsNoNIC) {
    SDRMainBoardInfo board;
    board.serial = "S77";
    USRPFrontEndDiscovery::getInstance()->setScriptedBoards({board});
    try {
        NICPortal::getInstance()->getNIC("usrpS77");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Interface name unresolved: usrpS77");
    }
    USRPFrontEndDiscovery::getInstance()->setScriptedBoards({});
    EXPECT_FALSE(registered("usrpS77"));
}

TEST(NICPortal, ListsNICsInAscendingNameOrder) {
    ZuvevuriruPluginManager::pluginDir = pluginFolder("no-plugins");
    NICPortal::getInstance()->getNIC("virtualsdr32");
    NICPortal::getInstance()->getNIC("virtualsdr31");
    std::vector<std::string> names;
    for (const auto& nic : NICPortal::getInstance()->getAllNICs()) names.push_back(nic->getReferredInterfaceName());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "virtualsdr31"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "virtualsdr32"), names.end());
}

TEST(NICPortal, HardwareOptionsAreOneGroupThatStaysTheSame) {
    const auto first = NICPortal::getInstance()->getAllHALOptions();
    const auto second = NICPortal::getInstance()->getAllHALOptions();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first.front());
    EXPECT_EQ(first, second);
}

TEST(NICPortal, NewNICsHaveTheirServicesStoppedAndUseTheFrontEndsTxParameters) {
    const auto nic = nicOn("virtualsdr33", 5180e6);
    EXPECT_FALSE(nic->isTxServiceStarted());
    EXPECT_FALSE(nic->isRxServiceStarted());
    nic->getUserSpecifiedTxParameters().mcs = {5};
    EXPECT_EQ(nic->getFrontEnd()->getUserSpecifiedTxParameters().mcs, std::vector<uint8_t>{5});
    const auto frame = nic->initializeTxFrame();
    EXPECT_EQ(frame.txParameters.mcs, std::vector<uint8_t>{5});
}

}  // namespace
