// What the demodulation and demapping of one engine keep between calls: the
// approximate-LLR tables, the EVM reference constellations, the tracked
// demodulator's work arrays and those of the format detection and the
// data-field, two-symbol SIG and EHT-SIG recoveries above it, and the SFO
// line fit.
// The engine holds it type-erased; it is created on first use.
#pragma once

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/data/data_recovery_work.h"
#include "baseband/rx/data_he_eht/bit_recovery_work_he_eht.h"
#include "baseband/rx/data_he_eht/ltf_channel_estimate_he_eht.h"
#include "baseband/rx/demod/approx_llr_tables.h"
#include "baseband/rx/demod/evm_references.h"
#include "baseband/rx/demod/sfo_residual_cfo.h"
#include "baseband/rx/demod/tracked_demodulate_he_eht.h"
#include "baseband/rx/demod/tracked_ofdm_demodulate.h"
#include "baseband/rx/signalling/format_detect_work.h"
#include "baseband/rx/signalling/two_symbol_sig_work.h"
#include "baseband/rx/signalling_eht/eht_sig_work.h"

struct RxDemodState {
    ZD::comm::internal::qam::ApproxLlrCache approxLlr;
    EvmReferences evm;
    ZD::wlan::internal::TrackedDemodWorkspace tracking;
    ZD::wlan::internal::HeEhtTrackingWork heEhtTracking;
    ZD::wlan::internal::DataRecoveryWork recovery;
    ZD::wlan::internal::HeEhtBitRecoveryWork heEhtBits;
    ZD::HeEhtLtfWork heEhtLtf;
    ZD::wlan::internal::TwoSymbolSigWork twoSymbolSig;
    ZD::wlan::internal::FormatDetectWork formatDetect;
    ZD::wlan::internal::SfoFitWork sfoFit;
    ZD::wlan::internal::EhtSigRecoveryWork ehtSig;
};

inline RxDemodState& rxDemodState(ZuvevuriruZedudored* instance)
{
    return instance->getStackData()->pd->rxDemod.get<RxDemodState>();
}
