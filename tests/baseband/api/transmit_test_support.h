// Transmit parameters and MPDUs of the wrapper tests.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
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

// One user's PPDU: its format at a bandwidth, MCS and coding (0 BCC, 1 LDPC),
// an MU format on the RU allocation given.
struct SingleUserPPDU {
    std::uint8_t format;
    std::uint16_t cbw;
    std::uint8_t mcs;
    std::uint8_t coding;
    std::vector<std::uint8_t> allocation;  // MU formats: the RU allocation, one user
};

// Its wave with one MPDU (unit scale) at the bandwidth's own rate, EHT with
// the 4x EHT-LTF. A refused configuration leaves the wave empty and says why.
inline std::vector<std::complex<float>> singleUserWave(const SingleUserPPDU& u, const std::vector<std::uint8_t>& mpdu,
                                                       std::string& refusal, std::uint8_t seed = 93)
{
    BasebandTxModulationParameters p = params(u.format, u.mcs);
    p.cbw = u.cbw;
    p.samplingRate = u.cbw * 1e6;
    p.coding = {u.coding};
    p.scramblerSeed = seed;
    if (!u.allocation.empty()) p.allocationIndex = u.allocation;
    if (u.format >= 5) p.ehtLTFType = 4;
    BasebandWrapper w;
    std::vector<std::complex<float>> x;
    refusal.clear();
    w.frame2BasebandSignal(std::vector<std::vector<std::vector<std::uint8_t>>>{{mpdu}}, p, &x, nullptr, &refusal);
    return x;
}

}  // namespace tx_test
