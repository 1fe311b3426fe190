// The engine-taking forms of the field generators: each hands the engine's
// FFT plan caches to the generator that takes them.
#include "baseband/engine/zuvevuriru_zedudored.h"

#include "baseband/tx/fields/ht_ltf.h"
#include "baseband/tx/fields/ht_sig.h"
#include "baseband/tx/fields/ht_stf.h"
#include "baseband/tx/fields/l_ltf.h"
#include "baseband/tx/fields/l_ltf_timing_references.h"
#include "baseband/tx/fields/l_sig.h"
#include "baseband/tx/fields/l_stf.h"
#include "baseband/tx/fields/vht_ltf.h"
#include "baseband/tx/fields/vht_sig_a.h"
#include "baseband/tx/fields/vht_sig_b.h"

namespace {

ZD::coder::internal::fft::fftw::FftPlanState& planState(ZuvevuriruZedudored* inst)
{
    return *inst->getStackData()->pd;
}

}  // namespace

namespace ZD {

void wlanHTLTF(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanHTLTF(planState(inst), cfg, y);
}

void wlanHTSIG(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanHTSIG(planState(inst), cfg, y);
}

void wlanHTSTF(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanHTSTF(planState(inst), cfg, y);
}

void wlanLLTF(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLLTF(planState(inst), cfg, y);
}

void wlanLLTF(ZuvevuriruZedudored* inst, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLLTF(planState(inst), cfg, y);
}

void wlanLLTF(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLLTF(planState(inst), cfg, y);
}

void wlanLSIG(ZuvevuriruZedudored* inst, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLSIG(planState(inst), cfg, y);
}

void wlanLSIG(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLSIG(planState(inst), cfg, y);
}

void wlanLSIG(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLSIG(planState(inst), cfg, y);
}

void wlanLSTF(ZuvevuriruZedudored* inst, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLSTF(planState(inst), cfg, y);
}

void wlanLSTF(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLSTF(planState(inst), cfg, y);
}

void wlanLSTF(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanLSTF(planState(inst), cfg, y);
}

void wlanVHTLTF(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanVHTLTF(planState(inst), cfg, y);
}

void wlanVHTSIGA(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanVHTSIGA(planState(inst), cfg, y);
}

void wlanVHTSIGB(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlanVHTSIGB(planState(inst), cfg, y);
}

}  // namespace ZD

namespace ZD::wlan::internal {

void lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    lltf(planState(inst), cfg, y);
}

void b_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    b_lltf(planState(inst), cfg, y);
}

void c_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    c_lltf(planState(inst), cfg, y);
}

void d_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    d_lltf(planState(inst), cfg, y);
}

void e_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    e_lltf(planState(inst), cfg, y);
}

void f_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    f_lltf(planState(inst), cfg, y);
}

void g_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    g_lltf(planState(inst), cfg, y);
}

void h_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    h_lltf(planState(inst), cfg, y);
}

}  // namespace ZD::wlan::internal
