#pragma once

#include <string>

namespace USRPFrontEndUtils {

// "virtualsdr" followed by a decimal sequence id, e.g. virtualsdr0.
bool isVirtualSDRName(const std::string& name);

}  // namespace USRPFrontEndUtils
