// Sensitivity of the receive road: packet error rate against SNR in white
// noise for Non-HT MCS 0 to 7 with 1000-octet PSDUs and a random CFO of up to
// +-20 kHz, for three receivers: the full one, one given the true CFO, and one
// given the true CFO and the true channel (its L-LTF channel estimate taken
// from the noiseless input at the packet start it found). The standard packet
// detector is used (the fast one needs about 10 dB).
// Prints the PER table of each MCS and reports the SNR at 10 % PER of each
// receiver (counters snr10_full, snr10_trueCFO and snr10_trueChannel, dB,
// interpolated on log PER; 99 when the grid never gets there).
// SensitivityAtDefaults measures Non-HT MCS 0-7 (1000 octets) and HT MCS 0-7
// at 20 MHz (4096 octets, BCC) around the SNR that the minimum input
// sensitivity of IEEE 802.11 implies with a 10 dB noise figure (sensitivity
// + 91 dB, the noise of 20 MHz being -174 + 73 + 10 = -91 dBm), from 3 dB
// below it to 2 dB above, for three receive settings: the defaults, the fast
// packet detector at threshold 0.9 with a 10 dB trigger (the settings before),
// and the standard detector with a 1 dB trigger; counters per_<setting> at
// the implied SNR and at 2 dB below it (m2).
// SensitivitySpanAtDefaults measures one format, MCS and bandwidth at the
// defaults over the whole span from 3 dB below the implied SNR to 60 dB above
// it (1 dB steps to +3 dB, then 3 dB steps): Non-HT and HT with BCC, VHT, HE
// SU and EHT SU with LDPC, 1000 octets for Non-HT and 4096 for the others;
// counters snr10 (as above, relative to the implied SNR) and worst_per_10up,
// the highest PER from 10 dB above the implied SNR on (more signal must never
// lose a PPDU there).
// Environment: ZD_SENSITIVITY_PACKETS sets the packets per SNR point (default
// 40); ZD_SENSITIVITY_PLOT=<file.png> draws the curves measured so far into
// that PNG file through gnuplot after each MCS (without gnuplot the bench
// still runs and says so).
#include <benchmark/benchmark.h>
#include <cblas.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/road/rx_decoding_parameters.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "gnuplot-iostream.h"
#include "nic/gnuplot_process.h"
#include "tests/baseband/api/minimum_sensitivity.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cf = std::complex<float>;

// What the receiver is handed besides the samples.
enum Receiver { kFull, kTrueCFO, kTrueChannel, kReceivers };
constexpr const char* kReceiverNames[kReceivers] = {"full", "true CFO", "true channel+CFO"};

struct Point {
    double snr;
    std::array<double, kReceivers> per;
};

int packetsPerPoint()
{
    const char* text = std::getenv("ZD_SENSITIVITY_PACKETS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 40;
}

bool deliveredOne(const RxDecodingResults& r)
{
    return r.decodingFinished != 0 && r.numMPDUs.numel() == 1 && r.numMPDUs[0] == 1 && r.mpduFailed.numel() >= 1 &&
           r.mpduFailed[0].f1.numel() >= 1 && r.mpduFailed[0].f1[0] == 0;
}

// The standard detector with a 1 dB trigger: the power trigger must not
// decide the curve.
BasebandRxDecodingParameters standardDetector()
{
    BasebandRxDecodingParameters b;
    b.rxSensitivity = 1.0;
    b.useStandardPacketDetector = 1;
    return b;
}

// Steps a fresh engine over the samples until it has nothing left, as the
// wrapper does; true when one PPDU with its one MPDU intact came out.
bool decodedWhole(const std::vector<cf>& x, const std::vector<cf>& noiseless, double cfo, Receiver receiver,
                  BasebandRxDecodingParameters b = standardDetector(), std::uint16_t cbw = 20)
{
    b.cbw = cbw;
    b.samplingRate = cbw * 1e6;
    b.firstSampleHardwareIndex = 0;
    b.useFixedCFO = receiver == kFull ? 0 : 1;
    b.fixedCFO = static_cast<float>(cfo);
    RxDecodingParameters options;
    buildRxDecodingParameters(b, options);
    if (receiver == kTrueChannel) {
        options.noiselessInput = reinterpret_cast<const creal32_T*>(noiseless.data());
        options.noiselessInputRows = static_cast<std::int64_t>(noiseless.size());
    }
    ZuvevuriruZedudored engine;
    RxDecodingResults results;
    ZD::coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(const_cast<cf*>(x.data())), static_cast<int>(x.size()), 1);
    engine.PPDUSignal2Frame(block, &options, &results);
    bool delivered = deliveredOne(results);
    options.resetDecoderState = 0;
    creal32_T none{};
    block.set(&none, 0, 1);
    while (results.hasSignalsRemain != 0) {
        engine.PPDUSignal2Frame(block, &options, &results);
        delivered = delivered || deliveredOne(results);
    }
    return delivered;
}

