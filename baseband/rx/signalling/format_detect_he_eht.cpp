#include "baseband/rx/signalling/format_detect_he_eht.h"

#include <cmath>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/tones/tone_indices_preeht.h"
#include "baseband/engine/dsp_forwarders.h"
#include "baseband/rx/demod/common_phase_error.h"
#include "baseband/rx/demod/evm_measure.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/equalise/equalize_core.h"
#include "baseband/rx/equalise/equalize_front_ends.h"
#include "baseband/rx/frontend/ofdm_demodulate.h"
#include "baseband/rx/signalling/format_detect.h"
#include "baseband/rx/signalling/l_sig_recover.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling_eht/u_sig_recover.h"
#include "baseband/rx/signalling_he/he_sig_a_recover.h"
#include "baseband/rx/signalling_he/pre_he_estimate.h"

namespace ZD::wlan::internal {

namespace {

constexpr float kSqrt2 = 1.4142135f;

// Rows first .. first + count - 1 of every antenna.
void rowsOf(const coder::array<creal32_T, 2>& samples, int first, int count, coder::array<creal32_T, 2>& out)
{
    const int antennas = samples.size(1);
    out.set_size(count, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int i = 0; i < count; ++i) out[i + count * r] = samples[first + i + samples.size(0) * r];
    }
}

// The first `count` rows summed over the antennas.
void antennaSum(const coder::array<creal32_T, 2>& samples, int count, coder::array<creal32_T, 1>& out)
{
    out.set_size(count);
    for (int i = 0; i < count; ++i) {
        creal32_T s{0.0f, 0.0f};
        for (int r = 0; r < samples.size(1); ++r) {
            s.re += samples[i + samples.size(0) * r].re;
            s.im += samples[i + samples.size(0) * r].im;
        }
        out[i] = s;
    }
}

// The largest value that is not NaN (NaN when every value is), as a running
// maximum that skips NaNs and takes a value only when it exceeds the largest
// so far. For values without -0 (magnitudes and their quotients by a
// positive number) the result does not depend on the order, so eight running
// maxima go side by side and are then merged by the same rule.
float largestNumber(const float* v, int count)
{
    const auto take = [](float& largest, float x) {
        if (!std::isnan(x) && !(x <= largest)) largest = x;
    };
    float runs[8] = {NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int j = 0; j < 8; ++j) take(runs[j], v[i + j]);
    }
    float largest = NAN;
    for (const float r : runs) take(largest, r);
    for (; i < count; ++i) take(largest, v[i]);
    return largest;
}

float meanMagnitude(const coder::array<creal32_T, 3>& d, int firstRow, int rows)
{
    float sum = 0.0f;
    const int symbolsAntennas = d.size(1) * d.size(2);
    for (int c = 0; c < symbolsAntennas; ++c) {
        for (int k = firstRow; k < firstRow + rows; ++k) {
            const creal32_T v = d[k + d.size(0) * c];
            sum += std::hypot(v.re, v.im);
        }
    }
    return sum / static_cast<float>(rows * symbolsAntennas);
}

// The L-SIG values followed by `more` of the SIG symbols, in column order.
float evmOf(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 1>& lsig, const creal32_T* sig, int more,
            coder::array<creal32_T, 1>& values)
{
    values.set_size(lsig.numel() + more);
    for (int i = 0; i < lsig.numel(); ++i) values[i] = lsig[i];
    for (int i = 0; i < more; ++i) values[lsig.numel() + i] = sig[i];
    return calculateEVM(instance, values, 1.0);
}

// The 56-tone plan of `n` subchannels, built again only when `n` changes.
void planPreEHTTones(double n, RepeatedLSIGWork& w)
{
    if (w.toneSubchannels == n) return;
    preEHTToneIndices(n, w.occupied, w.pilots);
    preEHTOccupiedIndices(w.occupied, w.pilots, w.dataPositions, w.pilotPositions);
    w.bins.set_size(w.occupied.numel());
    for (int i = 0; i < w.occupied.numel(); ++i) w.bins[i] = w.occupied[i] + 32.0 * n + 1.0;
    w.toneSubchannels = n;
}

