// Packet error rate of LDPC PPDUs through a frequency-selective channel: three
// taps 1, 0.5 e^{j} and 0.25 e^{-2j} at 0, 3 and 7 samples (a notch of about
// 13 dB), white noise at the SNR of the received PPDU. For every case (VHT,
// HE SU and EHT SU at 20 and 80 MHz) each PPDU is decoded by the four LDPC
// methods, and by layered BP and normalised min-sum given the true channel
// and noise: the same samples with the data-field training symbols (VHT-LTF,
// HE-LTF, EHT-LTF) free of noise, so that the data field is equalised with
// the channel itself, and the noise variance that was added handed to the
// data field's soft values in place of the one its pilots show, at the SNR
// and at 0.5 dB below it. The receivers drive the engine, as the wrapper
// does, since the known noise is an engine option only. The channel and noise are those of
// tests/baseband/support/multipath_channel.h, seeded by the PPDU's seed.
// Prints per case the failures of every receiver (and of them the PPDUs whose
// data field was never decoded: not found, or lost in the signalling) and
// the seeds of the PPDUs layered BP lost. Arguments: packets per case (default 1000), SNR in dB
// (default 15), MCS (default 3), PSDU octets (default 1000), threads
// (default 3), case name (default all), packet detector ("fast" selects the
// fast one, else the default standard detector).
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/road/rx_decoding_parameters.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/support/multipath_channel.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;

struct Case {
    const char* name;
    std::uint8_t format;  // 2 VHT, 3 HE SU, 5 EHT SU
    std::uint16_t cbw;
};

constexpr Case kCases[] = {{"VHT20", 2, 20},  {"VHT80", 2, 80},  {"HESU20", 3, 20},
                           {"HESU80", 3, 80}, {"EHTSU20", 5, 20}, {"EHTSU80", 5, 80}};

// The receivers: LDPC method (1 bp, 2 layered-bp, 3 norm-min-sum, 4
// offset-min-sum), whether it is given the true channel and noise, and the
// SNR below the nominal one.
struct Receiver {
    const char* name;
    std::uint8_t method;
    bool trueChannelAndNoise;
    double snrBelow;
};

constexpr Receiver kReceivers[] = {{"bp", 1, false, 0.0},
                                   {"layered", 2, false, 0.0},
                                   {"min-sum", 3, false, 0.0},
                                   {"offset", 4, false, 0.0},
                                   {"layered/true H+N", 2, true, 0.0},
                                   {"min-sum/true H+N", 3, true, 0.0},
                                   {"layered/true H+N -0.5dB", 2, true, 0.5},
                                   {"min-sum/true H+N -0.5dB", 3, true, 0.5}};
constexpr int kReceiverCount = static_cast<int>(std::size(kReceivers));

struct Settings {
    int packets = 1000;
    double snrDb = 15;
    int mcs = 3;
    int octets = 1000;
    int threads = 3;
    std::string only;
    bool fastDetector = false;
};

struct Packet {
    std::vector<cf> wave;
    std::vector<std::uint8_t> mpdu;
};

Packet transmit(const Case& c, const Settings& s, std::uint32_t seed)
{
    BasebandWrapper tx(0);
    BasebandTxModulationParameters p;
    p.frameFormat = c.format;
    p.mcs = {static_cast<std::uint8_t>(s.mcs)};
    p.numSTS = {1};
    p.coding = {1};
    p.numTxAntennas = 1;
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    p.guardInterval = 800;
    p.scramblerSeed = static_cast<std::uint8_t>(1 + seed % 127);
    Packet out;
    std::mt19937 rng(seed);
    out.mpdu.resize(static_cast<std::size_t>(s.octets));
    for (auto& o : out.mpdu) o = static_cast<std::uint8_t>(rng());
    std::string why;
    tx.frame2BasebandSignal(out.mpdu, p, &out.wave, nullptr, &why);
    if (out.wave.empty()) {
        std::fprintf(stderr, "%s: transmit refused: %s\n", c.name, why.c_str());
        std::exit(2);
    }
    return out;
}

