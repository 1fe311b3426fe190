// What the receive front end of one engine keeps between calls: the stream
// state, the format templates its deep reset copies, the fine-timing
// references and the preamble field demodulators' arrays. The engine holds it type-erased; it is created on first use.
#pragma once

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/frontend/rx_state_holder.h"
#include "baseband/rx/frontend/symbol_timing.h"

struct RxStreamState {
    RxStateHolder holder;
    RxFormatTemplates templates;
    FineTimingReferences timingReferences;
    ZD::FieldDemodulateWork fieldDemodulation;
};

inline RxStreamState& rxStreamState(ZuvevuriruZedudored* instance)
{
    return instance->getStackData()->pd->rxStream.get<RxStreamState>();
}
