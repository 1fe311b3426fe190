#include "server/zuvevuriru_server.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "nic/abstract_nic.h"
#include "nic/nic_portal.h"
#include "nic/plugin_manager.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/logging_service.h"
#include "server/command_execution_service.h"
#include "server/interrupt_request.h"
#include "server/process_end.h"
#include "server/server_thread_pool.h"

namespace {

using Aspect = ZuvevuriruLoggerAspect;
using Level = ZuvevuriruLoggerLevel;

void pauseFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

std::shared_ptr<ZuvevuriruServer> ZuvevuriruServer::getInstance() {
    static const std::shared_ptr<ZuvevuriruServer> instance(new ZuvevuriruServer());
    return instance;
}

void ZuvevuriruServer::startService() {
    if (running) return;
    {
        std::lock_guard shutdown(shutdownMutex);
        shutDown = false;
    }
    const auto logger = LoggingService::getInstance();
    logger->directPrint(Aspect::Platform, Level::Info, "Zuvevuriru Platform version: {}", kVersion);

    const auto plugins = ZuvevuriruPluginManager::listPluginsInFolder();
    if (plugins.empty()) {
        logger->directPrint(Aspect::Plugin, Level::Warning,
                            "No Zuvevuriru plugins are found! You may encounter \"[x] and all its plugins DO NOT "
                            "support the option ...\" errors.");
        logger->directPrint(Aspect::Plugin, Level::Warning,
                            "    Please ensure the installation of plugins. For developers, try \"--plugin-dir\" to "
                            "specify the plugin location.");
    } else {
        logger->directPrint(Aspect::Plugin, Level::Info, "{} {} found.", plugins.size(),
                            plugins.size() == 1 ? "plugin is" : "plugins are");
        pauseFor(10);
        for (std::size_t i = 0; i < plugins.size(); ++i) {
            logger->directPrint(Aspect::Plugin, Level::Debug, "    Plugin #{}: {}", i, plugins[i]);
            pauseFor(10);
        }
    }

    if (GlobalPreference::getRuntimeTransientInstance()->getBoolOptional("skip-nic").value_or(false))
        logger->directPrint(Aspect::NIC, Level::Info, "COTS Wi-Fi NIC detection is skipped.");
    else
        pauseFor(100);

    installUSRPs();
    running = true;
    // From the line that invites it on, Ctrl+C is a request the daemon loop answers.
    watchInterrupts();
    logger->directPrint(Aspect::Platform, Level::Info,
                        " *******  Zuvevuriru Platform has been launched successfully. You can press <Ctrl+C> to "
                        "exit at any time.  *******");
}

void ZuvevuriruServer::daemonBlocking() {
    std::unique_lock lock(serverMutex);
    while (running) {
        serverCondition.wait_for(lock, std::chrono::milliseconds(50), [this] { return !running; });
        if (!interruptRequested()) continue;
        lock.unlock();
        LoggingService::getInstance()->directPrint(Aspect::Platform, Level::Info, "Interrupted by Ctrl+C.");
        stopService();
        endProcess(kInterruptedStatus);
    }
}

void ZuvevuriruServer::stopService() {
    // One shutdown at a time: a request made while one runs (Ctrl+C during that of --quit) waits
    // for it to end and adds nothing.
    std::lock_guard shutdown(shutdownMutex);
    if (shutDown) return;
    const auto logger = LoggingService::getInstance();
    std::cout << "\n\n\n" << std::flush;  // one write, so that no other thread's line is split
    logger->directPrint(Aspect::Platform, Level::Info, "Initiating Zuvevuriru shutdown sequence...");
    logger->directPrint(Aspect::Platform, Level::Info, "Resetting signal handlers ...");
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);

    serverThreadPool().AddJob([] { NewCommandExecutionService::getInstance()->stopService(); });

    const auto portal = NICPortal::getInstance();
    logger->directPrint(Aspect::Platform, Level::Info, "Sending finalization command to all plugins...");
    for (const auto& nic : portal->getAllNICs()) {
        for (const auto& plugin : nic->getPluginManager()->getAllPlugins()) plugin->getPluginCore()->finalize();
    }
    logger->directPrint(Aspect::Platform, Level::Info, "Uninstalling all plugins...");
    for (const auto& nic : portal->getAllNICs()) nic->getPluginManager()->uninstallAllPlugins();

    logger->directPrint(Aspect::Platform, Level::Info, "Stopping all NICs...");
    for (const auto& nic : portal->getAllNICs()) {
        nic->stopTxService();
        nic->stopRxService();
        logger->directPrint(Aspect::Platform, Level::Debug, "{} TX/RX service stopped.",
                            nic->getReferredInterfaceName());
    }
    pauseFor(10);
    logger->directPrint(Aspect::Platform, Level::Info, "Stopping Zuvevuriru daemon thread...");
    shutDown = true;
    running = false;
    serverCondition.notify_all();
    pauseFor(10);
}
