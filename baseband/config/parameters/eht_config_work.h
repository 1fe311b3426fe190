// What the per-PPDU quantities of an EHT configuration are worked out in: the
// EHT-SIG coding information, the users' coding records and their nominal
// packet padding. The transmitter asks for them PPDU after PPDU; its engine
// keeps one, so that the lists keep their room. Each holder serves one
// request at a time: a routine that works in it calls none that works in the
// same holder while it still reads what it wrote.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"

namespace ZD::wlan::internal {

struct EhtConfigWork {
    EhtSigCodingInfo sig;
    coder::array<cell_wrap_7, 2> sigUserLists;
    EhtSigCodingWork sigWork;
    coder::array<EhtCodingParameters, 1> users;
    coder::array<double, 1> padding;

    // The users' nominal packet padding, in user order.
    const coder::array<double, 1>& nominalPadding(const EHTMUConfig& cfg)
    {
        padding.set_size(cfg.User.numel());
        for (int u = 0; u < cfg.User.numel(); ++u) padding[u] = cfg.User[u].NominalPacketPadding;
        return padding;
    }
};

// The engine's work (the engine defines the accessor).
EhtConfigWork& ehtConfigWork(ZuvevuriruZedudored* engine);

}  // namespace ZD::wlan::internal
