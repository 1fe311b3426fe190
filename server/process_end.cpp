#include "server/process_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "nic/abstract_nic.h"
#include "nic/nic_portal.h"
#include "platform/castrelle/abstract_front_end.h"

void endProcess(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

int completedRunStatus() {
    int status = 0;
    for (const auto& nic : NICPortal::getInstance()->getAllNICs()) {
        const auto& frontEnd = nic->getFrontEnd();
        if (!frontEnd) continue;
        const auto unsent = frontEnd->getUnsentFrames();
        const auto replays = frontEnd->getRefusedReplays();
        if (unsent.count == 0 && replays.count == 0) continue;
        std::cout << "[" << nic->getReferredInterfaceName() << "] incomplete run: " << unsent.count
                  << " frame(s) not sent" << (unsent.count ? " (last: " + unsent.lastReason + ")" : "") << ", "
                  << replays.count << " signal file(s) refused for replay"
                  << (replays.count ? " (last: " + replays.lastReason + ")" : "") << "; ending with status "
                  << kIncompleteRunStatus << std::endl;
        status = kIncompleteRunStatus;
    }
    return status;
}
