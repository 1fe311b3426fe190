#pragma once

#include <memory>
#include <string>

// Identifies this computer: the system's machine id, else the host name, else "unknown".
class HardwareInformation {
public:
    static std::shared_ptr<HardwareInformation> getInstance();
    std::string getHardwareId() const;

private:
    HardwareInformation() = default;
};
