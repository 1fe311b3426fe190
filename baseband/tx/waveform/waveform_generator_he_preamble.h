// The HE SU preamble fields of the last configuration, kept between PPDUs by
// the generator: the training fields (L-STF, L-LTF, HE-STF, HE-LTF) are built
// again only when a value they read changes, the signal fields (L-SIG,
// HE-SIG-A) whenever any value of the configuration changes.
#pragma once

#include "baseband/config/formats/config_hesu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

struct HeSUPreamble {
    coder::array<creal_T, 2> lstf, lltf, lsig, siga, stf, ltf;

    bool trainingBuilt = false;
    bool signalBuilt = false;
    wlanHESUConfig trainingFor;  // the configuration the training fields were built for
    wlanHESUConfig signalFor;    // the one of the signal fields
};

// `kept` brought up to date for cfg: a field that throws leaves its group
// marked unbuilt.
void updateHeSUPreamble(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg,
                        HeSUPreamble& kept);

}  // namespace ZD::wlan::internal
