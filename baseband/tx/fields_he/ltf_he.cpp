#include "baseband/tx/fields_he/ltf_he.h"

#include <cmath>
#include <vector>

#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields_he/he_field_checks.h"
#include "baseband/tx/fields_he/he_training_rus.h"

namespace ZD::wlan::internal {

namespace {

creal_T scaled(creal_T p, double v)
{
    return {p.re * v, p.im * v};
}

// Spacing factor of an LTF type: 4 for 1x, 2 for 2x, 1 for 4x.
int spacingOf(double heltfType)
{
    if (heltfType == 1.0) return 4;
    if (heltfType == 2.0) return 2;
    return 1;
}

double guardIntervalOf(double gi)
{
    if (gi == 0.8) return 0.8;
    if (gi == 1.6) return 1.6;
    return 3.2;
}

void ltf(coder::internal::fft::fftw::FftPlanState& plans, const HeTrainingPlan& plan, double heltfType,
         double guardInterval, int ltfSymbols, double common, coder::array<creal_T, 2>& y)
{
    const int n = plan.fftLength;
    const int f = spacingOf(heltfType);
    coder::array<double, 1> sequence;
    coder::array<double, 1> subcarriers;
    heLTFSequence(plan.bandwidthMHz, heltfType, sequence, subcarriers);
    std::vector<double> value(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < subcarriers.size(0); ++i) {
        value[static_cast<std::size_t>(static_cast<int>(subcarriers[i]) + n / 2)] = sequence[i];
    }
    coder::array<creal_T, 2> p;
    mappingMatrix(ltfSymbols, p);

    coder::array<creal_T, 3> grid;
    grid.set_size(n, ltfSymbols, plan.chains);
    for (auto& v : grid) v = creal_T{0.0, 0.0};
    for (const HeTrainingRU& ru : plan.rus) {
        coder::array<double, 1> pilots;
        hePilotSubcarrierIndices(plan.bandwidthMHz, ru.ruSize, pilots);
        std::vector<bool> pilot(static_cast<std::size_t>(n), false);
        for (int i = 0; i < pilots.size(0); ++i) pilot[static_cast<std::size_t>(static_cast<int>(pilots[i]) + n / 2)] = true;
        const int nt = ru.subcarriers.size(0);
        coder::array<creal_T, 3> x;
        x.set_size(nt, ltfSymbols, ru.streams);
        for (int j = 0; j < nt; ++j) {
            const auto r = static_cast<std::size_t>(static_cast<int>(ru.subcarriers[j]) + n / 2);
            for (int s = 0; s < ru.streams; ++s) {
                const int row = pilot[r] ? 0 : s;
                for (int sym = 0; sym < ltfSymbols; ++sym) x.at(j, sym, s) = scaled(p.at(row, sym), value[r]);
            }
        }
        const double scale = ru.powerFactor * std::sqrt(static_cast<double>(f) / ru.streams);
        placeHeTrainingRU(plan, ru, x, scale, grid);
    }

    // The 2x and 1x symbols: the occupied rows 0, f, 2f, ... on an N/f point FFT.
    const int m = n / f;
    coder::array<creal_T, 3> decimated;
    decimated.set_size(m, ltfSymbols, plan.chains);
    for (int a = 0; a < plan.chains; ++a) {
        for (int sym = 0; sym < ltfSymbols; ++sym) {
            for (int r = 0; r < m; ++r) decimated.at(r, sym, a) = grid.at(f * r, sym, a);
        }
    }
    b_wlanOFDMModulate(plans, decimated, guardInterval * plan.bandwidthMHz, y);
    const double gain = common / f;
    for (auto& v : y) v = creal_T{v.re * gain, v.im * gain};
}

}  // namespace

void heLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heMUGuardLTFCode(cfg.GuardInterval, cfg.HELTFType);
    HeTrainingPlan plan;
    heTrainingPlan(cfg, plan);
    int most = 0;
    for (const HeTrainingRU& ru : plan.rus) most = ru.streams > most ? ru.streams : most;
    ltf(plans, plan, cfg.HELTFType, guardIntervalOf(cfg.GuardInterval), heLTFSymbolCount(most),
        plan.fftLength / heTrainingPowerRoot(plan), y);
}

void heLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    heSUGuardLTFCode(cfg.GuardInterval, cfg.HELTFType);
    HeTrainingPlan plan;
    heTrainingPlan(cfg, cfg.isExtendedRangeFormat() ? 1.4142135623730951 : 1.0, plan);
    const double tones = plan.rus.front().subcarriers.size(0);
    ltf(plans, plan, cfg.HELTFType, guardIntervalOf(cfg.GuardInterval), heLTFSymbolCount(cfg.NumSpaceTimeStreams),
        plan.fftLength / std::sqrt(tones), y);
}

}  // namespace ZD::wlan::internal
