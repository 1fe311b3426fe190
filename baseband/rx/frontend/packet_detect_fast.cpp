#include "baseband/rx/frontend/packet_detect_fast.h"

#include <cmath>

#include "baseband/rx/frontend/lstf_autocorrelation.h"

namespace {

// The start of the best run of flags, or -1 when too few flags are set.
int bestRunStart(const coder::array<float, 1>& metric, double threshold, double lag)
{
    const int count = metric.size(0);
    int flagged = 0;
    for (int i = 0; i < count; ++i) {
        flagged += static_cast<double>(metric[i]) > threshold ? 1 : 0;
    }
    if (static_cast<double>(flagged) < 2.5 * lag) {
        return -1;
    }
    auto flag = [&](int i) { return static_cast<double>(metric[i]) > threshold; };
    const int span = static_cast<int>(2.0 * lag);
    int best = -1;
    float bestScore = 0.0F;
    for (int s = 1; s < count; ++s) {
        if (flag(s - 1) || !flag(s)) {
            continue;
        }
        float score = 0.0F;
        for (int i = s; i < std::min(s + span, count); ++i) {
            score += metric[i];
        }
        if (std::isnan(score)) {
            continue;
        }
        if (best < 0 || score > bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best < 0 ? 0 : best;
}

}  // namespace

void FastPacketDetect(const coder::array<creal32_T, 2>& window, double threshold, coder::array<double, 2>& offsets)
{
    LstfMetricWorkspace work;
    FastPacketDetect(window, threshold, work, offsets);
}

void FastPacketDetect(const coder::array<creal32_T, 2>& window, double threshold, LstfMetricWorkspace& work,
                      coder::array<double, 2>& offsets)
{
    offsets.set_size(0, 0);
    const double lag = window.size(0) / 10.0;
    if (lag < 2.0) {
        return;
    }
    const std::span<const creal32_T> samples(window.data(), static_cast<std::size_t>(window.numel()));
    lstfAutocorrelationMetric(samples, window.size(0), window.size(1), static_cast<int>(lag), 1.0F, work);
    // A stationary part is taken off only where it alone would pass the
    // threshold: below it, the correction would only take the noise's share
    // of the half-lag metric off a real L-STF and lose PPDUs near the
    // threshold. The half-lag buffers stay with the thread: once grown, a
    // call takes nothing from the heap.
    thread_local LstfMetricWorkspace halfWork;
    subtractHalfLagMetric(samples, window.size(0), window.size(1), static_cast<int>(lag), 1.0F,
                          static_cast<float>(threshold), halfWork, work.metric);
    const int start = bestRunStart(work.metric, threshold, lag);
    if (start >= 0) {
        offsets.set_size(1, 1);
        offsets[0] = start;
    }
}
