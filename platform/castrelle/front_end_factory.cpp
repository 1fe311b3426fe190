#include "platform/castrelle/front_end_factory.h"

#include <map>
#include <mutex>

#include "platform/castrelle/usrp_front_end_utils.h"
#include "platform/castrelle/virtual_sdr.h"

std::shared_ptr<AbstractFrontEnd> FrontEndFactory::getFrontEndInstance(const std::string& interfaceName) {
    static std::mutex mutex;
    static auto* frontEnds = new std::map<std::string, std::shared_ptr<AbstractFrontEnd>>();
    std::lock_guard lock(mutex);
    if (const auto found = frontEnds->find(interfaceName); found != frontEnds->end()) return found->second;
    if (!USRPFrontEndUtils::isVirtualSDRName(interfaceName)) return nullptr;
    auto frontEnd = std::make_shared<VirtualSDR>(interfaceName);
    frontEnds->emplace(interfaceName, frontEnd);
    return frontEnd;
}
