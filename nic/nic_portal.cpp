#include "nic/nic_portal.h"

#include <stdexcept>

#include "nic/sdr_hal_configuration.h"
#include "nic/sdr_nic.h"

std::shared_ptr<NICPortal> NICPortal::getInstance() {
    static const std::shared_ptr<NICPortal> instance(new NICPortal());
    return instance;
}

std::map<std::string, std::shared_ptr<AbstractNIC>>& NICPortal::nicNameMap() {
    static auto* nics = new std::map<std::string, std::shared_ptr<AbstractNIC>>();
    return *nics;
}

std::shared_ptr<AbstractNIC> NICPortal::getNIC(const std::string& name) {
    auto& nics = nicNameMap();
    if (const auto found = nics.find(name); found != nics.end()) return found->second;
    if (SDRNIC::isSDRName(name)) nics.emplace(name, SDRNIC::getInstance(name));
    const auto found = nics.find(name);
    if (found == nics.end()) throw std::out_of_range("invalid map<K, T> key");
    return found->second;
}

std::vector<std::shared_ptr<AbstractNIC>> NICPortal::getAllNICs() {
    std::vector<std::shared_ptr<AbstractNIC>> all;
    for (const auto& [name, nic] : nicNameMap()) all.push_back(nic);
    return all;
}

std::vector<std::shared_ptr<boost::program_options::options_description>> NICPortal::getAllHALOptions() {
    return {SDRHALConfiguration::HALOptionsDescription()};
}
