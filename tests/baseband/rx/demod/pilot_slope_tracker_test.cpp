// The pilot slope tracker against a synthetic field: a timing slope that a
// sampling clock offset tilts along a line over the symbols, measured each
// symbol with white noise of a known variance and, where the channel
// estimate of the pilots is off, a constant error. The slope each symbol's
// own pilots give is the measurement itself; the tracker must come much
// closer to the true slope, follow a step of the timing at once, and ignore
// the pilots' constant error.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "baseband/rx/demod/pilot_slope_tracker.h"

namespace {

using ZD::wlan::internal::PilotSlopeTracker;

constexpr double kTwoPi = 6.283185307179586;
constexpr int kN = 64, kL = 80;
constexpr double kSampleRamp = kTwoPi / kN;

// Per symbol the slope a sampling clock offset of `ppm` adds.
double driftOf(double ppm) { return kSampleRamp * ppm * 1e-6 * kL; }

TEST(PilotSlopeTracker, TracksADriftFarCloserThanEachSymbolsOwnFit)
{
    const double sigma = 0.004;  // one symbol's slope error: four pilots at about 15 dB
    const struct {
        const char* name;
        double ppm;
        double constant;  // the pilots' channel estimate error, in sigmas
        int stepAt;       // a one-sample step of the timing from this symbol on, or -1
    } cases[] = {
        {"drift of 40 ppm", 40, 0, -1},
        {"drift of -25 ppm, pilots' estimate off by one sigma", -25, 1, -1},
        {"drift of 10 ppm, a timing step at symbol 60", 10, 0, 60},
        {"no drift, pilots' estimate off by two sigmas", 0, -2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PilotSlopeTracker tracker(driftOf(40));
        std::mt19937 rng(3);
        std::normal_distribution<double> noise(0.0, sigma);
        // The noise per real dimension is 1 and a measurement's variance 1 /
        // information: sigma^2.
        const double information = 1.0 / (sigma * sigma);
        double trackedError = 0.0, measuredError = 0.0;
        const int symbols = 200, settle = 10;
        for (int n = 0; n < symbols; ++n) {
            const double truth = driftOf(c.ppm) * (n + 2) + (c.stepAt >= 0 && n >= c.stepAt ? kSampleRamp : 0.0);
            const double measured = truth + c.constant * sigma + noise(rng);
            tracker.addNoise(6.0, 6);
            const double tracked = tracker.update(measured, information);
            if (n == c.stepAt) {
                EXPECT_NEAR(tracked, truth, 4 * sigma) << "at the step";
            }
            if (n < settle) continue;
            trackedError += (tracked - truth) * (tracked - truth);
            measuredError += (measured - truth) * (measured - truth);
        }
        // Noise alone would leave the tracker some sigma / sqrt(n); the
        // measurements keep sigma and the constant.
        EXPECT_LT(std::sqrt(trackedError / measuredError), 0.35);
    }
}

// Noise-free measurements (no error power seen) are taken as they are, a
// jump included: the tracker then gives what each symbol's own fit gives.
TEST(PilotSlopeTracker, FollowsNoiseFreeMeasurementsExactly)
{
    PilotSlopeTracker tracker(driftOf(40));
    const double slopes[] = {0.02, 0.017, 0.014, -0.08, -0.08, 0.3};
    for (const double s : slopes) {
        tracker.addNoise(0.0, 6);
        EXPECT_NEAR(tracker.update(s, 1000.0), s, 1e-12);
    }
    EXPECT_NEAR(tracker.predicted(0.0), 0.3, 1e-9);
    tracker.restart();
    EXPECT_EQ(tracker.predicted(0.5), 0.5);
}

}  // namespace
