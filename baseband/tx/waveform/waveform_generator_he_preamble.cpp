/*
 * Refreshes the kept HE SU preamble in two groups, each rebuilt only when it is not marked built
 * or its stored configuration no longer matches. Both decisions are taken first, the stale marks
 * are cleared, and the fields are then built in one fixed order.
 */
#include "baseband/tx/waveform/waveform_generator_he_preamble.h"

#include "baseband/tx/fields_eht/l_ltf_he.h"
#include "baseband/tx/fields_he/configuration_match_he.h"
#include "baseband/tx/fields_he/l_sig_he.h"
#include "baseband/tx/fields_he/l_stf_he.h"
#include "baseband/tx/fields_he/ltf_he.h"
#include "baseband/tx/fields_he/sig_a_he.h"
#include "baseband/tx/fields_he/stf_he.h"

namespace ZD::wlan::internal {

void updateHeSUPreamble(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg,
                        HeSUPreamble& kept)
{
    // The generators' order: L-STF, L-LTF, L-SIG, HE-SIG-A, HE-STF, HE-LTF,
    // so that the first refusal is the same whether or not fields are kept.
    const bool training = kept.trainingBuilt && sameHeSUTraining(kept.trainingFor, cfg);
    const bool signal = kept.signalBuilt && sameHeSUConfiguration(kept.signalFor, cfg);
    // Cleared before any building, so a throw midway cannot leave half-new fields counted as
    // current.
    if (!training) kept.trainingBuilt = false;
    if (!signal) kept.signalBuilt = false;
    if (!training) {
        heLSTF(plans, cfg, kept.lstf);
        heLLTF(plans, cfg, kept.lltf);
    }
    if (!signal) {
        heLSIG(plans, cfg, kept.lsig);
        heSIGA(plans, cfg, kept.siga);
    }
    if (!training) {
        heSTF(plans, cfg, kept.stf);
        heLTF(plans, cfg, kept.ltf);
        kept.trainingFor = cfg;
        kept.trainingBuilt = true;
    }
    // Marked last, so a throw in HE-STF or HE-LTF leaves these two fields to be rebuilt as well.
    if (!signal) {
        kept.signalFor = cfg;
        kept.signalBuilt = true;
    }
}

}  // namespace ZD::wlan::internal
