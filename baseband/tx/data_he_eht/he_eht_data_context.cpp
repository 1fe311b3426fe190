#include "baseband/tx/data_he_eht/he_eht_data_context.h"

#include "baseband/engine/zuvevuriru_zedudored.h"

namespace ZD::wlan::internal {

namespace {

HeEhtDataContext contextWith(ZuvevuriruZedudored* inst, PostFecPaddingGenerator DataFieldState::*generator)
{
    DataFieldState& state = engineDataFieldState(inst);
    return HeEhtDataContext{inst, dataFieldContext(inst, state.scratch), state.*generator,
                            *inst->getStackData()->pd, state.formatScratch.get<HeEhtDataScratch>()};
}

}  // namespace

HeEhtDataContext heDataContext(ZuvevuriruZedudored* inst) { return contextWith(inst, &DataFieldState::hePadding); }

HeEhtDataContext ehtDataContext(ZuvevuriruZedudored* inst) { return contextWith(inst, &DataFieldState::ehtPadding); }

}  // namespace ZD::wlan::internal
