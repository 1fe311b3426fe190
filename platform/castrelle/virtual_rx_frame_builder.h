#pragma once

#include <cstdint>
#include <optional>

#include "frame/rx_frame.h"
#include "platform/castrelle/virtual_medium.h"

// What the receiving radio adds to a transmission it heard.
struct VirtualReception {
    ZuvevuriruDeviceType deviceType = ZuvevuriruDeviceType::VirtualSDR;
    uint64_t timestampNs = 0;  // the radio's own clock
    uint64_t systemNs = 0;     // host system time
    int16_t centerFreqMHz = 0;
    uint8_t numRx = 1;
    float noiseFloorDbm = -92.0F;
    float rssDbm = -38.0F;
};

// The received-frame record of the transmission: a receive summary built from
// its PPDU parameters and the reception, then its MPDUs. Empty when the record
// cannot be read back (the frame library reports why).
std::optional<ModularZuvevuriruRxFrame> buildVirtualRxFrame(const VirtualTransmission& transmission,
                                                            const VirtualReception& reception);
