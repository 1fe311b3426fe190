// The CRC objects of MAC framing that an engine keeps, each with the flag that
// records whether its first use has initialised it. Both roads use them: the
// transmit road closes MPDUs and builds delimiters, the receive road checks them.
#pragma once

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/road/crc_objects.h"

struct MacFramingState {
    ZD::commcodegen::CRCGenerator fcsGenerator;
    bool fcsGeneratorConfigured = false;
    ZD::commcodegen::CRCGenerator delimiterGenerator;
    bool delimiterGeneratorConfigured = false;
    ZD::commcodegen::CRCDetector fcsDetector;
    bool fcsDetectorConfigured = false;
    ZD::commcodegen::CRCDetector delimiterDetector;
    bool delimiterDetectorConfigured = false;
    // Output of the delimiter generator's steps, reused from delimiter to delimiter.
    ZD::coder::array<double, 2> delimiterColumn;
    ZD::coder::array<double, 1> delimiterBits;
};

// The engine's framing state, created with cleared flags on first use.
inline MacFramingState& macFramingState(ZuvevuriruZedudored* inst)
{
    return inst->getStackData()->pd->macFraming.get<MacFramingState>();
}
