// Requests and runs of the transmit road shared by its tests: parameters of
// users with one MCS, stream and code, MPDU lists in a fixed octet pattern,
// and one call of the road with its outputs and refusal.
#pragma once

#include <cstdint>
#include <string>

#include "baseband/tx/road/tx_road_state.h"

namespace txtest {

// `users` users of MCS `mcs`, one space-time stream and `coding`, scrambler seed 93.
inline TxParameters roadParameters(std::uint8_t format, int users, double mcs, CodingSchemeEnum coding)
{
    TxParameters p;
    p.frameFormat = format;
    p.mcs.set_size(1, users);
    p.numSTS.set_size(1, users);
    p.coding.set_size(1, users);
    for (int u = 0; u < users; ++u) {
        p.mcs[u] = mcs;
        p.numSTS[u] = 1;
        p.coding[u] = coding;
    }
    p.scramblerSeed = 93;
    return p;
}

// `users` lists of `mpdus` MPDUs of `octets` octets; octet i of MPDU k of user
// u is i * step + k + u (mod 256).
inline ZD::coder::array<ZD::cell_wrap_2, 1> mpduLists(int users, int mpdus, int octets, int step)
{
    ZD::coder::array<ZD::cell_wrap_2, 1> lists;
    lists.set_size(users);
    for (int u = 0; u < users; ++u) {
        lists[u].f1.set_size(1, mpdus);
        for (int k = 0; k < mpdus; ++k) {
            lists[u].f1[k].f1.set_size(octets);
            for (int i = 0; i < octets; ++i) lists[u].f1[k].f1[i] = static_cast<unsigned char>(i * step + k + u);
        }
    }
    return lists;
}

struct RoadRun {
    ZD::coder::array<creal_T, 2> waveform;
    ZD::coder::array<creal32_T, 2> single;
    ZD::coder::array<cint16_T, 2> int16;
    TxConfigurationSet configurations;
    std::string refusal;
};

inline RoadRun run(ZuvevuriruZedudored& engine, const ZD::coder::array<ZD::cell_wrap_2, 1>& mpdus,
                   const TxParameters& p, bool fcsIncluded = false)
{
    RoadRun r;
    engine.Frame2PPDUSignal(mpdus, &p, fcsIncluded, r.waveform, r.single, r.int16, &r.configurations);
    r.refusal = lastTransmitRefusal(&engine);
    return r;
}

}  // namespace txtest
