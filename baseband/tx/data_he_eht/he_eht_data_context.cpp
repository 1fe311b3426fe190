/*
 * Gathers an engine's data-field state into one context for the HE or EHT data field. Most members
 * are references, so a context must not outlive the engine state it was taken from.
 */
#include "baseband/tx/data_he_eht/he_eht_data_context.h"

#include "baseband/engine/zuvevuriru_zedudored.h"

namespace ZD::wlan::internal {

namespace {

// The generator is named by pointer to member, so both formats share this code; they also request
// the same scratch type.
HeEhtDataContext contextWith(ZuvevuriruZedudored* inst, PostFecPaddingGenerator DataFieldState::*generator,
                             const ChainRows* into)
{
    DataFieldState& state = engineDataFieldState(inst);
    return HeEhtDataContext{inst,
                            dataFieldContext(inst, state.scratch),
                            state.*generator,
                            *inst->getStackData()->pd,
                            state.formatScratch.get<HeEhtDataScratch>(),
                            into};
}

}  // namespace

HeEhtDataContext heDataContext(ZuvevuriruZedudored* inst, const ChainRows* into)
{
    return contextWith(inst, &DataFieldState::hePadding, into);
}

HeEhtDataContext ehtDataContext(ZuvevuriruZedudored* inst, const ChainRows* into)
{
    return contextWith(inst, &DataFieldState::ehtPadding, into);
}

}  // namespace ZD::wlan::internal
