#include "baseband/tx/fields_he/stf_he.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/training_sequences.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields_he/he_training_rus.h"

namespace ZD::wlan::internal {

namespace {

// `ruScaled`: per-RU power factors already in the plan; `common` the
// normalisation over all RUs.
void stf(coder::internal::fft::fftw::FftPlanState& plans, const HeTrainingPlan& plan, double common,
         coder::array<creal_T, 2>& y)
{
    coder::array<creal_T, 1> sequence;
    coder::array<double, 1> subcarriers;
    heSTFSequence(plan.bandwidthMHz, sequence, subcarriers);
    const int n = plan.fftLength;
    // Sequence value of subcarrier k (row k + n/2), zero off the sequence.
    coder::array<creal_T, 1> values;
    values.set_size(n);
    std::vector<bool> onSequence(static_cast<std::size_t>(n), false);
    for (int r = 0; r < n; ++r) values[r] = {0.0, 0.0};
    for (int i = 0; i < subcarriers.size(0); ++i) {
        const int r = static_cast<int>(subcarriers[i]) + n / 2;
        values[r] = sequence[i];
        onSequence[static_cast<std::size_t>(r)] = true;
    }

    coder::array<creal_T, 3> grid;
    grid.set_size(n, 1, plan.chains);
    for (auto& v : grid) v = creal_T{0.0, 0.0};
    for (const HeTrainingRU& ru : plan.rus) {
        const int nt = ru.subcarriers.size(0);
        coder::array<creal_T, 3> x;
        x.set_size(nt, 1, ru.streams);
        int nstf = 0;
        for (int j = 0; j < nt; ++j) {
            const int r = static_cast<int>(ru.subcarriers[j]) + n / 2;
            nstf += onSequence[static_cast<std::size_t>(r)] ? 1 : 0;
            for (int s = 0; s < ru.streams; ++s) x.at(j, 0, s) = values[r];
        }
        if (nstf == 0) {
            throw std::invalid_argument("HE-STF: RU of " + std::to_string(ru.ruSize) + " tones holds no HE-STF tone");
        }
        const double scale = std::sqrt(static_cast<double>(nt) / nstf) * ru.powerFactor / std::sqrt(ru.streams);
        placeHeTrainingRU(plan, ru, x, scale, grid);
    }
    coder::array<creal_T, 2> t;
    wlanOFDMModulate(plans, grid, t);
    const int nout = static_cast<int>(4.0 * plan.bandwidthMHz);
    const double gain = n * common;
    y.set_size(nout, plan.chains);
    for (int a = 0; a < plan.chains; ++a) {
        for (int i = 0; i < nout; ++i) {
            const creal_T v = t.at(i, a);
            y.at(i, a) = {v.re * gain, v.im * gain};
        }
    }
}

}  // namespace

void heSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    HeTrainingPlan plan;
    heTrainingPlan(cfg, plan);
    stf(plans, plan, 1.0 / heTrainingPowerRoot(plan), y);
}

void heSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    HeTrainingPlan plan;
    heTrainingPlan(cfg, 1.0, plan);
    const double g = cfg.isExtendedRangeFormat() ? 1.4142135623730951 : 1.0;
    stf(plans, plan, g / heTrainingPowerRoot(plan), y);
}

}  // namespace ZD::wlan::internal
