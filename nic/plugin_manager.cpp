#include "nic/plugin_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/dll/shared_library.hpp>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "nic/frame_log_text.h"
#include "platform/vornique/file_utils.h"
#include "platform/vornique/logging_service.h"

std::string ZuvevuriruPluginManager::pluginDir = "/usr/local/Zuvevuriru/plugins";

namespace {

// The registry of managers, the recorded plugin names and their options.
struct PluginRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<ZuvevuriruPluginManager>> managers;
    std::set<std::string> describedPlugins;
    ZuvevuriruPluginManager::OptionsList pluginOptions;
    // Plugins loaded only for their options; their libraries hold the options' code.
    std::set<std::string> describedFiles;
    ZuvevuriruPluginManager::PluginList describingPlugins;
};

PluginRegistry& registry() {
    static auto* instance = new PluginRegistry();
    return *instance;
}

std::shared_ptr<LoggingService> logger() { return LoggingService::getInstance(); }

}  // namespace

ZuvevuriruPluginWrapper::ZuvevuriruPluginWrapper(const std::string& path,
                                                 const std::shared_ptr<ZuvevuriruPluginManager>& manager)
    : path(path), manager(manager) {
    auto library = std::make_shared<boost::dll::shared_library>(path, boost::dll::load_mode::default_mode);
    if (!library->has(kPluginEntrySymbol))
        throw std::runtime_error(fmt::format("Dynamic library {} does not have initZuvevuriruPlugin function.", path));
    // The entry holds the library, so the library stays loaded while the entry exists.
    entry = [library, &function = library->get<ZuvevuriruPluginEntry>(kPluginEntrySymbol)] { return function(); };
    plugin = entry();
    if (plugin) {
        logger()->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Verbose, "Plugin loaded: {} --- {}",
                              plugin->pluginName(), plugin->pluginDescription());
    } else {
        logger()->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Warning,
                              "Plugin initialization fail: {}", path);
    }
}

std::shared_ptr<ZuvevuriruPluginManager> ZuvevuriruPluginManager::getInstance(const std::shared_ptr<AbstractNIC>& nic,
                                                                      const std::string& interfaceName,
                                                                      ZuvevuriruDeviceType deviceType) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (const auto found = reg.managers.find(interfaceName); found != reg.managers.end()) return found->second;
    std::shared_ptr<ZuvevuriruPluginManager> manager(new ZuvevuriruPluginManager(nic, interfaceName, deviceType));
    reg.managers.emplace(interfaceName, manager);
    logger()->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Verbose,
                          "Plugins Manager initialized for device {}...", interfaceName);
    return manager;
}

std::vector<std::string> ZuvevuriruPluginManager::listPluginsInFolder() {
    static const std::pair<const char*, const char*> kPatterns[] = {
        {"libQVX-", ".so"}, {"QVX-", ".dll"}, {"libQVX-", ".dylib"}};
    std::vector<std::string> files;
    for (const auto& [prefix, extension] : kPatterns) {
        for (const auto& path : Vornique::File::listFilesWithExtension(pluginDir, prefix, extension))
            files.push_back(path.string());
    }
    return files;
}

std::pair<bool, std::string> ZuvevuriruPluginManager::tryInstallPlugin(const std::string& path) {
    auto wrapper = std::make_shared<ZuvevuriruPluginWrapper>(path, shared_from_this());
    const auto plugin = wrapper->getPluginCore();
    if (!plugin) return {false, ""};
    const auto supported = plugin->pluginSupportedDevices();
    if (std::find(supported.begin(), supported.end(), deviceType) == supported.end()) return {false, ""};
    plugin->nic = nic;
    plugin->initialization();
    {
        std::lock_guard lock(pluginsMutex);
        installedPlugins.push_back(wrapper);
    }
    ensureSinglePluginDescription(plugin);
    return {true, plugin->pluginName()};
}

void ZuvevuriruPluginManager::ensureSinglePluginDescription(const std::shared_ptr<AbstractZuvevuriruPlugin>& plugin) {
    const std::string name = plugin->pluginName();
    auto options = plugin->pluginOptionsDescription();
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (reg.describedPlugins.insert(name).second) reg.pluginOptions.push_back(std::move(options));
}

void ZuvevuriruPluginManager::describePluginsInFolder() {
    for (const auto& path : listPluginsInFolder()) {
        {
            auto& reg = registry();
            std::lock_guard lock(reg.mutex);
            if (!reg.describedFiles.insert(path).second) continue;
        }
        std::shared_ptr<ZuvevuriruPluginWrapper> wrapper;
        try {
            wrapper = std::make_shared<ZuvevuriruPluginWrapper>(path, nullptr);
        } catch (const std::exception& error) {
            logger()->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Warning,
                                  "Plugin {} is not listed: {}", path, error.what());
            continue;
        }
        const auto plugin = wrapper->getPluginCore();
        if (!plugin) continue;
        ensureSinglePluginDescription(plugin);
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        reg.describingPlugins.push_back(std::move(wrapper));
    }
}

void ZuvevuriruPluginManager::parseAndExecuteCommands(const std::string& options) {
    logger()->directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Detail,
                          "<{}> executes command: \"{}\"", interfaceName, options);
    for (const auto& wrapper : getAllPlugins()) wrapper->getPluginCore()->parseAndExecuteCommands(options);
}

void ZuvevuriruPluginManager::callRxHandles(const ModularZuvevuriruRxFrame& frame) {
    for (const auto& wrapper : getAllPlugins()) {
        const auto plugin = wrapper->getPluginCore();
        try {
            plugin->rxHandle(frame);
        } catch (const std::exception& e) {
            const std::string name = plugin->pluginName();
            if (logger()->shouldLog(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Error))
                logger()->log(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Error,
                              fmt::format("Plugin {} crashed with frame {}", name, frameLogText(frame)));
            throw std::runtime_error("Plugin [" + name + "] crashed due to following error:\n----------------" +
                                     e.what() + "\n----------------");
        }
    }
}

ZuvevuriruPluginManager::PluginList ZuvevuriruPluginManager::getAllPlugins() const {
    std::lock_guard lock(pluginsMutex);
    return installedPlugins;
}

const ZuvevuriruPluginManager::OptionsList& ZuvevuriruPluginManager::getPluginOptions() {
    return registry().pluginOptions;
}

void ZuvevuriruPluginManager::uninstallPlugin(const std::string& name) {
    std::shared_ptr<ZuvevuriruPluginWrapper> removed;  // released after the lock
    std::lock_guard lock(pluginsMutex);
    const auto found = std::find_if(installedPlugins.begin(), installedPlugins.end(),
                                    [&](const auto& wrapper) { return wrapper->getPluginCore()->pluginName() == name; });
    if (found == installedPlugins.end()) return;
    removed = *found;
    installedPlugins.erase(found);
}

void ZuvevuriruPluginManager::uninstallAllPlugins() {
    PluginList removed;
    std::lock_guard lock(pluginsMutex);
    removed.swap(installedPlugins);
}
