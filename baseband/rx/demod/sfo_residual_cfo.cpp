/*
 * Fits straight lines to the per-symbol phases and phase slopes and scales their gradients to a
 * carrier offset and a clock offset. Each estimateSFOAndResidualCFO overload first gets FFT
 * length, prefix and sample rate from its configuration into a TimeBase, then goes through
 * estimate to the one sfoAndResidualCfo. Overloads with an engine instance borrow the SfoFitWork
 * in its demodulation state, which the next such call overwrites; the others build one on the
 * stack.
 */
#include "baseband/rx/demod/sfo_residual_cfo.h"

#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/field_indices.h"
#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/dsp/unwrap.h"
#include "baseband/numeric/decompositions.h"
#include "baseband/rx/demod/rx_demod_state.h"

namespace ZD::wlan::internal {

// One factorisation of the abscissae, counted from `phase`, serves both solves, so `slope` needs
// one value per phase. The slopes are fitted first and the phases second, both into `line`, whose
// first element is the gradient.
float sfoAndResidualCfo(SfoFitWork& work, const coder::array<float, 1>& phase, const coder::array<float, 1>& slope,
                        double fftLength, double symbolLength, double sampleRate, double midamblePeriod, float& sfo)
{
    const int count = phase.numel();
    coder::array<double, 1>& x = work.x;
    x.set_size(count);
    // The finite test comes before the cast, since converting an infinite or NaN period to int is
    // undefined.
    const int period = midamblePeriod > 0 && std::isfinite(midamblePeriod) ? static_cast<int>(midamblePeriod) : 0;
    // With period 3 five symbols get 1, 2, 3, 1, 2; with period 0 they get 1 to 5.
    for (int k = 0; k < count; ++k) x[k] = period > 0 ? k % period + 1 : k + 1;

    const auto n = static_cast<float>(fftLength);
    coder::array<float, 1>& y = work.y;
    y.set_size(slope.numel());
    // A window moved by one sample changes the slope by 2 pi / N per tone, which the scaling makes
    // a full turn, so unwrap takes window moves out of the sequence.
    for (int k = 0; k < y.numel(); ++k) y[k] = slope[k] * n;
    unwrap(y);
    // Back to radians per tone; a slope of exactly zero stays zero whatever turns unwrap gave it.
    for (int k = 0; k < y.numel(); ++k) y[k] = slope[k] == 0.0F ? 0.0F : y[k] / n;
    work.fit.factor({x.data(), static_cast<std::size_t>(x.size(0))});
    float line[2];
    work.fit.solve({y.data(), static_cast<std::size_t>(y.numel())}, line);
    // A clock offset e adds 2 pi e L / N to the slope with each symbol. For N = 64 and L = 80 that
    // is 7.854 e, so a gradient of 7.854e-6 means 1 ppm.
    const auto perSymbol = static_cast<float>(symbolLength * 6.283185307179586 / fftLength);
    sfo = line[0] / perSymbol * 1e6F;

    coder::array<float, 1>& z = work.z;
    z = phase;
    unwrap(z);
    work.fit.solve({z.data(), static_cast<std::size_t>(z.numel())}, line);
    // Radians per symbol over L samples, times fs, over 2 pi: 0.01 rad with L = 80 at 20 MHz gives
    // about 398 Hz.
    return line[0] / static_cast<float>(symbolLength) * static_cast<float>(sampleRate) / 6.2831855F;
}

float sfoAndResidualCfo(const coder::array<float, 1>& phase, const coder::array<float, 1>& slope, double fftLength,
                        double symbolLength, double sampleRate, double midamblePeriod, float& sfo)
{
    SfoFitWork work;
    return sfoAndResidualCfo(work, phase, slope, fftLength, symbolLength, sampleRate, midamblePeriod, sfo);
}

}  // namespace ZD::wlan::internal

