// Causal estimate of the timing slope of a data field's pilot phases, symbol
// by symbol. The slope a symbol's own pilots fix is noisy, and its error
// grows with the subcarrier index it multiplies: the tones beyond the
// outermost pilots took the largest phase errors of the field. The timing
// slope itself changes slowly. The channel estimate fixes the timing of the
// training symbols, so the data field starts with almost no slope, and a
// sampling clock offset then tilts it along a straight line over the
// symbols. What the pilots measure has a third, constant part: the error of
// the channel estimate at the pilot tones, which the other tones do not
// share. The tracker keeps all three, the slope u(n), its drift d per
// symbol and the pilots' constant c, and updates them with each symbol's
// measured slope u(n) + c by a Kalman filter:
// - a measurement varies by (sigma^2 / 2) / S, S the weighted spread of the
//   pilot frequencies of that symbol's fit and sigma^2 / 2 the noise per real
//   dimension that the pilot errors of all symbols so far show, so that
//   noise-free pilots are followed exactly and noisy ones averaged;
// - before the first measurement the drift has the spread of a sampling
//   clock offset of 40 ppm, the slope that of two symbols of it, and the
//   constant that of one symbol's measurement (a channel estimate as noisy as
//   one symbol's pilots);
// - a measurement more than five deviations off the prediction (a step of
//   the timing, not a drift) restarts the slope there, drift and constant
//   kept.
// The slope estimated for a symbol is u(n) alone: c is an error of the
// pilots' channel estimate, and turning the other tones by it would add it
// to theirs. Slopes are given in the coordinates of an unmoved FFT window:
// the caller adds the ramp of its window shift before and takes it off after.
#pragma once

namespace ZD::wlan::internal {

class PilotSlopeTracker {
public:
    // `driftSpread` is the standard deviation of the drift per symbol before
    // any measurement.
    explicit PilotSlopeTracker(double driftSpread);

    // The slope the pilots of the next symbol are expected to show;
    // `fallback` before the first measurement.
    double predicted(double fallback) const;

    // Adds the pilot errors of one symbol's own fit: `errorPower` summed over
    // `dimensions` real dimensions left after the fit.
    void addNoise(double errorPower, int dimensions);

    // Takes one symbol's measured slope and returns the slope estimated for
    // that symbol. `information` is the sum of w (f - mean f)^2 over the
    // symbol's pilots, with weights w in the unit in which a pilot's phase
    // varies by (sigma^2 / 2) / w.
    double update(double measured, double information);

    // Forgets the line: the next measurement starts it again.
    void restart();

private:
    double driftSpread_;
    double noise_ = 0.0;  // summed error power
    long long dimensions_ = 0;
    bool started_ = false;
    double x_[3] = {0.0, 0.0, 0.0};  // slope, drift, constant at the last symbol
    double p_[3][3] = {};            // their covariance
};

}  // namespace ZD::wlan::internal
