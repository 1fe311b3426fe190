#include "server/command_execution_service.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/vornique/logging_service.h"
#include "platform/vornique/thread_name.h"
#include "server/command_options.h"
#include "server/server_thread_pool.h"

CommandExecutionServiceImpl::CommandExecutionServiceImpl()
    : platformOptions(CommandOptions::makePlatformOptions()),
      txOptions(CommandOptions::makeTxOptions()),
      precodingOptions(CommandOptions::makePrecodingOptions()),
      startupOptions(CommandOptions::makeStartupOptions()) {}

std::vector<std::string> CommandExecutionServiceImpl::splitSentences(const std::string& commands) {
    std::vector<std::string> pieces;
    const auto text = boost::algorithm::trim_copy(commands);
    boost::algorithm::split(pieces, text, boost::algorithm::is_any_of(";"));
    std::vector<std::string> sentences;
    for (auto& piece : pieces) {
        boost::algorithm::trim(piece);
        // A sentence whose first character is "/", "|", "#" or "%" is a comment.
        const bool isComment = !piece.empty() && std::string_view("/|#%").find(piece.front()) != std::string_view::npos;
        if (!piece.empty() && !isComment) sentences.push_back(piece);
    }
    return sentences;
}

void CommandExecutionServiceImpl::parseAndExecuteCommands(const std::string& commands) {
    for (const auto& sentence : splitSentences(commands)) {
        if (running) {
            std::lock_guard lock(queueMutex);
            commandQueue.push_back(sentence);
        } else {
            executeStartupCommand(sentence);
        }
    }
    queueCondition.notify_all();
}

std::size_t CommandExecutionServiceImpl::queuedSentenceCount() {
    std::lock_guard lock(queueMutex);
    return commandQueue.size();
}

void CommandExecutionServiceImpl::startService() {
    if (running.exchange(true)) return;
    // The task holds the service: a sentence it runs may end the program, whose
    // exit then releases the instance while the task returns from that sentence.
    serverThreadPool().AddJob([self = shared_from_this()] { self->commandExecutionBackgroundTask(); });
}

void CommandExecutionServiceImpl::stopService() {
    running = false;
    queueCondition.notify_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void CommandExecutionServiceImpl::commandExecutionBackgroundTask() {
    Vornique::Thread::setName4CurrentThread("CmdExe");
    const auto logger = LoggingService::getInstance();
    while (running) {
        std::unique_lock lock(queueMutex);
        queueCondition.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(100),
                                  [this] { return !commandQueue.empty() || !running; });
        if (commandQueue.empty()) continue;
        const auto sentence = std::move(commandQueue.front());
        commandQueue.pop_front();
        logger->directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Detail,
                            "Execute command: \"{}\"", sentence);
        executeCommand(sentence);
    }
    logger->directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Info,
                        "Command Execution Service stopped.");
}

NewCommandExecutionService::NewCommandExecutionService() : impl(std::make_shared<CommandExecutionServiceImpl>()) {}

std::shared_ptr<NewCommandExecutionService> NewCommandExecutionService::getInstance() {
    static const std::shared_ptr<NewCommandExecutionService> instance(new NewCommandExecutionService());
    return instance;
}

void NewCommandExecutionService::startService() { impl->startService(); }

void NewCommandExecutionService::stopService() { impl->stopService(); }

void NewCommandExecutionService::parseAndExecuteCommands(const std::string& commands) {
    impl->parseAndExecuteCommands(commands);
}