// Delivered: the MPDU intact with a good FCS; WrongMPDU: the data field was
// decoded but the MPDU failed; NoData: no PPDU's data field was decoded
// (not found, or lost in its signalling).
enum class Outcome { Delivered, WrongMPDU, NoData };

Outcome outcomeOf(const RxDecodingResults& r, const std::vector<std::uint8_t>& mpdu)
{
    if (r.decodingFinished == 0) return Outcome::NoData;
    if (r.mpdus.numel() < 1 || r.mpdus[0].f1.numel() < 1 || r.mpduFailed.numel() < 1 ||
        r.mpduFailed[0].f1.numel() < 1 || r.mpduFailed[0].f1[0] != 0) {
        return Outcome::WrongMPDU;
    }
    const auto& got = r.mpdus[0].f1[0].f1;
    if (got.numel() < static_cast<int>(mpdu.size())) return Outcome::WrongMPDU;
    return std::equal(mpdu.begin(), mpdu.end(), got.data()) ? Outcome::Delivered : Outcome::WrongMPDU;
}

// Steps a fresh engine over the samples until it has nothing left, as the
// wrapper does; `noiseVariance` (per complex sample) is handed to the data
// field when positive. The best outcome of the PPDUs found.
Outcome decode(const std::vector<cf>& x, const Case& c, const Settings& s, std::uint8_t method,
               double noiseVariance, const std::vector<std::uint8_t>& mpdu)
{
    BasebandRxDecodingParameters b;
    b.cbw = c.cbw;
    b.samplingRate = c.cbw * 1e6;
    b.firstSampleHardwareIndex = 0;
    b.ldpcDecodingMethod = method;
    if (s.fastDetector) b.useStandardPacketDetector = 0;
    RxDecodingParameters options;
    buildRxDecodingParameters(b, options);
    options.trackingConfig.KnownNoiseVariance = noiseVariance;
    ZuvevuriruZedudored engine;
    RxDecodingResults results;
    ZD::coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(const_cast<cf*>(x.data())), static_cast<int>(x.size()), 1);
    engine.PPDUSignal2Frame(block, &options, &results);
    Outcome best = outcomeOf(results, mpdu);
    options.resetDecoderState = 0;
    creal32_T none{};
    block.set(&none, 0, 1);
    while (best != Outcome::Delivered && results.hasSignalsRemain != 0) {
        engine.PPDUSignal2Frame(block, &options, &results);
        best = std::min(best, outcomeOf(results, mpdu));
    }
    return best;
}

// The first and one-past-last sample (from the PPDU's first) of the
// data-field training symbols, as the receiver reports them for the PPDU
// decoded without noise and channel.
std::pair<std::size_t, std::size_t> trainingSpan(const Case& c, const Packet& p)
{
    const std::size_t lead = 400;
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0F, 2.0F);
    std::vector<cf> x;
    for (std::size_t k = 0; k < lead; ++k) x.push_back(drawn::complexOf<float>(g, rng));
    for (const cf& v : p.wave) x.push_back(v * 8000.0F + drawn::complexOf<float>(g, rng));
    for (std::size_t k = 0; k < 400u * c.cbw / 20; ++k) x.push_back(drawn::complexOf<float>(g, rng));
    BasebandWrapper rx;
    BasebandRxDecodingParameters q;
    q.cbw = c.cbw;
    q.samplingRate = c.cbw * 1e6;
    q.firstSampleHardwareIndex = 0;
    for (const auto& r : rx.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, q)) {
        if (!r->decodingFinished || r->fieldIndices.empty()) continue;
        const auto start = static_cast<std::size_t>(r->packetStartHardwareIndex);
        const std::size_t first = static_cast<std::size_t>(r->fieldIndices[0]) - (start - lead);
        if (c.format == 5) {
            // EHT SU reports the first sample of each EHT-LTF symbol; the
            // transmitter's default is the 4x EHT-LTF, 12.8 us + 0.8 us GI.
            const std::size_t symbol = 272u * c.cbw / 20;
            return {first, static_cast<std::size_t>(r->fieldIndices.back()) + symbol - (start - lead)};
        }
        if (r->fieldIndices.size() < 2) continue;
        const std::size_t rows = r->fieldIndices.size() / 2;
        return {first, static_cast<std::size_t>(r->fieldIndices[2 * rows - 1]) + 1 - (start - lead)};
    }
    std::fprintf(stderr, "%s: the noiseless PPDU is not decoded\n", c.name);
    std::exit(2);
}

