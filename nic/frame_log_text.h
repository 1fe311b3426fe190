#pragma once

#include <exception>
#include <string>

#include "frame/rx_frame.h"

// The frame's text for a log line; a frame whose text cannot be made still gets a line.
inline std::string frameLogText(const ModularZuvevuriruRxFrame& frame) {
    try {
        return frame.toString();
    } catch (const std::exception& e) {
        return std::string("<frame text unavailable: ") + e.what() + ">";
    }
}
