/*
 * Binds the padding generators to the engine: each function fetches the engine's data-field state,
 * picks one of its two generators and hands the work to the namesake that takes a generator.
 * Unprefixed names use hePadding and b_ names ehtPadding, so reseeding for one field leaves the
 * other's generator alone.
 */
#include "baseband/tx/data/post_fec_padding_engine.h"

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data/post_fec_padding.h"

namespace {

using ZD::wlan::internal::engineDataFieldState;

}  // namespace

void randomPostFECPadding_emx_init(ZuvevuriruZedudored* inst)
{
    ZD::wlan::internal::randomPostFECPadding_emx_init(engineDataFieldState(inst).hePadding);
}

void randomPostFECPadding_init(ZuvevuriruZedudored* inst)
{
    ZD::wlan::internal::randomPostFECPadding_init(engineDataFieldState(inst).hePadding);
}

void b_randomPostFECPadding_emx_init(ZuvevuriruZedudored* inst)
{
    ZD::wlan::internal::randomPostFECPadding_emx_init(engineDataFieldState(inst).ehtPadding);
}

void b_randomPostFECPadding_init(ZuvevuriruZedudored* inst)
{
    ZD::wlan::internal::randomPostFECPadding_init(engineDataFieldState(inst).ehtPadding);
}

namespace ZD::wlan::internal {

// Shares its name with the function it calls; the first argument there, a generator and not an
// engine, selects the other overload.
void randomPostFECPadding(ZuvevuriruZedudored* inst, double npad, double mSTBC,
                          const coder::array<char, 2>& source, double seed,
                          coder::array<signed char, 2>& padBits)
{
    randomPostFECPadding(engineDataFieldState(inst).hePadding, *inst->getStackData()->pd, npad, mSTBC,
                         source, seed, padBits);
}

void b_randomPostFECPadding(ZuvevuriruZedudored* inst, double npad, double mSTBC,
                            const coder::array<char, 2>& source, double seed,
                            coder::array<signed char, 2>& padBits)
{
    // The stream argument is the same as in the HE form, so HE and EHT calls that draw on it share
    // one sequence.
    randomPostFECPadding(engineDataFieldState(inst).ehtPadding, *inst->getStackData()->pd, npad, mSTBC,
                         source, seed, padBits);
}

}  // namespace ZD::wlan::internal