// The first crossing of 10 % PER, interpolated on log PER between the grid
// points around it (the point itself when it has no errors at all).
double snrAt10Percent(const std::vector<Point>& curve, Receiver receiver)
{
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double per = curve[i].per[receiver];
        if (per > 0.1) continue;
        if (i == 0 || per <= 0.0) return curve[i].snr;
        const double above = std::log10(curve[i - 1].per[receiver]);
        const double t = (above - std::log10(0.1)) / (above - std::log10(per));
        return curve[i - 1].snr + t * (curve[i].snr - curve[i - 1].snr);
    }
    return 99.0;
}

// The curves of every MCS measured so far, drawn into the PNG file named by
// ZD_SENSITIVITY_PLOT (nothing when it is not set).
void plotCurves(const std::map<int, std::vector<Point>>& curves)
{
    const char* file = std::getenv("ZD_SENSITIVITY_PLOT");
    if (file == nullptr || file[0] == '\0') return;
    try {
        GnuplotProcess gnuplot;
        gnuplotio::Gnuplot& gp = gnuplot.stream();
        gp << "set terminal pngcairo size 1100,700\n";
        gp << "set output '" << file << "'\n";
        gp << "set logscale y\nset yrange [0.005:1.2]\nset grid\n";
        gp << "set xlabel 'SNR (dB)'\nset ylabel 'PER'\n";
        gp << "set title 'Non-HT, 1000 octets, CFO up to +-20 kHz: full (solid), true CFO (dashed), true "
              "channel+CFO (dotted)'\n";
        gp << "set key outside right\n";
        std::vector<std::vector<std::pair<double, double>>> series;
        std::string plot = "plot ";
        for (const auto& [mcs, curve] : curves) {
            for (int r = 0; r < kReceivers; ++r) {
                std::vector<std::pair<double, double>> s;
                for (const Point& q : curve) s.emplace_back(q.snr, std::max(q.per[r], 0.006));
                series.push_back(std::move(s));
                if (plot.size() > 5) plot += ", ";
                plot += "'-' with linespoints lc " + std::to_string(mcs + 1) + " dt " + std::to_string(r + 1) +
                        " title 'MCS " + std::to_string(mcs) + " " + kReceiverNames[r] + "'";
            }
        }
        gp << plot << "\n";
        for (const auto& s : series) gp.send1d(s);
        std::printf("PER curves drawn into %s\n", file);
    } catch (const std::exception& e) {
        std::printf("no plot: %s\n", e.what());
    }
}

// The PPDU at the int16 scale after an idle lead of `idle` samples and k mod
// 80 more, and 600 idle samples after it (both per 20 MHz of the bandwidth),
// rotated by the CFO, with and without the noise of g.
void received(const std::vector<cf>& wave, int k, double cfo, std::normal_distribution<double>& g, std::mt19937& rng,
              std::vector<cf>& x, std::vector<cf>& noiseless, std::size_t idle = 400, std::uint16_t cbw = 20)
{
    const std::size_t lead = idle + static_cast<std::size_t>(k % (80 * cbw / 20));
    for (std::size_t n = 0; n < lead + wave.size() + 600 * cbw / 20; ++n) {
        std::complex<double> v;
        if (n >= lead && n < lead + wave.size()) v = std::complex<double>(wave[n - lead]) * 8000.0;
        const std::complex<double> rotation = std::polar(1.0, 2 * M_PI * cfo * double(n) / (cbw * 1e6));
        noiseless.emplace_back(v * rotation);
        x.emplace_back((v + drawn::complexOf<double>(g, rng)) * rotation);
    }
}

// Mean power of the PPDU on the int16 scale.
double ppduPower(const std::vector<cf>& wave)
{
    double power = 0;
    for (const cf& v : wave) power += std::norm(v);
    return power / static_cast<double>(wave.size()) * 8000.0 * 8000.0;
}