void run(const Case& c, const Settings& s)
{
    std::atomic<int> next{0};
    std::array<std::atomic<int>, kReceiverCount> failures{}, noData{};
    std::mutex lostMutex;
    std::vector<std::uint32_t> lost;
    const std::uint32_t base = static_cast<std::uint32_t>(1000003u * (&c - kCases));
    const auto [quietFirst, quietEnd] = trainingSpan(c, transmit(c, s, base));
    std::printf("%-8s data-field training at samples %zu .. %zu of the PPDU\n", c.name, quietFirst, quietEnd);
    auto worker = [&] {
        for (int k = next++; k < s.packets; k = next++) {
            const std::uint32_t seed = base + static_cast<std::uint32_t>(k);
            const Packet p = transmit(c, s, seed);
            const std::size_t lead = 400 * c.cbw / 20 + static_cast<std::size_t>(k % 40);
            const std::vector<cd> y = multipath::throughTaps(p.wave, lead, 400 * c.cbw / 20, 8000.0);
            for (int r = 0; r < kReceiverCount; ++r) {
                const Receiver& q = kReceivers[r];
                const double sigma = multipath::noiseSigma(y, lead, p.wave.size(), s.snrDb - q.snrBelow);
                const std::vector<cf> x = q.trueChannelAndNoise
                                              ? multipath::withNoise(y, sigma, seed, lead + quietFirst, lead + quietEnd)
                                              : multipath::withNoise(y, sigma, seed);
                const Outcome o = decode(x, c, s, q.method, q.trueChannelAndNoise ? 2 * sigma * sigma : 0.0, p.mpdu);
                if (o != Outcome::Delivered) {
                    ++failures[static_cast<std::size_t>(r)];
                    if (o == Outcome::NoData) ++noData[static_cast<std::size_t>(r)];
                    if (r == 1) {
                        const std::lock_guard<std::mutex> lock(lostMutex);
                        lost.push_back(seed);
                    }
                }
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < s.threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    std::printf("%-8s MCS %d, %d octets, %.1f dB, %d PPDUs, %s detector: failures", c.name, s.mcs, s.octets, s.snrDb,
                s.packets, s.fastDetector ? "fast" : "standard");
    for (int r = 0; r < kReceiverCount; ++r) {
        std::printf(" | %s %d (%d no data)", kReceivers[r].name, failures[r].load(), noData[r].load());
    }
    std::sort(lost.begin(), lost.end());
    std::printf("\n         layered BP lost seeds:");
    for (std::uint32_t v : lost) std::printf(" %u", v);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    Settings s;
    if (argc > 1) s.packets = std::atoi(argv[1]);
    if (argc > 2) s.snrDb = std::atof(argv[2]);
    if (argc > 3) s.mcs = std::atoi(argv[3]);
    if (argc > 4) s.octets = std::atoi(argv[4]);
    if (argc > 5) s.threads = std::max(1, std::atoi(argv[5]));
    if (argc > 6) s.only = argv[6] == std::string("all") ? "" : argv[6];
    if (argc > 7) s.fastDetector = argv[7] == std::string("fast");
    for (const Case& c : kCases) {
        if (s.only.empty() || s.only == c.name) run(c, s);
    }
    return 0;
}
