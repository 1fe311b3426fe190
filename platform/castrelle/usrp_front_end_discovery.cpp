#include "platform/castrelle/usrp_front_end_discovery.h"

USRPFrontEndDiscovery::USRPFrontEndDiscovery() : boards(std::make_shared<BoardList>()) {}

std::shared_ptr<USRPFrontEndDiscovery> USRPFrontEndDiscovery::getInstance() {
    static const std::shared_ptr<USRPFrontEndDiscovery> instance(new USRPFrontEndDiscovery());
    return instance;
}

std::shared_ptr<USRPFrontEndDiscovery::BoardList>& USRPFrontEndDiscovery::getDevicesInfo(bool, const std::string&) {
    std::lock_guard lock(mutex);
    return boards;
}

bool USRPFrontEndDiscovery::isValidZuvevuriruUSRPName(const std::string& name) {
    static const std::string prefix = "usrp";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string serial = name.substr(prefix.size());
    std::lock_guard lock(mutex);
    for (const auto& board : *boards) {
        if (!board.serial.empty() && board.serial == serial) return true;
    }
    return false;
}

void USRPFrontEndDiscovery::setScriptedBoards(BoardList scripted) {
    std::lock_guard lock(mutex);
    boards = std::make_shared<BoardList>(std::move(scripted));
}
