#include "baseband/tx/fields_eht/eht_ltf.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/parameters/pilots_eht.h"
#include "baseband/config/parameters/training_sequences.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields_eht/eht_sig_content_bits.h"
#include "baseband/tx/fields_eht/eht_training_rus.h"

namespace ZD::wlan::internal {

int ehtLTFSymbolCount(const EHTMUConfig& cfg, int maxStreams)
{
    const double extra = cfg.NumExtraLTFSymbols;
    if (!(extra >= 0.0) || extra != std::trunc(extra)) {
        throw std::invalid_argument("EHT-LTF: " + std::to_string(extra) + " extra EHT-LTF symbols");
    }
    const double total = ehtLTFSymbolsForStreams(maxStreams) + extra;
    if (total > 8.0) {
        throw std::invalid_argument("EHT-LTF: " + std::to_string(total) +
                                    " EHT-LTF symbols exceed the 8 of the mapping matrix");
    }
    return static_cast<int>(total);
}

void ehtLTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    EhtTrainingPlan training;
    ehtTrainingPlan(cfg, training);
    ehtLTF(plans, cfg, training, y);
}

void ehtLTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, const EhtTrainingPlan& training,
            coder::array<creal_T, 2>& y)
{
    const HeTrainingPlan& plan = training.plan;
    const int n = plan.fftLength;
    const int symbols = ehtLTFSymbolCount(cfg, training.maxStreams);
    coder::array<creal_T, 2> p;
    mappingMatrix(symbols, p);

    const double type = cfg.EHTLTFType;
    const int decimation = type == 1.0 ? 4 : (type == 2.0 ? 2 : 1);
    coder::array<double, 1> sequence;
    coder::array<double, 1> subcarriers;
    ehtLTFSequence(plan.bandwidthMHz, type, sequence, subcarriers);
    if (sequence.numel() == 0) {
        throw std::invalid_argument("EHT-LTF: no " + std::to_string(static_cast<int>(type)) + "x EHT-LTF sequence is held for " +
                                    std::to_string(static_cast<int>(plan.bandwidthMHz)) +
                                    " MHz (at 320 MHz only the 1x one, which EHT-SIG cannot announce)");
    }
    const int first = static_cast<int>(subcarriers[0]);
    auto valueAt = [&](int k) {
        const int i = k - first;
        return i >= 0 && i < sequence.numel() ? sequence[i] : 0.0;
    };

    coder::array<creal_T, 3> grid;
    grid.set_size(n, symbols, plan.chains);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = {0.0, 0.0};
    coder::array<creal_T, 3> x;
    for (std::size_t r = 0; r < plan.rus.size(); ++r) {
        const HeTrainingRU& ru = plan.rus[r];
        const int tones = ru.subcarriers.numel();
        std::vector<bool> pilot(static_cast<std::size_t>(tones), false);
        if (decimation != 4) {
            const coder::array<double, 1>& q = training.pilotPositions[r];
            for (int i = 0; i < q.numel(); ++i) pilot[static_cast<std::size_t>(q[i]) - 1] = true;
        }
        x.set_size(tones, symbols, ru.streams);
        for (int i = 0; i < ru.streams; ++i) {
            for (int m = 0; m < symbols; ++m) {
                for (int j = 0; j < tones; ++j) {
                    const creal_T w = p.at(pilot[static_cast<std::size_t>(j)] ? 0 : i, m);
                    const double v = valueAt(static_cast<int>(ru.subcarriers[j]));
                    x.at(j, m, i) = {v * w.re, v * w.im};
                }
            }
        }
        const double scale = ru.powerFactor * std::sqrt(static_cast<double>(decimation) / ru.streams);
        placeHeTrainingRU(plan, ru, x, scale, grid);
    }
    const double gain = n / heTrainingPowerRoot(plan) / decimation;
    coder::array<creal_T, 3> kept;
    const int rows = n / decimation;
    kept.set_size(rows, symbols, plan.chains);
    for (int page = 0; page < symbols * plan.chains; ++page) {
        for (int r = 0; r < rows; ++r) {
            const creal_T v = grid[decimation * r + n * page];
            kept[r + rows * page] = {v.re * gain, v.im * gain};
        }
    }
    const double gi = cfg.GuardInterval == 0.8 ? 0.8 : (cfg.GuardInterval == 1.6 ? 1.6 : 3.2);
    b_wlanOFDMModulate(plans, kept, gi * plan.bandwidthMHz, y);
}

}  // namespace ZD::wlan::internal
