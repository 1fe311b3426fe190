#include "baseband/rx/signalling/format_detect.h"

#include <cmath>
#include <string_view>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/rx/demod/common_phase_error.h"
#include "baseband/rx/demod/evm_measure.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/equalise/equalize_core.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/rx/signalling/format_detect_he_eht.h"
#include "baseband/rx/signalling/l_sig_recover.h"
#include "baseband/rx/signalling/format_detect_work.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD::wlan::internal {

bool detectQBPSK(const creal32_T* symbols, int count)
{
    int leaning = 0;
    for (int i = 0; i < count; ++i) {
        if (symbols[i].im * symbols[i].im > symbols[i].re * symbols[i].re) ++leaning;
    }
    return static_cast<double>(leaning) >= 0.5 * count;
}

}  // namespace ZD::wlan::internal

namespace {

bool is(const coder::array<char, 2>& t, std::string_view word) { return ZD::config::view(t) == word; }

float evmOf(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& z, int columns,
            coder::array<creal32_T, 1>& values)
{
    values.set_size(z.size(0) * columns);
    for (int i = 0; i < values.numel(); ++i) values[i] = z[i];
    return calculateEVM(instance, values, 1.0);
}

void rotateColumn(coder::array<creal32_T, 3>& z, int column)
{
    const int rows = z.size(0);
    for (int k = 0; k < rows; ++k) {
        const creal32_T v = z[k + rows * column];
        z[k + rows * column] = {v.im, -v.re};
    }
}

}  // namespace

namespace {

// The legacy tone plan of the bandwidth, built again only when it changes.
void planLegacyTones(ZD::wlan::internal::FormatDetectWork& w, const coder::array<char, 2>& cbw)
{
    using namespace ZD::wlan::internal;
    if (!w.planned || ZD::config::view(w.bandwidth) != ZD::config::view(cbw)) {
        w.nfft = vhtOFDMInfo(cbw, w.active, w.bins, w.binsCopy, w.dataPos, w.pilotPos, w.sampleRate, w.cp,
                             w.subchannels, w.tones);
        nonHTPilots(3.0, 0.0, cbw, w.reference);
        w.bandwidth = cbw;
        w.planned = true;
    }
}

// The legacy tests on the first three symbols (the tone plan made): the
// L-SIG, then QBPSK in symbol 1 (HT-GF), 2 (HT-MF) or 3 (VHT), else Non-HT.
bool legacyTests(ZuvevuriruZedudored* instance, ZD::wlan::internal::FormatDetectWork& w,
                 const coder::array<creal32_T, 2>& samples, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                 bool narrow, const trackingRecoveryConfig& options, coder::array<char, 2>& format,
                 coder::array<signed char, 1>& lsigBits, double& rateIndex, double& length, float& sigEVM)
{
    using namespace ZD::wlan::internal;
    const double n = w.nfft, cp = w.cp, subchannels = w.subchannels, tones = w.tones;
    const int symbolLength = static_cast<int>(80 * subchannels);
    const int antennas = samples.size(1);
    coder::array<creal32_T, 2>& three = w.three;
    three.set_size(3 * symbolLength, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int i = 0; i < 3 * symbolLength; ++i) three[i + three.size(0) * r] = samples[i + samples.size(0) * r];
    }
    legacyOFDMDemodulate(instance, three, n, cp, subchannels, tones, w.bins, w.y);
    pickRows(w.y, w.dataPos, w.yData);
    pickRows(w.y, w.pilotPos, w.yPilots);
    pickRows(chanEst, w.dataPos, w.estData);
    pickRows(chanEst, w.pilotPos, w.estPilots);
    c_commonPhaseErrorEstimate(w.yPilots, w.estPilots, w.reference, w.phases, w.expected);
    commonPhaseErrorCorrect(w.yData, w.phases, w.corrected);
    c_mergeSubchannels(w.corrected, w.estData, subchannels, w.merged, w.mergedEst);
    wlanEqualize(w.merged, w.mergedEst, noiseVar, w.z, w.csi);
    coder::array<creal32_T, 3>& z = w.z;

    const int rows = z.size(0);
    coder::array<creal32_T, 1>& first = w.first;
    first.set_size(rows);
    for (int k = 0; k < rows; ++k) first[k] = z[k];
    coder::array<bool, 1>& failedFlag = w.failedFlag;
    rateIndex = wlanLSIGBitRecover_mod(first, noiseVar, options, lsigBits, failedFlag, length);
    const bool failed = failedFlag.numel() > 0 && failedFlag[0];

