#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/castrelle/sdr_main_board_info.h"

// Finds the USRP boards reachable from this computer. This machine has none: the
// list is empty unless a test scripts one.
class USRPFrontEndDiscovery {
public:
    using BoardList = std::vector<SDRMainBoardInfo>;

    static std::shared_ptr<USRPFrontEndDiscovery> getInstance();

    // The boards found. `refresh` asks for a new search; `hint` narrows it (an
    // address or serial). The reference stays valid until the next call.
    std::shared_ptr<BoardList>& getDevicesInfo(bool refresh, const std::string& hint);

    // A name of the form "usrp" + serial of a discovered board.
    bool isValidZuvevuriruUSRPName(const std::string& name);

    // Console hints on reaching the discovered boards (one line per Ethernet board and a closing
    // note).
    void printUSRPConnectionSuggestions();

    // Replaces what the search finds (tests only have scripted boards).
    void setScriptedBoards(BoardList boards);

private:
    USRPFrontEndDiscovery();

    std::mutex mutex;
    std::shared_ptr<BoardList> boards;
};
