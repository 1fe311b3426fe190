#include <boost/lexical_cast.hpp>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/crash_handlers.h"
#include "baseband/numeric/kernel_registry.h"
#include "platform/vornique/application_event_reporter.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/logging_service.h"
#include "platform/vornique/mysql_connection_pool.h"
#include "platform/vornique/process_utils.h"
#include "server/command_execution_service.h"
#include "server/command_options.h"
#include "server/process_end.h"
#include "server/zuvevuriru_server.h"

namespace {

std::string cliCommandLine;

void printBanner() {
    const std::string rule(85, '=');
    std::cout << '\n'
              << rule << "\n\n"
              << "      ?? Zuvevuriru Platform - Enabling Modern Wi-Fi ISAC Research! ??\n\n"
              << "      ?? Manual: https://zuvevuriru.example.org/docs\n"
              << "      ?? Issues: https://zuvevuriru.example.org/issues\n"
              << "      ?? Changelog: https://zuvevuriru.example.org/changelog\n"
              << "      ?? EULA: https://zuvevuriru.example.org/eula \n\n"
              << rule << "\n\n";
}

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool errorHandlerEnabled() {
    return GlobalPreference::getInstance("main")->getBoolOptional("enable_error_handler").value_or(true);
}

// The event database's connection settings come from the configuration only: host, port and
// user name from the store "main", the password from the environment, so it is neither written
// to a file by the program nor logged.
void configureEventDatabasePool() {
    const auto main = GlobalPreference::getInstance("main");
    MySQLConnectionSettings settings;
    settings.host = main->getStringOptional("event_db_host").value_or("");
    if (const auto port = main->getStringOptional("event_db_port")) settings.port = boost::lexical_cast<int32_t>(*port);
    settings.userName = main->getStringOptional("event_db_user").value_or("");
    if (const char* password = std::getenv("ZUVEVURIRU_EVENT_DB_PASSWORD")) settings.password = password;
    settings.databaseName = "Zuvevuriru";
    MySQLConnectionPool::getInstance("default")->setSettings(settings);
}

}  // namespace

int main(int argc, char** argv) {
    printBanner();
    const auto logger = LoggingService::getInstance();
    logger->directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Info, "Loading Zuvevuriru Platform...");

    const auto parentName = Vornique::Shared::getProcessName(Vornique::Shared::getParentPID());
    const bool underDebugger = endsWith(parentName, "gdb") || endsWith(parentName, "debugserver");
    const auto runtimeTerminate = std::get_terminate();
    if (!underDebugger && errorHandlerEnabled()) {
        std::signal(SIGSEGV, handleFatalSignal);
        std::signal(SIGABRT, handleFatalSignal);
        std::set_terminate(handleEarlyUncaughtException);
    }
    if (!GlobalPreference::getInstance("main")->getBoolOptional("enable_uhd_log").value_or(false)) {
        if (std::freopen("/dev/null", "w", stderr) == nullptr) std::cout << "Standard error stays open." << std::endl;
    }
    configureEventDatabasePool();
    // A refused instruction-set cap ends the program now, not when the first frame is built.
    try {
        ZD::numeric::instructionSetCap();
    } catch (const std::invalid_argument& error) {
        std::cout << error.what() << std::endl;
        endProcess(1);
    }

    cliCommandLine = CommandOptions::joinProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
    NewCommandExecutionService::getInstance()->parseAndExecuteCommands(cliCommandLine);

    std::set_terminate(runtimeTerminate);
    if (!underDebugger && errorHandlerEnabled()) std::set_terminate(handleUncaughtException);

    GlobalPreference::getRuntimeTransientInstance()->setString("CLICommand", cliCommandLine);
    ApplicationEventReporter::getInstance()->logEvent("ProgramLaunch", "  ");
    ZuvevuriruServer::getInstance()->startService();
    NewCommandExecutionService::getInstance()->startService();
    NewCommandExecutionService::getInstance()->parseAndExecuteCommands(cliCommandLine);
    ZuvevuriruServer::getInstance()->daemonBlocking();
    return completedRunStatus();
}
