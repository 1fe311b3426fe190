#include <iostream>

#include "platform/castrelle/usrp_front_end_discovery.h"

void USRPFrontEndDiscovery::printUSRPConnectionSuggestions() {
    std::shared_ptr<BoardList> found;
    {
        std::lock_guard lock(mutex);
        found = boards;
    }
    for (const auto& board : *found) {
        if (board.connectionType != SDRConnectionType::Ethernet || board.networkInterfaces.empty()) continue;
        const auto& link = board.networkInterfaces.front();
        std::cout << "    Connect with: -i usrp" << (board.serial.empty() ? link.deviceAddress : board.serial)
                  << "  (device " << link.deviceAddress << " via host interface "
                  << (link.interfaceName.empty() ? "N/A" : link.interfaceName) << ")\n";
    }
    std::cout << "    Use \"-i usrp<serial>\" to open a discovered USRP; boards on another subnet need a host "
                 "address in their subnet.\n"
              << std::flush;
}