// The L-LTF estimate with the subchannel rotations put back, scaled to the
// 56-tone demodulation.
void legacyEstimateOnPreEHTScale(const coder::array<creal32_T, 3>& chanEst, double n, int demodulatedRows,
                                 const coder::array<double, 1>& legacyBins, coder::array<creal_T, 1>& rotation,
                                 coder::array<creal32_T, 3>& out)
{
    vhtCarrierRotations(n, rotation);
    const int rows = chanEst.size(0);
    const float scale = std::sqrt(static_cast<float>(rows) / static_cast<float>(demodulatedRows));
    out.set_size(rows, 1, chanEst.size(2));
    for (int r = 0; r < chanEst.size(2); ++r) {
        for (int k = 0; k < rows; ++k) {
            const creal_T f = rotation[static_cast<int>(legacyBins[k]) - 1];
            const creal32_T h = chanEst[k + rows * r];
            const float fr = static_cast<float>(f.re), fi = static_cast<float>(f.im);
            out[k + rows * r] = {(h.re * fr - h.im * fi) / scale, (h.re * fi + h.im * fr) / scale};
        }
    }
}

// How far the second symbol of `two` is a copy of the first: the magnitude
// of their normalised inner product, 1 for an exact copy (at any phase), NaN
// for silence. An RL-SIG gives about snr / (1 + snr) (0.6 at 1.8 dB); the
// first data symbol of a 6 Mbit/s legacy PPDU, BPSK on the same pilots, gave
// at most 0.51 over 508 frames (mostly below 0.4).
double copySimilarity(const coder::array<creal32_T, 1>& two, int symbolLength)
{
    double re = 0.0, im = 0.0, first = 0.0, second = 0.0;
    for (int i = 0; i < symbolLength; ++i) {
        const creal32_T a = two[i], b = two[symbolLength + i];
        re += static_cast<double>(a.re) * b.re + static_cast<double>(a.im) * b.im;
        im += static_cast<double>(a.im) * b.re - static_cast<double>(a.re) * b.im;
        first += static_cast<double>(a.re) * a.re + static_cast<double>(a.im) * a.im;
        second += static_cast<double>(b.re) * b.re + static_cast<double>(b.im) * b.im;
    }
    return std::hypot(re, im) / std::sqrt(first * second);
}

// The least similarity of the two symbols for a repeated L-SIG.
constexpr double kRepetitionSimilarity = 0.6;

}  // namespace

bool lsigRepeated(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, int symbolLength)
{
    FormatDetectWork& w = rxDemodState(instance).formatDetect;
    // Symbols too unlike for a repeated L-SIG need no look at where the
    // correlation peaks (the common case of every other format).
    antennaSum(samples, 2 * symbolLength, w.twoSymbols);
    if (!(copySimilarity(w.twoSymbols, symbolLength) >= kRepetitionSimilarity)) return false;
    coder::array<creal32_T, 1>& c = w.correlation;
    antennaSum(samples, symbolLength, w.oneSymbol);
    ZD::xcorr(instance, w.oneSymbol, w.twoSymbols, c);
    const int count = c.numel();
    coder::array<float, 1>& m = w.magnitudes;
    m.set_size(count);
    for (int i = 0; i < count; ++i) m[i] = std::hypot(c[i].re, c[i].im);
    const float largest = largestNumber(m.data(), count);
    for (int i = 0; i < count; ++i) m[i] /= largest;
    int p1 = 2 * symbolLength - 1;
    for (int i = 0; i < count; ++i) {
        if (m[i] == 1.0f) {
            p1 = i;
            break;
        }
    }
    m[p1] = 0.0f;
    const float rest = largestNumber(m.data(), count);
    int p2 = 0;
    while (p2 < count && m[p2] != rest) ++p2;
    const int gap = ((p2 - p1) % symbolLength + symbolLength) % symbolLength;
    return gap == 0;
}