void SensitivityNonHT(benchmark::State& state)
{
    openblas_set_num_threads(1);
    static std::map<int, std::vector<Point>> curves;
    const auto mcs = static_cast<std::uint8_t>(state.range(0));
    const int packets = packetsPerPoint();
    BasebandWrapper tx(0);
    BasebandTxModulationParameters p;
    p.frameFormat = 0;
    p.mcs = {mcs};
    p.numSTS = {1};
    p.coding = {0};
    std::vector<cf> wave;
    tx.frame2BasebandSignal(std::vector<std::uint8_t>(1000, 0x3c), p, &wave, nullptr);
    const double power = ppduPower(wave);
    static constexpr double kMinimum[8] = {-1, 1, 2, 4, 8, 11, 15, 17};
    std::vector<Point> curve;
    for (auto _ : state) {
        curve.clear();
        std::mt19937 rng(mcs);
        for (double snr = kMinimum[mcs]; snr <= kMinimum[mcs] + 11; snr += 1.0) {
            const double sigma = std::sqrt(power / std::pow(10.0, snr / 10) / 2);
            std::normal_distribution<double> g(0.0, sigma);
            std::uniform_real_distribution<double> cfoDraw(-20e3, 20e3);
            std::array<int, kReceivers> errors{};
            for (int k = 0; k < packets; ++k) {
                const double cfo = cfoDraw(rng);
                std::vector<cf> x, noiseless;
                received(wave, k, cfo, g, rng, x, noiseless);
                for (int r = 0; r < kReceivers; ++r) {
                    errors[r] += decodedWhole(x, noiseless, cfo, static_cast<Receiver>(r)) ? 0 : 1;
                }
            }
            Point q{snr, {}};
            for (int r = 0; r < kReceivers; ++r) q.per[r] = double(errors[r]) / packets;
            curve.push_back(q);
        }
    }
    std::printf("MCS %d, PER of %d packets per point (full / true CFO / true channel+CFO):\n", mcs, packets);
    for (const Point& q : curve) std::printf("  %5.1f dB  %.3f  %.3f  %.3f\n", q.snr, q.per[0], q.per[1], q.per[2]);
    state.counters["snr10_full"] = snrAt10Percent(curve, kFull);
    state.counters["snr10_trueCFO"] = snrAt10Percent(curve, kTrueCFO);
    state.counters["snr10_trueChannel"] = snrAt10Percent(curve, kTrueChannel);
    curves[mcs] = curve;
    plotCurves(curves);
}

enum Setting { kDefaults, kFastDetector, kStandardDetector, kSettings };
constexpr const char* kSettingNames[kSettings] = {"defaults", "fast", "standard"};

BasebandRxDecodingParameters settingParameters(Setting s)
{
    if (s == kStandardDetector) return standardDetector();
    BasebandRxDecodingParameters b;
    if (s == kFastDetector) {
        b.useStandardPacketDetector = 0;
        b.rxSensitivity = 10.0;
    }
    return b;
}

// The PSDU of the sensitivity test (1000 octets for Non-HT, 4096 for the
// others) in one stream at a bandwidth and coding (0 BCC, 1 LDPC); empty,
// with the transmitter's reason, when refused.
std::vector<cf> sensitivityWave(std::uint8_t format, std::uint8_t mcs, std::uint16_t cbw, std::uint8_t coding,
                                std::string& refusal)
{
    BasebandWrapper tx(0);
    BasebandTxModulationParameters p;
    p.frameFormat = format;
    p.mcs = {mcs};
    p.numSTS = {1};
    p.coding = {coding};
    p.cbw = cbw;
    p.samplingRate = cbw * 1e6;
    std::vector<cf> wave;
    tx.frame2BasebandSignal(std::vector<std::uint8_t>(format == 0 ? 1000 : 4096, 0x3c), p, &wave, nullptr, &refusal);
    return wave;
}

