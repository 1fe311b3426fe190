// What the transmit road of one engine keeps between calls: the configuration
// templates (built by the first transmission), the channel-split filter inside
// them, the reason of the last refusal, and reused scratch.
#pragma once

#include <string>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/tx/road/tx_parameters.h"

struct TxRoadScratch {
    ZD::coder::array<ZD::cell_wrap_9, 1> preparedMPDUs;  // per user, octets with FCS
    ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
    ZD::coder::array<double, 1> ampduLengths;
    ZD::coder::array<double, 2> psduBits;               // Non-HT and HT
    ZD::coder::array<ZD::cell_wrap_10, 1> userPSDUBits;  // VHT
    ZD::coder::array<creal_T, 2> generated;
    ZD::coder::array<creal_T, 2> work;
};

struct TxRoadState {
    TxConfigurationSet templates;
    bool templatesBuilt = false;
    std::string lastRefusal;  // empty after a transmission that succeeded
    TxRoadScratch scratch;
};

inline TxRoadState& txRoadState(ZuvevuriruZedudored* inst)
{
    return inst->getStackData()->pd->txRoad.get<TxRoadState>();
}

// Clears the templates set-up flag, so that the next transmission builds them.
void Frame2PPDUSignal_init(ZuvevuriruZedudored* inst);

// Why the engine's last transmission was refused; empty when it succeeded.
const std::string& lastTransmitRefusal(ZuvevuriruZedudored* inst);
