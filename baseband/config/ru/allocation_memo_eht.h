// The EHT allocation an engine read last: the allocation index matrix, the way
// its rows were read and the summary they gave. The EHT signalling and data
// stages ask for the same PPDU's allocation many times; a repeated request is
// answered from here. Every engine holds one in its persistent data.
#pragma once

#include "baseband/config/ru/allocation_info_eht.h"

struct EhtAllocationMemo {
    bool filled = false;
    bool perSubblock = false;
    ZD::coder::array<double, 2> indices;
    ZD::EhtAllocationSummary summary{};
    double numUsers = 0.0;
    // Scratch for the whole-band allocation of a non-OFDMA PPDU, rebuilt by
    // each EHT-SIG coding information request that needs it.
    ZD::EhtAllocationSummary wholeBand{};
    // Scratch for the row of each subblock's own subchannels that a
    // per-subblock allocation is looked up by.
    ZD::coder::array<double, 2> ownSubchannels;
};

namespace ZD::wlan::internal {

// The engine's memo (the engine defines the accessor).
EhtAllocationMemo& ehtAllocationMemo(ZuvevuriruZedudored* engine);

}  // namespace ZD::wlan::internal
