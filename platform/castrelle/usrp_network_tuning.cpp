#include <atomic>
#include <fstream>
#include <string>

#include "platform/castrelle/usrp_front_end_utils.h"

namespace {

std::atomic<uint16_t> driverLogLevel{static_cast<uint16_t>(ZuvevuriruLoggerLevel::Warning)};

std::string readLimit(const char* path) {
    std::ifstream file(path);
    std::string value;
    std::getline(file, value);
    return value.empty() ? "N/A" : value;
}

}  // namespace

namespace USRPFrontEndUtils {

void optimizeNetworkBuffer() {
    LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::FrontEnd, ZuvevuriruLoggerLevel::Debug,
                                               "Socket buffer limits: rmem_max={}, wmem_max={}",
                                               readLimit("/proc/sys/net/core/rmem_max"),
                                               readLimit("/proc/sys/net/core/wmem_max"));
}

void changeUHDLogLevel(ZuvevuriruLoggerLevel level) { driverLogLevel.store(static_cast<uint16_t>(level)); }

ZuvevuriruLoggerLevel getUHDLogLevel() { return static_cast<ZuvevuriruLoggerLevel>(driverLogLevel.load()); }

}  // namespace USRPFrontEndUtils
