// The engine-taking forms of the HE preamble fields: each hands the engine's
// FFT plan caches to the generator that takes them.
#include "baseband/engine/zuvevuriru_zedudored.h"

#include "baseband/tx/fields_he/l_sig_he.h"
#include "baseband/tx/fields_he/l_stf_he.h"
#include "baseband/tx/fields_he/ltf_he.h"
#include "baseband/tx/fields_he/sig_a_he.h"
#include "baseband/tx/fields_he/sig_b_he.h"
#include "baseband/tx/fields_he/stf_he.h"

namespace ZD::wlan::internal {

namespace {

coder::internal::fft::fftw::FftPlanState& planState(ZuvevuriruZedudored* inst)
{
    return *inst->getStackData()->pd;
}

}  // namespace

void heLSTF(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heLSTF(planState(inst), cfg, y);
}

void heLSTF(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heLSTF(planState(inst), cfg, y);
}

void heLSIG(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heLSIG(planState(inst), cfg, y);
}

void heLSIG(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heLSIG(planState(inst), cfg, y);
}

void heSIGA(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heSIGA(planState(inst), cfg, y);
}

void heSIGA(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heSIGA(planState(inst), cfg, y);
}

void heSTF(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heSTF(planState(inst), cfg, y);
}

void heSTF(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heSTF(planState(inst), cfg, y);
}

void heLTF(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heLTF(planState(inst), cfg, y);
}

void heLTF(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heLTF(planState(inst), cfg, y);
}

void heSIGB(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heSIGB(planState(inst), cfg, y);
}

}  // namespace ZD::wlan::internal
