#pragma once

#include <optional>
#include <string>

#include "platform/castrelle/sdr_main_board_info.h"

// The name of a board subtype; throws std::runtime_error "unrecognized ZuvevuriruDeviceSubtype."
// for a value without one.
std::string DeviceSubtype2String(ZuvevuriruDeviceSubtype subtype);

// The name of a board subtype, empty for a value without one.
std::optional<std::string> deviceSubtypeName(ZuvevuriruDeviceSubtype subtype);

// For console texts about discovered boards: the name, or the number of a subtype without one,
// so that a board of a newer kind never stops the platform.
std::string printableDeviceSubtype(ZuvevuriruDeviceSubtype subtype);
