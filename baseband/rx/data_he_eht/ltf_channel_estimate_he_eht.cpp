#include "baseband/rx/data_he_eht/ltf_channel_estimate_he_eht.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/config/parameters/pilots_eht.h"
#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/rx/data_he_eht/ltf_estimate_interpolate.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/equalise/mimo_channel_estimate.h"

namespace ZD {

namespace {

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::invalid_argument("LTF channel estimate: " + reason);
}

// The RU's geometry and the LTF values of its tones (their arrays in the work).
struct LtfGeometry {
    HeEhtLtfWork& w;
    coder::array<double, 1>& subcarriers = w.subcarriers;
    coder::array<double, 1>& bins = w.bins;
    coder::array<double, 1>& dataPositions = w.dataPositions;
    coder::array<double, 1>& ltf = w.ltf;
    double fftLength = 0.0;
    double spacing = 1.0;
    double bandwidthMHz = 0.0;
};

double spacingOf(double ltfType)
{
    const double t = std::trunc(ltfType);
    return t == 1.0 ? 4.0 : t == 2.0 ? 2.0 : 1.0;
}

// L(j): the sequence value at RU tone j (both lists ascending).
void ltfValuesOf(const coder::array<double, 1>& sequence, const coder::array<double, 1>& indices,
                 const coder::array<double, 1>& subcarriers, coder::array<double, 1>& ltf)
{
    ltf.set_size(subcarriers.size(0));
    int i = 0;
    for (int j = 0; j < subcarriers.size(0); ++j) {
        while (i < indices.size(0) && indices[i] < subcarriers[j]) ++i;
        if (i >= indices.size(0) || indices[i] != subcarriers[j]) {
            refuse("RU tone " + std::to_string(subcarriers[j]) + " has no LTF value");
        }
        ltf[j] = sequence[i];
    }
}

int streamCount(double v)
{
    if (!(v >= 1.0 && v <= 8.0) || v != std::floor(v)) refuse("space-time stream count " + std::to_string(v));
    return static_cast<int>(v);
}

void gatherRows(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& positions,
                coder::array<creal32_T, 3>& out)
{
    const int rows = in.size(0), cols = in.size(1) * in.size(2), n = positions.size(0);
    out.set_size(n, in.size(1), in.size(2));
    for (int c = 0; c < cols; ++c) {
        for (int j = 0; j < n; ++j) out[j + n * c] = in[static_cast<int>(positions[j]) - 1 + rows * c];
    }
}

void gather(const coder::array<double, 1>& in, const coder::array<double, 1>& positions, coder::array<double, 1>& out)
{
    out.set_size(positions.size(0));
    for (int j = 0; j < positions.size(0); ++j) out[j] = in[static_cast<int>(positions[j]) - 1];
}

// The estimate of `nsts` streams from every symbol of `demod`.
void estimate(const coder::array<creal32_T, 3>& demod, const LtfGeometry& g, int nsts, bool allTonesWithStreams,
              coder::array<creal32_T, 3>& out)
{
    const int tones = g.subcarriers.size(0);
    if (demod.size(0) != tones) {
        refuse(std::to_string(demod.size(0)) + " demodulated tones for an RU of " + std::to_string(tones));
    }
    const int symbols = demod.size(1);
    if (symbols == 0) {
        out.set_size(tones, nsts, demod.size(2));
        for (creal32_T& v : out) v = {0.0f, 0.0f};
        return;
    }
    if (symbols < wlan::internal::numVHTLTFSymbols(nsts)) {
        refuse(std::to_string(symbols) + " LTF symbols for " + std::to_string(nsts) + " space-time streams");
    }
    HeEhtLtfWork& w = g.w;
    coder::array<creal32_T, 3>& raw = w.raw;
    if (nsts == 1) {
        wlan::internal::mimoChannelEstimate(w.mimo, demod, g.ltf, 1, raw);
        if (g.spacing > 1.0) {
            wlan::internal::heInterpolateChannelEstimate(raw, g.fftLength, g.spacing, g.bins, out, w.interpolation);
        } else {
            out = raw;
        }
        return;
    }
    coder::array<double, 1>& positions = w.positions;
    if (allTonesWithStreams) {
        positions.set_size(tones);
        for (int j = 0; j < tones; ++j) positions[j] = j + 1;
    } else {
        positions = g.dataPositions;
    }
    coder::array<creal32_T, 3>& y = w.rows;
    coder::array<double, 1>& ltf = w.rowLtf;
    coder::array<double, 1>& subcarriers = w.rowSubcarriers;
    gatherRows(demod, positions, y);
    gather(g.ltf, positions, ltf);
    gather(g.subcarriers, positions, subcarriers);
    wlan::internal::mimoChannelEstimate(w.mimo, y, ltf, nsts, raw);
    coder::array<double, 1>& shifts = w.shifts;
    coder::array<double, 1>& negated = w.negated;
    wlan::internal::b_getCyclicShiftVal(nsts, g.bandwidthMHz, shifts);
    negated.set_size(shifts.size(0));
    for (int s = 0; s < shifts.size(0); ++s) negated[s] = -shifts[s];
    coder::array<creal32_T, 3>& unshifted = w.unshifted;
    coder::array<creal32_T, 3>& interpolated = w.interpolated;
    wlan::internal::cyclicShiftChannelEstimate(raw, negated, g.fftLength, subcarriers, unshifted, w.removeShifts);
    wlan::internal::heInterpolateChannelEstimate(unshifted, g.fftLength, g.spacing, g.bins, positions, interpolated,
                                                 w.interpolation);
    wlan::internal::cyclicShiftChannelEstimate(interpolated, shifts, g.fftLength, g.subcarriers, out,
                                               w.restoreShifts);
}

// The HE or EHT LTF sequence of the bandwidth and LTF type, kept in the work.
const HeEhtLtfWork::KeptSequence& keptSequence(HeEhtLtfWork& w, bool eht, double bandwidthMHz, double ltfType)
{
    HeEhtLtfWork::KeptSequence& kept = eht ? w.ehtSequence : w.heSequence;
    if (kept.bandwidthMHz == bandwidthMHz && kept.ltfType == ltfType) return kept;
    kept.bandwidthMHz = std::numeric_limits<double>::quiet_NaN();
    if (eht) {
        wlan::internal::ehtLTFSequence(bandwidthMHz, ltfType, kept.values, kept.subcarriers);
    } else {
        wlan::internal::heLTFSequence(bandwidthMHz, ltfType, kept.values, kept.subcarriers);
    }
    kept.bandwidthMHz = bandwidthMHz;
    kept.ltfType = ltfType;
    return kept;
}

bool textIs(const coder::array<char, 2>& t, const char* s)
{
    const std::string want(s);
    if (t.numel() != static_cast<int>(want.size())) return false;
    for (int i = 0; i < t.numel(); ++i) {
        if (t[i] != want[static_cast<std::size_t>(i)]) return false;
    }
    return true;
}

}  // namespace

