/*
 * Filters the measured pilot slope with a three-state Kalman filter. Each update first sets up or
 * advances the state, then either corrects all three values by the measurement or restarts the
 * slope at it. The measurement variance rests on the noise summed by addNoise, so a symbol's
 * errors count in its own update only if they are added first.
 */
#include "baseband/rx/demod/pilot_slope_tracker.h"

#include <cmath>

namespace ZD::wlan::internal {

PilotSlopeTracker::PilotSlopeTracker(double driftSpread) : driftSpread_(driftSpread) {}

double PilotSlopeTracker::predicted(double fallback) const
{
    return started_ ? x_[0] + x_[1] + x_[2] : fallback;
}

void PilotSlopeTracker::addNoise(double errorPower, int dimensions)
{
    // The negated comparison also turns away NaN, which would otherwise stay in the sum for good,
    // since restart() does not clear it.
    if (dimensions <= 0 || !(errorPower >= 0.0) || !std::isfinite(errorPower)) return;
    noise_ += errorPower;
    dimensions_ += dimensions;
}

void PilotSlopeTracker::restart() { started_ = false; }

double PilotSlopeTracker::update(double measured, double information)
{
    const double perDimension = dimensions_ > 0 ? noise_ / static_cast<double>(dimensions_) : 0.0;
    const double variance = information > 0.0 ? perDimension / information : 0.0;
    if (!started_) {
        started_ = true;
        const double u = 2.0 * driftSpread_;
        const double prior[3] = {u * u, driftSpread_ * driftSpread_, variance};
        for (int i = 0; i < 3; ++i) {
            x_[i] = 0.0;
            for (int j = 0; j < 3; ++j) p_[i][j] = i == j ? prior[i] : 0.0;
        }
    } else {
        // One symbol on: the slope moves by the drift.
        x_[0] += x_[1];
        for (int j = 0; j < 3; ++j) p_[0][j] += p_[1][j];
        // Must follow the row loop: p_[0][0] then gathers p00 + p10 + p01 + p11, the variance of
        // slope plus drift.
        for (int i = 0; i < 3; ++i) p_[i][0] += p_[i][1];
    }
    // The pilots see slope plus constant.
    const double innovation = measured - (x_[0] + x_[2]);
    double seen[3];
    for (int i = 0; i < 3; ++i) seen[i] = p_[i][0] + p_[i][2];
    const double spread = seen[0] + seen[2] + variance;
    if (!(spread > 0.0) || innovation * innovation > 25.0 * spread) {
        // A step of the timing: the slope starts again at the measurement.
        x_[0] = measured - x_[2];
        for (int j = 0; j < 3; ++j) p_[0][j] = p_[j][0] = 0.0;
        p_[0][0] = variance;
        return x_[0];
    }
    double gain[3];
    for (int i = 0; i < 3; ++i) gain[i] = seen[i] / spread;
    for (int i = 0; i < 3; ++i) x_[i] += gain[i] * innovation;
    for (int i = 0; i < 3; ++i) {
        // Uses seen, taken before this loop overwrites p_; it serves as row and column because p_
        // is symmetric.
        for (int j = 0; j < 3; ++j) p_[i][j] -= gain[i] * seen[j];
    }
    return x_[0];
}

}  // namespace ZD::wlan::internal