bool detectRepeatedLSIGFormat(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                              const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                              const coder::array<char, 2>& cbw, const trackingRecoveryConfig& options,
                              double numSubchannels, const coder::array<double, 1>& legacyBins,
                              const coder::array<double, 1>& legacyPilotPositions, RepeatedLSIGOutputs out,
                              bool& lsigFailed)
{
    const double n = numSubchannels;
    const int symbolLength = static_cast<int>(80.0 * n);
    RepeatedLSIGWork& w = rxDemodState(instance).formatDetect.repeated;
    planPreEHTTones(n, w);
    coder::array<creal32_T, 2>& two = w.two;
    coder::array<creal32_T, 3>& d = w.d;
    coder::array<creal32_T, 3>& corrected = w.corrected;
    rowsOf(samples, 0, 2 * symbolLength, two);
    ofdmDemodulate(instance, two, 64.0 * n, 16.0 * n, 56.0 * n, w.bins, d);
    const bool boosted = meanMagnitude(d, 0, 2) / meanMagnitude(d, 2, 3) > 1.25f;
    if (boosted) {
        const int columns = d.size(1) * d.size(2);
        for (int c = 0; c < columns; ++c) {
            for (int k = 2; k < 54; ++k) {
                creal32_T& v = d[k + d.size(0) * c];
                v = {v.re * kSqrt2, v.im * kSqrt2};
            }
        }
    }

    coder::array<creal32_T, 3>& hl = w.hl;
    coder::array<creal32_T, 3>& hlPilots = w.hlPilots;
    coder::array<creal32_T, 3>& dPilots = w.dPilots;
    legacyEstimateOnPreEHTScale(chanEst, n, d.size(0), legacyBins, w.rotation, hl);
    pickRows(d, w.pilotPositions, dPilots);
    pickRows(hl, legacyPilotPositions, hlPilots);
    coder::array<double, 2>& reference = w.reference;
    nonHTPilots(2.0, 0.0, cbw, reference);
    coder::array<float, 2>& phases = w.phases;
    c_commonPhaseErrorEstimate(dPilots, hlPilots, reference, phases, w.expected);
    commonPhaseErrorCorrect(d, phases, corrected);
    preHEChannelEstimate(corrected, hl, n, out.preHEEstimate);

    // The L-SIG as the mean of the two copies.
    coder::array<creal32_T, 3>& mean = w.mean;
    coder::array<creal32_T, 3>& meanData = w.meanData;
    coder::array<creal32_T, 3>& estData = w.estData;
    coder::array<creal32_T, 3>& estPilots = w.estPilots;
    coder::array<creal32_T, 3>& merged = w.merged;
    coder::array<creal32_T, 3>& mergedEst = w.mergedEst;
    const int rows = corrected.size(0), antennas = corrected.size(2);
    mean.set_size(rows, 1, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int k = 0; k < rows; ++k) {
            const creal32_T u = corrected[k + rows * 2 * r], v = corrected[k + rows * (1 + 2 * r)];
            mean[k + rows * r] = {(u.re + v.re) / 2.0f, (u.im + v.im) / 2.0f};
        }
    }
    pickRows(mean, w.dataPositions, meanData);
    pickRows(out.preHEEstimate, w.dataPositions, estData);
    pickRows(out.preHEEstimate, w.pilotPositions, estPilots);
    mergeSubchannels(meanData, estData, n, merged, mergedEst);
    coder::array<creal32_T, 1>& lsig = w.lsig;
    wlanEqualize(merged, mergedEst, noiseVar, lsig, w.lsigCSI);
    coder::array<bool, 1>& failedFlag = w.failedFlag;
    out.rateIndex = wlanLSIGBitRecover_mod(lsig, noiseVar, options, out.lsigBits, failedFlag, out.length);
    lsigFailed = failedFlag.numel() > 0 && failedFlag[0];
    const double remainder = std::fmod(out.length, 3.0);
    const double m = 3.0 - (remainder < 0.0 ? remainder + 3.0 : remainder);
    if (lsigFailed || out.rateIndex != 0.0) return false;

    // The third and fourth symbols: HE-SIG-A or U-SIG.
    coder::array<creal32_T, 2>& next = w.next;
    coder::array<creal32_T, 3>& e = w.e;
    coder::array<creal32_T, 3>& ePilots = w.ePilots;
    coder::array<creal32_T, 3>& eCorrected = w.eCorrected;
    coder::array<creal32_T, 3>& eData = w.eData;
    rowsOf(samples, 2 * symbolLength, 2 * symbolLength, next);
    ofdmDemodulate(instance, next, 64.0 * n, 16.0 * n, 56.0 * n, w.bins, e);
    pickRows(e, w.pilotPositions, ePilots);
    nonHTPilots(2.0, 2.0, cbw, reference);
    d_commonPhaseErrorEstimate(ePilots, estPilots, reference, phases, w.expected);
    commonPhaseErrorCorrect(e, phases, eCorrected);
    pickRows(eCorrected, w.dataPositions, eData);

    if (m == 1.0 || m == 2.0) {
        b_mergeSubchannels(eData, estData, n, merged, mergedEst);
        if (boosted) {
            for (creal32_T& v : merged) v = {v.re * kSqrt2, v.im * kSqrt2};
        }
        coder::array<creal32_T, 2>& sigA = w.sigA;
        // Its CSI goes unread like the L-SIG's: both land in the kept sink.
        wlanEqualize(merged, mergedEst, noiseVar, sigA, w.lsigCSI);
        coder::array<bool, 1>& sigAFailed = w.sigAFailed;
        ZD::wlanHESIGABitRecover(sigA, noiseVar, out.sigBits, sigAFailed);
        out.sigFailed = sigAFailed.numel() > 0 && sigAFailed[0];
        const int sigRows = sigA.size(0);
        // Every HE-SIG-A starts with a BPSK symbol; a quadrature one (the
        // VHT-SIG-A2 of a VHT PPDU whose VHT-SIG-A1 passed the repetition
        // test) goes on to the legacy tests. The extended-range HE-SIG-A
        // spans four symbols, so only its quadrature second symbol tells it
        // here; any other HE-SIG-A must check, or a legacy PPDU at 6 Mbit/s
        // whose next symbol passed the repetition test would be lost.
        if (detectQBPSK(sigA.data(), sigRows)) return false;
        const bool extendedRange = m == 1.0 && detectQBPSK(sigA.data() + sigRows, sigRows);
        if (!extendedRange && (out.sigFailed || out.sigBits.numel() == 0)) return false;
        if (m == 1.0) {
            ZD::config::assign(out.format, extendedRange ? "HE-EXT-SU" : "HE-MU");
        } else {
            ZD::config::assign(out.format, out.sigBits[0] == 1 ? "HE-SU" : "HE-TB");
        }
        out.sigEVM = evmOf(instance, lsig, sigA.data(), sigRows, w.evmValues);
        return true;
    }

    coder::array<creal32_T, 3>& usig = w.usig;
    ehtMergeUSIGSubchannels(w.usigRecovery, eData, estData, cbw, merged, mergedEst);
    wlanEqualize(merged, mergedEst, noiseVar, usig, w.csi);
    coder::array<signed char, 2>& bits = w.bits;
    coder::array<bool, 2>& crcFailed = w.crcFailed;
    ehtUSIGBitRecover_mod(w.usigRecovery, usig, noiseVar, options, bits, crcFailed);
    out.sigBits.set_size(bits.numel());
    for (int i = 0; i < bits.numel(); ++i) out.sigBits[i] = bits[i];
    for (const bool f : crcFailed) {
        if (f) {
            out.sigFailed = true;
            return false;
        }
    }
    if (crcFailed.numel() == 0 || out.ehtConfig.interpretUSIGBits(bits, crcFailed)) return false;
    ZD::config::assign(out.format,
                       out.ehtConfig.get_PPDUType() == ZD::wlan::type::EHTPPDUType::SU ? "EHT-SU" : "EHT-MU");
    out.ehtConfig.set_LSIGLength(out.length);
    out.sigEVM = evmOf(instance, lsig, usig.data(), usig.numel(), w.evmValues);
    return true;
}

}  // namespace ZD::wlan::internal