// Arguments: format (0 Non-HT, 1 HT) and MCS.
void SensitivityAtDefaults(benchmark::State& state)
{
    openblas_set_num_threads(1);
    const auto format = static_cast<std::uint8_t>(state.range(0));
    const auto mcs = static_cast<std::uint8_t>(state.range(1));
    const double implied = rx_sensitivity::impliedSNRDb(format, mcs, 20);
    const int packets = packetsPerPoint();
    std::string refusal;
    const std::vector<cf> wave = sensitivityWave(format, mcs, 20, 0, refusal);
    const double power = ppduPower(wave);
    std::vector<std::pair<double, std::array<double, kSettings>>> curve;
    for (auto _ : state) {
        curve.clear();
        std::mt19937 rng(100 * format + mcs);
        for (double snr = implied - 3; snr <= implied + 2; snr += 1.0) {
            std::normal_distribution<double> g(0.0, std::sqrt(power / std::pow(10.0, snr / 10) / 2));
            std::uniform_real_distribution<double> cfoDraw(-20e3, 20e3);
            std::array<int, kSettings> errors{};
            for (int k = 0; k < packets; ++k) {
                const double cfo = cfoDraw(rng);
                std::vector<cf> x, noiseless;
                // Long enough a lead for the noise floor to settle.
                received(wave, k, cfo, g, rng, x, noiseless, 6000);
                for (int s = 0; s < kSettings; ++s) {
                    errors[s] += decodedWhole(x, noiseless, cfo, kFull, settingParameters(static_cast<Setting>(s)))
                                     ? 0
                                     : 1;
                }
            }
            std::array<double, kSettings> per{};
            for (int s = 0; s < kSettings; ++s) per[s] = double(errors[s]) / packets;
            curve.emplace_back(snr, per);
        }
    }
    std::printf("%s MCS %d, implied SNR %.0f dB, PER of %d packets (defaults / fast 0.9 + 10 dB / standard + 1 dB):\n",
                format == 0 ? "Non-HT" : "HT", mcs, implied, packets);
    for (const auto& [snr, per] : curve) std::printf("  %5.1f dB  %.3f  %.3f  %.3f\n", snr, per[0], per[1], per[2]);
    for (int s = 0; s < kSettings; ++s) {
        state.counters[std::string("per_") + kSettingNames[s]] = curve[3].second[s];
        state.counters[std::string("per_m2_") + kSettingNames[s]] = curve[1].second[s];
    }
}

// Arguments: format (0 Non-HT ... 5 EHT SU), MCS and bandwidth.
void SensitivitySpanAtDefaults(benchmark::State& state)
{
    openblas_set_num_threads(1);
    const auto format = static_cast<std::uint8_t>(state.range(0));
    const auto mcs = static_cast<std::uint8_t>(state.range(1));
    const auto cbw = static_cast<std::uint16_t>(state.range(2));
    const double implied = rx_sensitivity::impliedSNRDb(format, mcs, cbw);
    const int packets = packetsPerPoint();
    std::string refusal;
    const std::vector<cf> wave = sensitivityWave(format, mcs, cbw, format >= 2 ? 1 : 0, refusal);
    if (!refusal.empty()) {
        state.SkipWithError(refusal.c_str());
        return;
    }
    const double power = ppduPower(wave);
    std::vector<Point> curve;
    for (auto _ : state) {
        curve.clear();
        std::mt19937 rng(1000 * format + 10 * mcs + cbw);
        for (double above = -3; above <= 60; above += above < 3 ? 1.0 : 3.0) {
            const double snr = implied + above;
            std::normal_distribution<double> g(0.0, std::sqrt(power / std::pow(10.0, snr / 10) / 2));
            std::uniform_real_distribution<double> cfoDraw(-20e3, 20e3);
            int errors = 0;
            for (int k = 0; k < packets; ++k) {
                const double cfo = cfoDraw(rng);
                std::vector<cf> x, noiseless;
                received(wave, k, cfo, g, rng, x, noiseless, 6000 * cbw / 20, cbw);
                errors += decodedWhole(x, noiseless, cfo, kFull, settingParameters(kDefaults), cbw) ? 0 : 1;
            }
            curve.push_back(Point{snr, {double(errors) / packets}});
        }
    }
    static const char* const kFormats[] = {"Non-HT", "HT", "VHT", "HE SU", "HE MU", "EHT SU"};
    std::printf("%s MCS %d %d MHz, implied SNR %.0f dB, PER of %d packets at the defaults:\n", kFormats[format], mcs,
                cbw, implied, packets);
    double worst = 0;
    for (const Point& q : curve) {
        std::printf("  %+5.1f dB (%5.1f dB)  %.3f\n", q.snr - implied, q.snr, q.per[kFull]);
        if (q.snr >= implied + 10) worst = std::max(worst, q.per[kFull]);
    }
    state.counters["snr10"] = snrAt10Percent(curve, kFull) - implied;
    state.counters["worst_per_10up"] = worst;
}

}  // namespace

BENCHMARK(SensitivitySpanAtDefaults)
    ->ArgNames({"format", "mcs", "cbw"})
    ->Args({0, 0, 20})
    ->Args({0, 7, 20})
    ->Args({1, 0, 20})
    ->Args({1, 7, 20})
    ->Args({2, 9, 80})
    ->Args({3, 11, 20})
    ->Args({5, 13, 20})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(SensitivityAtDefaults)
    ->ArgNames({"format", "mcs"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5, 6, 7}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(SensitivityNonHT)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kSecond);
