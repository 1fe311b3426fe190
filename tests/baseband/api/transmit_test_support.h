// Transmit parameters and MPDUs of the wrapper tests.
#pragma once

#include <cstdint>
#include <vector>

#include "baseband/api/baseband_wrapper.h"

namespace tx_test {

// One user, 20 MHz, one antenna, BCC, long GI, no padding, peak normalised.
inline BasebandTxModulationParameters params(std::uint8_t format, std::uint8_t mcs)
{
    BasebandTxModulationParameters p;
    p.frameFormat = format;
    p.mcs = {mcs};
    p.numSTS = {1};
    p.coding = {0};
    p.numTxAntennas = 1;
    p.cbw = 20;
    p.guardInterval = 800;
    p.scramblerSeed = 93;
    p.samplingRate = 20e6;
    return p;
}

inline std::vector<std::uint8_t> mpdu(int n, std::uint8_t first = 0)
{
    std::vector<std::uint8_t> o(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) o[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(first + 7 * i);
    return o;
}

}  // namespace tx_test
