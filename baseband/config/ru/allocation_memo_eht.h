// The EHT allocations an engine read last: each allocation index matrix, the
// way its rows were read and the summary they gave. The EHT signalling and data
// stages ask for the same PPDU's allocation many times; a repeated request is
// answered from here. Every engine holds one in its persistent data.
#pragma once

#include "baseband/config/ru/allocation_info_eht.h"

struct EhtAllocationMemo {
    // One allocation read: the matrix, the way its rows were read, the
    // summary and the user count; `lastUse` orders the entries by their use.
    struct Entry {
        bool filled = false;
        bool perSubblock = false;
        ZD::coder::array<double, 2> indices;
        ZD::EhtAllocationSummary summary{};
        double numUsers = 0.0;
        unsigned long long lastUse = 0;
    };
    // The allocations read last, so that PPDUs that take turns with a few
    // allocations find each of theirs; the one used longest ago gives way.
    static constexpr int kEntries = 4;
    Entry entries[kEntries];
    unsigned long long uses = 0;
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
