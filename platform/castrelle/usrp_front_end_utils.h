#pragma once

#include <string>

#include "platform/vornique/logging_service.h"

namespace USRPFrontEndUtils {

// "virtualsdr" followed by a decimal sequence id, e.g. virtualsdr0.
bool isVirtualSDRName(const std::string& name);

// Asks for the socket buffer sizes that fast network radios need; without network radios on this
// machine it only reports the current limits at debug level.
void optimizeNetworkBuffer();

// The level from which the radio driver's own messages are shown.
void changeUHDLogLevel(ZuvevuriruLoggerLevel level);
ZuvevuriruLoggerLevel getUHDLogLevel();

}  // namespace USRPFrontEndUtils
