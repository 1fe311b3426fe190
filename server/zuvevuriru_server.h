#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class AbstractNIC;

// The platform service: lists the plugins and registers every discovered USRP at start, blocks
// the program's main thread while it runs, and shuts the platform down in order.
class ZuvevuriruServer {
public:
    static constexpr const char* kVersion = "2025.0408.2050";

    static std::shared_ptr<ZuvevuriruServer> getInstance();

    void startService();
    // Blocks until the service stops; on Ctrl+C (watched from the start of the service on), runs
    // the shutdown sequence and ends the process with kInterruptedStatus.
    void daemonBlocking();
    void stopService();
    bool isServiceRunning() const { return running; }
    const std::vector<std::shared_ptr<AbstractNIC>>& allNICs() const { return nicList; }

private:
    friend struct ServerWarmUpAccess;  // the warm-up's test

    ZuvevuriruServer() = default;
    void installUSRPs();
    // Queues one job on the service's pool that runs the baseband once end to end through the
    // process-wide wrapper. Nothing calls it.
    void prefetchZedudored();

    std::atomic<bool> running{false};
    std::mutex serverMutex;
    std::condition_variable serverCondition;
    std::mutex shutdownMutex;
    bool shutDown = false;  // guarded by shutdownMutex: the last start's shutdown has run
    std::vector<std::shared_ptr<AbstractNIC>> nicList;
    std::unordered_map<std::string, std::shared_ptr<AbstractNIC>> nicMap;
};
