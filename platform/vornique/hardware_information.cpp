#include "platform/vornique/hardware_information.h"

#include <unistd.h>

#include <fstream>

namespace {

std::string firstLineOf(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

std::shared_ptr<HardwareInformation> HardwareInformation::getInstance() {
    static const std::shared_ptr<HardwareInformation> instance(new HardwareInformation());
    return instance;
}

std::string HardwareInformation::getHardwareId() const {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (auto id = firstLineOf(path); !id.empty()) return id;
    }
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') return host;
    return "unknown";
}
