#include "nic/sdr_nic.h"

#include <stdexcept>
#include <unordered_map>

#include "nic/plugin_manager.h"
#include "nic/sdr_hal_configuration.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/usrp_front_end_discovery.h"
#include "platform/castrelle/usrp_front_end_utils.h"
#include "platform/vornique/logging_service.h"

SDRNIC::SDRNIC(const std::string& name)
    : AbstractNIC(name),
      sdrFrontEnd(std::dynamic_pointer_cast<AbstractSDRFrontEnd>(FrontEndFactory::getFrontEndInstance(name))) {
    phyId = name;
}

SDRNICImpl::SDRNICImpl(const std::string& name) : AbstractNIC(name), SDRNIC(name), AbstractNICImpl(name) {}

bool SDRNIC::isSDRName(const std::string& name) {
    return USRPFrontEndDiscovery::getInstance()->isValidZuvevuriruUSRPName(name) ||
           USRPFrontEndUtils::isVirtualSDRName(name);
}

std::shared_ptr<SDRNIC> SDRNIC::getInstance(const std::string& name) {
    static auto* registry = new std::unordered_map<std::string, std::shared_ptr<SDRNIC>>();
    if (registry->count(name) == 0 && isSDRName(name)) {
        auto nic = std::make_shared<SDRNICImpl>(name);
        nic->configuration = std::make_shared<SDRHALConfiguration>(nic);
        nic->pluginManager = ZuvevuriruPluginManager::getInstance(nic, name, nic->getDeviceType());
        nic->installPlugins();
        registry->emplace(name, nic);
    }
    const auto found = registry->find(name);
    if (found == registry->end()) throw std::out_of_range("invalid unordered_map<K, T> key");
    return found->second;
}

void AbstractNICImpl::installPlugins() const {
    const auto logger = LoggingService::getInstance();
    for (const auto& path : ZuvevuriruPluginManager::listPluginsInFolder()) {
        const auto [installed, name] = pluginManager->tryInstallPlugin(path);
        if (installed)
            logger->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Verbose,
                                "Plugin <{}> is installed for device [{}].", name, getReferredInterfaceName());
    }
    logger->directPrint(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Verbose,
                        "{} plugins are installed for device[{}].", pluginManager->getAllPlugins().size(),
                        getReferredInterfaceName());
}
