// What sensing applications consume: the reported CSI of an HT PPDU through a
// known three-tap channel (delays within the guard interval). After fitting
// one complex gain and one timing slope, its normalised error lies within
// 1 dB of the least-squares bound 1 / (L x per-tone SNR), per-tone SNR =
// SNR x 64 / N_used: L = 1 for the HT CSI (one HT-LTF), L = 2 for the legacy
// CSI (the two L-LTF symbols averaged).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <iostream>

#include "receive_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using namespace rx_api_test;
using cd = std::complex<double>;

// Taps at 0, 3 and 7 samples (all within the 16-sample guard interval).
const cd kTaps[3] = {{0.9, 0.1}, {0.0, 0.45}, {-0.2, 0.1}};
const int kDelays[3] = {0, 3, 7};

cd channelAt(int subcarrier)
{
    cd h = 0;
    for (int l = 0; l < 3; ++l) h += kTaps[l] * std::polar(1.0, -2 * M_PI * subcarrier * kDelays[l] / 64.0);
    return h;
}

// Normalised error of an estimate against g e^{-j a k} H(k), g and a fitted.
double fittedError(const std::vector<cd>& estimate, const std::vector<std::int16_t>& subcarriers)
{
    const std::size_t n = estimate.size();
    std::vector<cd> ratio(n);
    for (std::size_t i = 0; i < n; ++i) ratio[i] = estimate[i] / channelAt(subcarriers[i]);
    // Timing slope: least squares through the unwrapped phase.
    std::vector<double> phase(n);
    for (std::size_t i = 0; i < n; ++i) {
        phase[i] = std::arg(ratio[i]);
        if (i > 0) {
            while (phase[i] - phase[i - 1] > M_PI) phase[i] -= 2 * M_PI;
            while (phase[i] - phase[i - 1] < -M_PI) phase[i] += 2 * M_PI;
        }
    }
    double sk = 0, sp = 0, skk = 0, skp = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double k = subcarriers[i];
        sk += k;
        sp += phase[i];
        skk += k * k;
        skp += k * phase[i];
    }
    const double slope = (n * skp - sk * sp) / (n * skk - sk * sk);
    cd gain = 0;
    for (std::size_t i = 0; i < n; ++i) gain += ratio[i] * std::polar(1.0, -slope * subcarriers[i]);
    gain /= static_cast<double>(n);
    double error = 0, power = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const cd model = gain * std::polar(1.0, slope * subcarriers[i]) * channelAt(subcarriers[i]);
        error += std::norm(estimate[i] - model);
        power += std::norm(model);
    }
    return error / power;
}

TEST(ReceiveCSIQuality, ErrorOfHTAndLegacyCSIIsNearTheLeastSquaresBound)
{
    BasebandWrapper w;
    auto p = tx_test::params(1, 0);
    std::vector<cf> wave;
    w.frame2BasebandSignal(tx_test::mpdu(200), p, &wave, nullptr);
    for (const double snrDb : {15.0, 25.0, 35.0}) {
        SCOPED_TRACE(snrDb);
        double htError = 0, legacyError = 0;
        int runs = 0;
        for (std::uint32_t seed = 0; seed < 8; ++seed) {
            // Through the channel, then noise at the SNR of the received PPDU.
            std::vector<cd> y(wave.size() + 8, 0.0);
            for (std::size_t k = 0; k < wave.size(); ++k) {
                for (int l = 0; l < 3; ++l) y[k + kDelays[l]] += kTaps[l] * cd(wave[k]) * double(kPeak);
            }
            double power = 0;
            for (const cd& v : y) power += std::norm(v);
            power /= static_cast<double>(wave.size());
            const double sigma = std::sqrt(power / std::pow(10.0, snrDb / 10) / 2);
            std::mt19937 rng(seed);
            std::normal_distribution<double> g(0.0, sigma);
            std::vector<cf> x;
            for (int i = 0; i < 600; ++i) x.push_back(drawn::complexOf<float>(g, rng));
            for (const cd& v : y) x.emplace_back(v + drawn::complexOf<double>(g, rng));
            for (int i = 0; i < 1500; ++i) x.push_back(drawn::complexOf<float>(g, rng));
            BasebandWrapper rx;
            for (const auto& r : rx.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1,
                                                         rxParams(20, 0))) {
                if (!r->decodingFinished) continue;
                ++runs;
                std::vector<cd> ht(r->csi[0].begin(), r->csi[0].begin() + r->csiDims[0][0]);
                htError += fittedError(ht, r->csiSubcarrierIndices[0]);
                const std::size_t tones = r->legacyCSIDims[0];
                std::vector<cd> legacy(tones);
                for (std::size_t t = 0; t < tones; ++t) {
                    legacy[t] = (cd(r->legacyCSI[t]) + cd(r->legacyCSI[tones + t])) / 2.0;
                }
                legacyError += fittedError(legacy, r->legacyCSISubcarrierIndices);
            }
        }
        ASSERT_EQ(runs, 8);
        const double snr = std::pow(10.0, snrDb / 10);
        const double htBound = 1.0 / (1 * snr * 64 / 56);
        const double legacyBound = 1.0 / (2 * snr * 64 / 52);
        const double htDb = 10 * std::log10(htError / runs / htBound);
        const double legacyDb = 10 * std::log10(legacyError / runs / legacyBound);
        RecordProperty("ht_dB_" + std::to_string(int(snrDb)), std::to_string(htDb));
        RecordProperty("legacy_dB_" + std::to_string(int(snrDb)), std::to_string(legacyDb));
        std::cout << "SNR " << snrDb << " dB: HT CSI " << htDb << " dB, legacy CSI " << legacyDb
                  << " dB from the bound\n";
        EXPECT_NEAR(htDb, 0.0, 1.0);
        EXPECT_NEAR(legacyDb, 0.0, 1.0);
    }
}

}  // namespace
