#include "baseband/tx/waveform/waveform_generator_eht_preamble.h"

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/fields_eht/configuration_match_eht.h"
#include "baseband/tx/fields_eht/eht_l_ltf.h"
#include "baseband/tx/fields_eht/eht_l_sig.h"
#include "baseband/tx/fields_eht/eht_l_stf.h"
#include "baseband/tx/fields_eht/eht_ltf.h"
#include "baseband/tx/fields_eht/eht_sig.h"
#include "baseband/tx/fields_eht/eht_stf.h"
#include "baseband/tx/fields_eht/eht_training_rus.h"
#include "baseband/tx/fields_eht/u_sig.h"

namespace ZD::wlan::internal {

namespace {

// The fields in the generators' order, so that the first refusal is the
// same whether or not fields are kept; one training plan for both training
// fields.
template <typename Config>
void update(ZuvevuriruZedudored* inst, const Config& cfg, EhtPreamble& kept)
{
    if (kept.built && sameEhtConfiguration(kept.builtFor, cfg)) return;
    kept.built = false;
    ehtLSTF(inst, cfg, kept.lstf);
    ehtLLTF(inst, cfg, kept.lltf);
    ehtLSIG(inst, cfg, kept.lsig);
    ehtUSIG(inst, cfg, kept.usig);
    EhtTrainingPlan training;
    ehtTrainingPlan(cfg, training);
    ehtSTF(*inst->getStackData()->pd, training, kept.stf);
    ehtLTF(*inst->getStackData()->pd, cfg, training, kept.ltf);
    ehtSIG(inst, cfg, kept.sig);
    kept.builtFor = cfg;
    kept.built = true;
}

}  // namespace

void updateEhtPreamble(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, EhtPreamble& kept)
{
    update(inst, cfg, kept);
}

void updateEhtPreamble(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, EhtPreamble& kept)
{
    update(inst, cfg, kept);
}

}  // namespace ZD::wlan::internal
