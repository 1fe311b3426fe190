#pragma once

#include <boost/program_options/options_description.hpp>
#include <memory>
#include <string>
#include <vector>

#include "frame/frame_enums.h"
#include "frame/rx_frame.h"

class AbstractNIC;

// What a plugin implements. Plugins are shared libraries in the plugin folder,
// named "libQVX-<name>.so" (also "QVX-<name>.dll", "libQVX-<name>.dylib"), that
// export the undecorated function
//     extern "C" std::shared_ptr<AbstractZuvevuriruPlugin> initZuvevuriruPlugin();
// The platform calls, in this order: pluginSupportedDevices (only plugins that
// support the NIC's device type are kept), initialization (with `nic` set), then
// parseAndExecuteCommands for every command sentence naming the NIC and rxHandle
// for every frame it receives (on the NIC's receive thread), and finalize at
// shutdown. Plugins synchronise their own state.
class AbstractZuvevuriruPlugin {
public:
    std::shared_ptr<AbstractNIC> nic;

    virtual std::string pluginName() = 0;
    virtual std::string pluginDescription() = 0;
    virtual ~AbstractZuvevuriruPlugin() = default;
    virtual std::vector<ZuvevuriruDeviceType> pluginSupportedDevices() = 0;
    virtual void initialization() = 0;
    virtual std::shared_ptr<boost::program_options::options_description> pluginOptionsDescription() = 0;
    virtual void parseAndExecuteCommands(const std::string& options) = 0;
    virtual void rxHandle(const ModularZuvevuriruRxFrame& frame) = 0;
    virtual void finalize() = 0;
};

inline constexpr const char* kPluginEntrySymbol = "initZuvevuriruPlugin";
using ZuvevuriruPluginEntry = std::shared_ptr<AbstractZuvevuriruPlugin>();
