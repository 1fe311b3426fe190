/*
 * Builds the short training field in the frequency domain, one RU at a time, then turns it into
 * time samples. The overload taking a configuration makes the training plan and hands it to the
 * other, so a caller that already holds a plan can skip that step. Each RU picks its tones out of
 * one channel-wide sequence and adds its streams to a shared grid. A single transform and a single
 * gain follow, which keeps the power ratios between RUs as set per RU.
 */
#include "baseband/tx/fields_eht/eht_stf.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/training_sequences.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields_eht/eht_training_rus.h"

namespace ZD::wlan::internal {

void ehtSTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    EhtTrainingPlan training;
    ehtTrainingPlan(cfg, training);
    ehtSTF(plans, training, y);
}

void ehtSTF(coder::internal::fft::fftw::FftPlanState& plans, const EhtTrainingPlan& training,
            coder::array<creal_T, 2>& y)
{
    const HeTrainingPlan& plan = training.plan;
    const int n = plan.fftLength;
    coder::array<creal_T, 1> sequence;
    coder::array<double, 1> subcarriers;
    heSTFSequence(plan.bandwidthMHz, sequence, subcarriers);
    // Sequence values by subcarrier: every 16th one from subcarriers[0].
    const int first = static_cast<int>(subcarriers[0]);
    // Taking the last entry as the upper bound needs the subcarrier list in ascending order.
    const int last = static_cast<int>(subcarriers[subcarriers.numel() - 1]);

    coder::array<creal_T, 3> grid;
    grid.set_size(n, 1, plan.chains);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = {0.0, 0.0};
    coder::array<creal_T, 3> x;
    for (const HeTrainingRU& ru : plan.rus) {
        const int tones = ru.subcarriers.numel();
        x.set_size(tones, 1, ru.streams);
        int members = 0;
        for (int j = 0; j < tones; ++j) {
            const int k = static_cast<int>(ru.subcarriers[j]);
            // The range test comes first so that k - first is never negative and the index below
            // stays inside the sequence. With first = -112, k = -96 is a member and takes
            // sequence[1], while k = -100 stays zero.
            const bool member = k >= first && k <= last && (k - first) % 16 == 0;
            members += member ? 1 : 0;
            const creal_T v = member ? sequence[(k - first) / 16] : creal_T{0.0, 0.0};
            for (int i = 0; i < ru.streams; ++i) x.at(j, 0, i) = v;
        }
        // Without this refusal the division by members below would be by zero.
        if (members == 0) {
            throw std::invalid_argument("EHT-STF: an RU of " + std::to_string(tones) +
                                        " subcarriers holds no short training subcarrier");
        }
        // The few filled tones carry the power of the whole RU: 4 members among 52 tones are
        // raised by sqrt(13). Dividing by sqrt(streams) shares that power between the streams.
        const double scale = std::sqrt(static_cast<double>(tones) / members) * ru.powerFactor / std::sqrt(ru.streams);
        placeHeTrainingRU(plan, ru, x, scale, grid);
    }
    const double gain = n / heTrainingPowerRoot(plan);
    coder::array<creal_T, 2> symbol;
    wlanOFDMModulate(plans, grid, symbol);
    // 4 us at one sample per microsecond and MHz: 80 samples at 20 MHz, cut from the start of a
    // 256-sample symbol. Tones 16 apart repeat every 16 samples, so the cut holds five whole
    // periods.
    const int length = static_cast<int>(4.0 * plan.bandwidthMHz);
    y.set_size(length, plan.chains);
    for (int a = 0; a < plan.chains; ++a) {
        for (int t = 0; t < length; ++t) {
            const creal_T v = symbol.at(t, a);
            y.at(t, a) = {v.re * gain, v.im * gain};
        }
    }
}

}  // namespace ZD::wlan::internal
