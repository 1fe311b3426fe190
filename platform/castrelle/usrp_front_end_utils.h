#pragma once

#include <string>

namespace USRPFrontEndUtils {

// "virtualsdr" followed by a decimal sequence id, e.g. virtualsdr0.
bool isVirtualSDRName(const std::string& name);

// The sequence id of a virtual radio name; the name must pass isVirtualSDRName.
unsigned long virtualSDRSequenceId(const std::string& name);

}  // namespace USRPFrontEndUtils
