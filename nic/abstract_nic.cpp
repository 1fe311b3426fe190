/*
 * Binds a NIC to the front end that answers to its interface name, and gathers the command options
 * of its configuration and plugins.
 */
#include "nic/abstract_nic.h"

#include <stdexcept>

#include "nic/abstract_hal_configuration.h"
#include "nic/plugin_manager.h"
#include "platform/castrelle/front_end_factory.h"

AbstractNIC::AbstractNIC(const std::string& interfaceName)
    : referredInterfaceName(interfaceName), frontEnd(FrontEndFactory::getFrontEndInstance(interfaceName)) {
    // Must precede the type query below, which would otherwise go through a null pointer.
    if (!frontEnd) throw std::runtime_error("Interface name unresolved: " + interfaceName);
    deviceType = frontEnd->getFrontEndType();
}

ModularZuvevuriruTxFrame AbstractNIC::initializeTxFrame() { return frontEnd->initializeTxFrame(); }

std::vector<std::shared_ptr<boost::program_options::options_description>> AbstractNIC::getAllNICOptions() {
    std::vector<std::shared_ptr<boost::program_options::options_description>> options;
    // Configuration and plugin manager are null until a derived class sets them; a null one adds
    // no options.
    if (configuration) options.push_back(configuration->getHALOptions());
    if (pluginManager) {
        for (const auto& plugin : pluginManager->getAllPlugins())
            options.push_back(plugin->getPluginCore()->pluginOptionsDescription());
    }
    return options;
}