    if (narrow && detectQBPSK(z.data(), rows)) {
        ZD::config::assign(format, "HT-GF");
    } else if (rateIndex != 0.0) {
        ZD::config::assign(format, "Non-HT");
        sigEVM = evmOf(instance, z, 1, w.evmValues);
    } else if (narrow && detectQBPSK(z.data() + rows, rows)) {
        ZD::config::assign(format, "HT-MF");
        rotateColumn(z, 1);
        rotateColumn(z, 2);
        sigEVM = evmOf(instance, z, 3, w.evmValues);
    } else if (detectQBPSK(z.data() + 2 * rows, rows)) {
        ZD::config::assign(format, "VHT");
        rotateColumn(z, 2);
        sigEVM = evmOf(instance, z, 3, w.evmValues);
    } else {
        ZD::config::assign(format, "Non-HT");
        sigEVM = evmOf(instance, z, 1, w.evmValues);
    }
    return failed;
}

bool carriesLegacyFormats(const coder::array<char, 2>& cbw, bool& narrow)
{
    narrow = is(cbw, "CBW20") || is(cbw, "CBW40");
    return narrow || is(cbw, "CBW80") || is(cbw, "CBW160") || is(cbw, "CBW320");
}

}  // namespace

bool wlanFormatDetect_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                          const coder::array<creal32_T, 3>& chanEst, float noiseVar, coder::array<char, 2>& cbw,
                          const trackingRecoveryConfig& options, coder::array<char, 2>& format,
                          coder::array<signed char, 1>& lsigBits, coder::array<creal32_T, 3>& preHEEstimate,
                          coder::array<signed char, 1>& sigBits, ZD::wlanEHTRecoveryConfig& ehtConfig,
                          double& rateIndex, double& length, bool& sigFailed, float& sigEVM)
{
    using namespace ZD::wlan::internal;
    lsigBits.set_size(0);
    sigBits.set_size(0);
    preHEEstimate.set_size(0, 1, 1);
    rateIndex = 0.0;
    length = 0.0;
    sigEVM = 0.0f;
    sigFailed = false;
    ehtConfig.init(cbw);
    ZD::wlan::internal::FormatDetectWork& w = rxDemodState(instance).formatDetect;
    coder::array<double, 2>& ruSizes = w.ruSizes;
    coder::array<double, 2>& ruIndices = w.ruIndices;
    coder::array<double, 2>& allocation = w.allocation;
    ruSizes.set_size(1, 8);
    ruIndices.set_size(1, 8);
    allocation.set_size(1, 1);
    for (int i = 0; i < 8; ++i) {
        ruSizes[i] = 26.0;
        ruIndices[i] = 1.0;
    }
    allocation[0] = 1.0;
    ehtConfig.set_RUSize(ruSizes);
    ehtConfig.set_RUIndex(ruIndices);
    ehtConfig.set_AllocationIndex(allocation);
    ZD::config::assign(format, "Unknown");
    // Only the 20 MHz multiples carry these formats.
    bool narrow = false;
    if (!carriesLegacyFormats(cbw, narrow)) return false;
    planLegacyTones(w, cbw);
    const int symbolLength = static_cast<int>(80 * w.subchannels);
    if (samples.size(0) < 3 * symbolLength) return false;
    if (samples.size(0) >= 4 * symbolLength && lsigRepeated(instance, samples, symbolLength)) {
        bool lsigFailed = false;
        const RepeatedLSIGOutputs out{format, lsigBits, preHEEstimate, sigBits, ehtConfig,
                                      rateIndex, length, sigFailed, sigEVM};
        if (detectRepeatedLSIGFormat(instance, samples, chanEst, noiseVar, cbw, options, w.subchannels, w.bins,
                                     w.pilotPos,
                                     out, lsigFailed)) {
            return lsigFailed;
        }
    }
    return legacyTests(instance, w, samples, chanEst, noiseVar, narrow, options, format, lsigBits, rateIndex, length,
                       sigEVM);
}

bool legacyFormatDetect(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                        const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                        const trackingRecoveryConfig& options, coder::array<char, 2>& format,
                        coder::array<signed char, 1>& lsigBits, double& rateIndex, double& length, float& sigEVM)
{
    ZD::config::assign(format, "Unknown");
    sigEVM = 0.0f;
    bool narrow = false;
    if (!carriesLegacyFormats(cbw, narrow)) return false;
    ZD::wlan::internal::FormatDetectWork& w = rxDemodState(instance).formatDetect;
    planLegacyTones(w, cbw);
    if (samples.size(0) < 3 * static_cast<int>(80 * w.subchannels)) return false;
    return legacyTests(instance, w, samples, chanEst, noiseVar, narrow, options, format, lsigBits, rateIndex, length,
                       sigEVM);
}