namespace {

using ZD::coder::array;
using ZD::wlan::internal::SfoFitWork;

SfoFitWork& sfoFitWork(ZuvevuriruZedudored* instance) { return rxDemodState(instance).sfoFit; }

// FFT length and prefix in samples, sample rate in Hz.
struct TimeBase {
    double n = 0, cp = 0, fs = 0;
};

// `info` must take the tone lists and scalars in the order of the call below and return the FFT
// length; the subchannel and tone counts it writes are dropped.
template <typename Info>
TimeBase timeBaseOf(SfoFitWork& w, Info info)
{
    TimeBase t;
    double subchannels = 0, tones = 0;
    t.n = info(w.active, w.bins, w.data, w.pilots, t.fs, t.cp, subchannels, tones);
    return t;
}

float estimate(SfoFitWork& w, const array<float, 1>& phase, const array<float, 1>& slope, const TimeBase& t,
               double period, float& sfo)
{
    return ZD::wlan::internal::sfoAndResidualCfo(w, phase, slope, t.n, t.n + t.cp, t.fs, period, sfo);
}

float estimateHT(SfoFitWork& w, const array<float, 1>& phase, const array<float, 1>& slope,
                 const ZD::b_wlanHTConfig& cfg, float& sfo)
{
    // The configuration's geometry as its OFDM information gives it, with the
    // work's copy of the bins.
    TimeBase t = timeBaseOf(w, [&](auto& active, auto& bins, auto&... a) {
        return ZD::wlan::internal::vhtOFDMInfo(cfg.ChannelBandwidth.data(), cfg.GuardInterval, active, bins,
                                               w.binsCopy, a...);
    });
    // Replaces the rate that came with the OFDM information by the configuration's own.
    t.fs = ZD::wlanSampleRate(cfg);
    return estimate(w, phase, slope, t, 0, sfo);
}

float estimateVHT(SfoFitWork& w, const array<float, 1>& phase, const array<float, 1>& slope,
                  const ZD::b_wlanVHTConfig& cfg, float& sfo)
{
    TimeBase t = timeBaseOf(w, [&](auto& active, auto& bins, auto&... a) {
        return ZD::wlan::internal::vhtOFDMInfo(cfg.ChannelBandwidth, cfg.GuardInterval, active, bins, w.binsCopy,
                                               a...);
    });
    t.fs = ZD::wlanSampleRate(cfg);
    return estimate(w, phase, slope, t, 0, sfo);
}

float estimateNonHT(SfoFitWork& w, const array<float, 1>& phase, const array<float, 1>& slope,
                    const ZD::wlanNonHTConfig& cfg, float& sfo)
{
    // The data field is demodulated at the received rate: 64 points and 16
    // prefix samples per 20 MHz subchannel.
    double subchannels = 1;
    // Called for the subchannel count alone: four subchannels give N = 256 and a prefix of 64.
    ZD::wlan::internal::cbw2nfft(cfg.ChannelBandwidth, subchannels);
    const TimeBase t{64.0 * subchannels, 16.0 * subchannels, ZD::wlanSampleRate(cfg)};
    return estimate(w, phase, slope, t, 0, sfo);
}

}  // namespace

float estimateSFOAndResidualCFO(const array<float, 1>& phase, const array<float, 1>& slope,
                                const ZD::b_wlanHTConfig& cfg, float& sfo)
{
    SfoFitWork w;
    return estimateHT(w, phase, slope, cfg, sfo);
}

float estimateSFOAndResidualCFO(const array<float, 1>& phase, const array<float, 1>& slope,
                                const ZD::b_wlanVHTConfig& cfg, float& sfo)
{
    SfoFitWork w;
    return estimateVHT(w, phase, slope, cfg, sfo);
}

float estimateSFOAndResidualCFO(const array<float, 1>& phase, const array<float, 1>& slope,
                                const ZD::wlanNonHTConfig& cfg, float& sfo)
{
    SfoFitWork w;
    return estimateNonHT(w, phase, slope, cfg, sfo);
}

float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const array<float, 1>& phase,
                                const array<float, 1>& slope, const ZD::b_wlanHTConfig& cfg, float& sfo)
{
    return estimateHT(sfoFitWork(instance), phase, slope, cfg, sfo);
}

float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const array<float, 1>& phase,
                                const array<float, 1>& slope, const ZD::b_wlanVHTConfig& cfg, float& sfo)
{
    return estimateVHT(sfoFitWork(instance), phase, slope, cfg, sfo);
}

float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const array<float, 1>& phase,
                                const array<float, 1>& slope, const ZD::wlanNonHTConfig& cfg, float& sfo)
{
    return estimateNonHT(sfoFitWork(instance), phase, slope, cfg, sfo);
}

float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const array<float, 1>& phase,
                                const array<float, 1>& slope, const ZD::wlanEHTRecoveryConfig* cfg, float& sfo)
{
    SfoFitWork& w = sfoFitWork(instance);
    const TimeBase t = timeBaseOf(w, [&](auto&... a) { return ZD::wlanEHTOFDMInfo(instance, cfg, a...); });
    return estimate(w, phase, slope, t, 0, sfo);
}

float estimateSFOAndResidualCFO(ZuvevuriruZedudored* instance, const array<float, 1>& phase,
                                const array<float, 1>& slope, const ZD::wlanHERecoveryConfig* cfg, float& sfo)
{
    SfoFitWork& w = sfoFitWork(instance);
    const TimeBase t = timeBaseOf(w, [&](auto&... a) { return ZD::wlanHEOFDMInfo(instance, cfg, a...); });
    // The abscissae restart with the midamble period only in high Doppler mode; otherwise the
    // period is 0 and they run on.
    return estimate(w, phase, slope, t, cfg->HighDoppler != 0 ? cfg->MidamblePeriodicity : 0, sfo);
}
