#pragma once

#include <boost/program_options/options_description.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "frame/frame_enums.h"
#include "frame/rx_frame.h"
#include "nic/plugin_interface.h"

class ZuvevuriruPluginManager;

// One loaded plugin library. The plugin object is declared after the entry, so
// it is destroyed first, while its library is still loaded.
struct ZuvevuriruPluginWrapper {
    // Loads the library at `path` and calls its entry. Throws the loader's error
    // for a file that cannot be loaded, and std::runtime_error "Dynamic library
    // <path> does not have initZuvevuriruPlugin function." when the entry is missing.
    ZuvevuriruPluginWrapper(const std::string& path, const std::shared_ptr<ZuvevuriruPluginManager>& manager);

    std::shared_ptr<AbstractZuvevuriruPlugin> getPluginCore() const { return plugin; }

    std::string path;
    // Holds the loaded library for as long as it exists.
    std::function<ZuvevuriruPluginEntry> entry;
    std::shared_ptr<AbstractZuvevuriruPlugin> plugin;
    std::shared_ptr<ZuvevuriruPluginManager> manager;
};

// The plugins of one NIC: one manager per interface name, for the life of the
// process.
class ZuvevuriruPluginManager : public std::enable_shared_from_this<ZuvevuriruPluginManager> {
public:
    using PluginList = std::vector<std::shared_ptr<ZuvevuriruPluginWrapper>>;
    using OptionsList = std::vector<std::shared_ptr<boost::program_options::options_description>>;

    // The folder searched for plugins; an absolute path.
    static std::string pluginDir;

    // The manager of the interface, built on the first call with the NIC it
    // serves, its name and its device type.
    static std::shared_ptr<ZuvevuriruPluginManager> getInstance(const std::shared_ptr<AbstractNIC>& nic,
                                                                const std::string& interfaceName,
                                                                ZuvevuriruDeviceType deviceType);
    // The same for a NIC whose definition the caller has.
    template <typename NIC>
    static std::shared_ptr<ZuvevuriruPluginManager> getInstance(const std::shared_ptr<NIC>& nic) {
        return getInstance(nic, nic->getReferredInterfaceName(), nic->getDeviceType());
    }

    // The plugin files of pluginDir: "libQVX-*.so", then "QVX-*.dll", then "libQVX-*.dylib".
    static std::vector<std::string> listPluginsInFolder();

    // Loads the plugin and keeps it when it supports the NIC's device type:
    // (true, its name), else (false, ""). Loading errors leave the call.
    std::pair<bool, std::string> tryInstallPlugin(const std::string& path);

    // Hands the options of a command sentence to every plugin, in installation order.
    void parseAndExecuteCommands(const std::string& options);

    // Hands a received frame to every plugin, in installation order. A plugin's
    // std::exception becomes a std::runtime_error naming the plugin; the plugins
    // after it do not see the frame.
    void callRxHandles(const ModularZuvevuriruRxFrame& frame);

    // A snapshot of the installed plugins.
    PluginList getAllPlugins() const;

    // The option descriptions of every plugin name installed or described so far, once each.
    static const OptionsList& getPluginOptions();

    // Loads every plugin of pluginDir, whatever the devices it supports, and records the options
    // of those not described yet; the plugins stay loaded, uninitialised, for the rest of the
    // process. A file that cannot be loaded is skipped with a warning.
    static void describePluginsInFolder();

    // Removes the first plugin of exactly that name; nothing when there is none.
    void uninstallPlugin(const std::string& name);
    void uninstallAllPlugins();

    const std::shared_ptr<AbstractNIC>& getNIC() const { return nic; }

private:
    ZuvevuriruPluginManager(const std::shared_ptr<AbstractNIC>& nic, const std::string& interfaceName,
                            ZuvevuriruDeviceType deviceType)
        : nic(nic), interfaceName(interfaceName), deviceType(deviceType) {}
    static void ensureSinglePluginDescription(const std::shared_ptr<AbstractZuvevuriruPlugin>& plugin);

    std::shared_ptr<AbstractNIC> nic;
    std::string interfaceName;
    ZuvevuriruDeviceType deviceType;
    PluginList installedPlugins;
    mutable std::mutex pluginsMutex;
};