void heLTFChannelEstimate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& demod,
                          const wlanHERecoveryConfig* cfg, coder::array<creal32_T, 3>& estimateOut)
{
    const int nsts = streamCount(textIs(cfg->PacketFormat, "HE-MU") ? cfg->RUTotalSpaceTimeStreams
                                                                    : cfg->NumSpaceTimeStreams);
    LtfGeometry g{rxDemodState(instance).heEhtLtf};
    const double ru[2] = {cfg->RUSize, cfg->RUIndex};
    coder::array<double, 1>& pilots = g.w.pilots;
    double sampleRate = 0.0, cp = 0.0, subchannels = 0.0, active = 0.0;
    g.fftLength = wlanHEOFDMInfo(instance, cfg->ChannelBandwidth, cfg->GuardInterval, ru, g.subcarriers, g.bins,
                                 g.dataPositions, pilots, sampleRate, cp, subchannels, active);
    g.bandwidthMHz = wlan::internal::cbwStr2Num(cfg->ChannelBandwidth);
    g.spacing = spacingOf(cfg->HELTFType);
    const HeEhtLtfWork::KeptSequence& sequence = keptSequence(g.w, false, g.bandwidthMHz, cfg->HELTFType);
    ltfValuesOf(sequence.values, sequence.subcarriers, g.subcarriers, g.ltf);
    estimate(demod, g, nsts, false, estimateOut);
    if (textIs(cfg->PacketFormat, "HE-EXT-SU")) {
        constexpr float kHalfRoot = 0.70710677f;
        for (creal32_T& v : estimateOut) v = {v.re * kHalfRoot, v.im * kHalfRoot};
    }
}

void wlanEHTLTFChannelEstimate_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& demod,
                                   const wlanEHTRecoveryConfig* cfg, coder::array<creal32_T, 3>& estimateOut)
{
    const int nsts = streamCount(cfg->RUTotalSpaceTimeStreams);
    LtfGeometry g{rxDemodState(instance).heEhtLtf};
    coder::array<double, 1>& pilots = g.w.pilots;
    double sampleRate = 0.0, cp = 0.0, subchannels = 0.0, active = 0.0;
    g.fftLength = wlanEHTOFDMInfo(instance, cfg, g.subcarriers, g.bins, g.dataPositions, pilots, sampleRate, cp,
                                  subchannels, active);
    g.bandwidthMHz = wlan::internal::cbwStr2Num(cfg->ChannelBandwidth);
    g.spacing = spacingOf(cfg->EHTLTFType);
    const HeEhtLtfWork::KeptSequence& sequence = keptSequence(g.w, true, g.bandwidthMHz, cfg->EHTLTFType);
    ltfValuesOf(sequence.values, sequence.subcarriers, g.subcarriers, g.ltf);
    estimate(demod, g, nsts, std::trunc(cfg->EHTLTFType) == 1.0, estimateOut);
}

void wlanEHTLTFChannelEstimate_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& demod,
                                   const wlanEHTRecoveryConfig& cfg, coder::array<creal32_T, 3>& estimateOut,
                                   coder::array<SingleComplexCubeCell, 2>& cells)
{
    wlanEHTLTFChannelEstimate_mod(instance, demod, &cfg, estimateOut);
    cells.set_size(1, 1);
    cells[0].f1 = estimateOut;
}

}  // namespace ZD
