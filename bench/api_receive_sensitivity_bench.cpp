// Sensitivity of the receive road: packet error rate against SNR in white
// noise for Non-HT MCS 0 to 7 with 1000-octet PSDUs and a random CFO of up to
// +-20 kHz, for the full receiver and for the receiver given the true CFO.
// The standard packet detector is used (the fast one needs about 10 dB).
// Prints the PER table and reports the SNR at 10 % PER of both (counters
// snr10_full and snr10_trueCFO, dB; 99 when the grid never gets there).
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <vector>

#include "baseband/api/baseband_wrapper.h"

namespace {

using cf = std::complex<float>;
constexpr int kPackets = 40;

struct Point {
    double snr;
    double perFull;
    double perTrueCFO;
};

bool decodedWhole(const std::vector<cf>& x, double cfo, bool giveCFO)
{
    BasebandWrapper rx(1);
    BasebandRxDecodingParameters p;
    p.cbw = 20;
    p.samplingRate = 20e6;
    p.firstSampleHardwareIndex = 0;
    p.rxSensitivity = 1.0;  // the power trigger must not decide the curve
    p.useStandardPacketDetector = 1;  // the fast detector needs about 10 dB
    p.useFixedCFO = giveCFO ? 1 : 0;
    p.fixedCFO = static_cast<float>(cfo);
    for (const auto& r : rx.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, p)) {
        if (r->decodingFinished && r->mpdus.size() == 1 && r->mpdus[0].size() == 1 && !r->mpduFailed[0][0]) {
            return true;
        }
    }
    return false;
}

void SensitivityNonHT(benchmark::State& state)
{
    const auto mcs = static_cast<std::uint8_t>(state.range(0));
    BasebandWrapper tx(0);
    BasebandTxModulationParameters p;
    p.frameFormat = 0;
    p.mcs = {mcs};
    p.numSTS = {1};
    p.coding = {0};
    std::vector<cf> wave;
    tx.frame2BasebandSignal(std::vector<std::uint8_t>(1000, 0x3c), p, &wave, nullptr);
    double power = 0;
    for (const cf& v : wave) power += std::norm(v);
    power = power / static_cast<double>(wave.size()) * 8000.0 * 8000.0;
    static constexpr double kMinimum[8] = {-1, 1, 2, 4, 8, 11, 15, 17};
    std::vector<Point> curve;
    for (auto _ : state) {
        curve.clear();
        std::mt19937 rng(mcs);
        for (double snr = kMinimum[mcs]; snr <= kMinimum[mcs] + 8; snr += 1.0) {
            const double sigma = std::sqrt(power / std::pow(10.0, snr / 10) / 2);
            std::normal_distribution<double> g(0.0, sigma);
            std::uniform_real_distribution<double> cfoDraw(-20e3, 20e3);
            int errorsFull = 0, errorsTrue = 0;
            for (int k = 0; k < kPackets; ++k) {
                const double cfo = cfoDraw(rng);
                std::vector<cf> x;
                const std::size_t lead = 400 + static_cast<std::size_t>(k % 80);
                for (std::size_t n = 0; n < lead + wave.size() + 600; ++n) {
                    std::complex<double> v(g(rng), g(rng));
                    if (n >= lead && n < lead + wave.size()) v += std::complex<double>(wave[n - lead]) * 8000.0;
                    x.emplace_back(v * std::polar(1.0, 2 * M_PI * cfo * double(n) / 20e6));
                }
                errorsFull += decodedWhole(x, cfo, false) ? 0 : 1;
                errorsTrue += decodedWhole(x, cfo, true) ? 0 : 1;
            }
            curve.push_back({snr, double(errorsFull) / kPackets, double(errorsTrue) / kPackets});
        }
    }
    auto snrAt10 = [&](bool full) {
        for (const Point& q : curve) {
            if ((full ? q.perFull : q.perTrueCFO) <= 0.1) return q.snr;
        }
        return 99.0;
    };
    std::printf("MCS %d:", mcs);
    for (const Point& q : curve) std::printf(" %.0fdB %.2f/%.2f", q.snr, q.perFull, q.perTrueCFO);
    std::printf("\n");
    state.counters["snr10_full"] = snrAt10(true);
    state.counters["snr10_trueCFO"] = snrAt10(false);
}

}  // namespace

BENCHMARK(SensitivityNonHT)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kSecond);
