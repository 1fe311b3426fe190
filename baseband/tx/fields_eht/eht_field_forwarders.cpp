// The engine-taking forms of the EHT preamble field generators and the HE L-LTF: each hands
// the engine's FFT plan caches to the generator that takes them.
#include "baseband/engine/zuvevuriru_zedudored.h"

#include "baseband/tx/fields_eht/eht_l_ltf.h"
#include "baseband/tx/fields_eht/eht_ltf.h"
#include "baseband/tx/fields_eht/eht_l_sig.h"
#include "baseband/tx/fields_eht/eht_l_stf.h"
#include "baseband/tx/fields_eht/eht_sig.h"
#include "baseband/tx/fields_eht/eht_stf.h"
#include "baseband/tx/fields_eht/l_ltf_he.h"
#include "baseband/tx/fields_eht/u_sig.h"

namespace ZD::wlan::internal {

namespace {

coder::internal::fft::fftw::FftPlanState& planState(ZuvevuriruZedudored* inst)
{
    return *inst->getStackData()->pd;
}

}  // namespace

void ehtLSTF(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLSTF(planState(inst), cfg, y);
}

void ehtLSTF(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLSTF(planState(inst), cfg, y);
}

void ehtLLTF(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLLTF(planState(inst), cfg, 1.0, y);
}

void ehtLLTF(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLLTF(planState(inst), cfg, 1.0, y);
}

void ehtLLTF(ZuvevuriruZedudored* inst, const b_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLLTF(planState(inst), cfg, 1.0, y);
}

void b_ehtLLTF(ZuvevuriruZedudored* inst, const b_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLLTF(planState(inst), cfg, 1.25, y);
}

void ehtLLTF(ZuvevuriruZedudored* inst, const e_wlanEHTMUConfig& cfg, double osf, coder::array<creal_T, 2>& y)
{
    ehtLLTF(planState(inst), cfg, osf, y);
}

void ehtLSIG(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLSIG(planState(inst), cfg, y);
}

void ehtLSIG(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLSIG(planState(inst), cfg, y);
}

void ehtUSIG(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtUSIG(planState(inst), cfg, y);
}

void ehtUSIG(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtUSIG(planState(inst), cfg, y);
}

void ehtSIG(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtSIG(planState(inst), cfg, y);
}

void ehtSIG(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtSIG(planState(inst), cfg, y);
}

void ehtSTF(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtSTF(planState(inst), cfg, y);
}

void ehtSTF(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtSTF(planState(inst), cfg, y);
}

void ehtLTF(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLTF(planState(inst), cfg, y);
}

void ehtLTF(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    ehtLTF(planState(inst), cfg, y);
}

void heLLTF(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heLLTF(planState(inst), cfg, y);
}

void heLLTF(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heLLTF(planState(inst), cfg, y);
}

}  // namespace ZD::wlan::internal
