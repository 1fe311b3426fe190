#include "app/crash_handlers.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <string>

#include "app/crash_report.h"
#include "platform/vornique/application_event_reporter.h"
#include "platform/vornique/hardware_information.h"
#include "platform/vornique/logging_service.h"
#include "server/command_execution_service.h"
#include "server/process_end.h"

namespace {

const char* const kSupportLines =
    "1. viewing the Troubleshooting page of Zuvevuriru Documentation <https://zuvevuriru.example.org/docs/troubleshooting>, or\n"
    "2. issuing a question on the Zuvevuriru Issue Tracker <https://zuvevuriru.example.org/issues>, or\n"
    "3. run Zuvevuriru repair script \"zuvevuriru-repair\", or\n"
    "4. contacting the technical support of Zuvevuriru through the Zuvevuriru support chat.\n";

void logCrashText(const std::string& text) {
    LoggingService::getInstance()->log(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Error, text);
}

void writeBacktraceFrame(const std::string& backtrace) {
    std::cout << "\n-------------------------------------------------\n" << backtrace << std::endl;
    std::cout << "-------------------------------------------------\n" << std::endl;
}

// The what() text of the exception being handled; empty when it is none of the standard ones.
std::string currentExceptionText(bool& isOperatorError) {
    isOperatorError = false;
    const auto current = std::current_exception();
    if (!current) return "";
    try {
        std::rethrow_exception(current);
    } catch (const OperatorInputError& error) {
        isOperatorError = true;
        return error.what();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void handleFatalSignal(int signal) {
    std::signal(signal, SIG_DFL);
    reportSignalCrash();
}

void reportSignalCrash() {
    const auto backtrace = CrashReport::backtraceText();
    const auto imagePath = CrashReport::generateCrashQRCode(CrashReport::encryptedBacktrace(backtrace));
    ApplicationEventReporter::getInstance()->logEvent("CrashBacktrace", backtrace);
    logCrashText(std::string("Zuvevuriru crashes due to an unexpected error.\nThe crash backtrace has been encoded "
                             "into a QR Code image at file://") +
                 imagePath + ".\nYou may seek technical support by:\n" + kSupportLines);
    writeBacktraceFrame(backtrace);
    endProcess(1);
}

void handleEarlyUncaughtException() {
    bool isOperatorError = false;
    const auto what = currentExceptionText(isOperatorError);
    std::cout << std::endl;
    if (isOperatorError) {
        std::cout << what << std::endl;
        endProcess(1);
    }
    logCrashText("Zuvevuriru crashes at the very early stage due to the following error:\n"
                 "------------------------------------\n\n" +
                 what + "\n\n------------------------------------\nYou may seek technical support by:\n" +
                 kSupportLines);
    endProcess(1);
}

void handleUncaughtException() {
    bool isOperatorError = false;
    const auto what = currentExceptionText(isOperatorError);
    std::cout << std::endl;
    if (isOperatorError) {
        // The sentence's mistake: the message, no crash report.
        std::cout << what << std::endl;
        endProcess(1);
    }
    const auto backtrace = CrashReport::backtraceText();
    const auto imagePath = CrashReport::generateCrashQRCode(CrashReport::encryptedBacktrace(backtrace));
    const auto events = ApplicationEventReporter::getInstance();
    events->logEvent("Error", what);
    events->logEvent("CrashBacktrace", backtrace);
    const auto logger = LoggingService::getInstance();
    if (logger->shouldLog(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Error))
        logCrashText("Zuvevuriru crashes due to the following error:\n------------------------------------\n\n" + what +
                     "\n\n------------------------------------\nThe crash backtrace has been encoded into a QR Code "
                     "image at file://" +
                     imagePath + ".\nYour computer ID is <" + HardwareInformation::getInstance()->getHardwareId() +
                     ">. You may seek technical support by:\n" + kSupportLines);
    writeBacktraceFrame(backtrace);
    endProcess(1);
}
