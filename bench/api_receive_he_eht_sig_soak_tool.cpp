// Soak of the receive road with random HE and EHT signalling: HE SU,
// extended-range SU, HE MU, EHT SU and EHT MU packets of the transmit road at
// 20 MHz, in each trial one to five symbols replaced by noise from either the
// HE-SIG-A / U-SIG on (random SIG-A / U-SIG bits, of which one in 16 passes its
// 4-bit check and leads the road on with random signalling) or the symbol
// after it (random HE-SIG-B / EHT-SIG, training and data), at the signal's
// level. Every trial is
// decoded by a fresh engine; a throw, or an MPDU that fails its FCS reported
// as good, is a failure. Prints the counts per packet (trials, trials with
// noise from the HE-SIG-A / U-SIG on, PPDUs decoded, of them HE or EHT, HE or
// EHT PPDUs decoded from random HE-SIG-A / U-SIG bits, MPDUs, failures) and
// exits 1 on any failure. Arguments: trials (default 100000), threads (default 3).
#include <algorithm>
#include <array>
#include <atomic>
#include <complex>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cf = std::complex<float>;

struct Packet {
    const char* name;
    std::vector<cf> wave;
    std::size_t sigFirst;  // first sample of the HE-SIG-A or U-SIG
    std::size_t afterSig;  // first sample after it
    float level;           // RMS of one sample's real or imaginary part
};

// Samples at 20 MHz: L-STF, L-LTF, L-SIG and RL-SIG take 24 us; HE-SIG-A and
// U-SIG 8 us, the extended-range HE-SIG-A 16 us.
constexpr std::size_t kSigFirst = 480, kSigLength = 160, kSymbol = 80;

std::vector<cf> transmit(const BasebandWrapper& tx, BasebandTxModulationParameters p, int octets)
{
    p.cbw = 20;
    p.samplingRate = 20e6;
    std::vector<std::uint8_t> mpdu(static_cast<std::size_t>(octets));
    for (std::size_t i = 0; i < mpdu.size(); ++i) mpdu[i] = static_cast<std::uint8_t>(i * 13 + 5);
    const std::vector<std::vector<std::vector<std::uint8_t>>> users(p.mcs.size(), {mpdu});
    std::vector<cf> y;
    std::string why;
    tx.frame2BasebandSignal(users, p, &y, nullptr, &why);
    if (y.empty()) {
        std::fprintf(stderr, "transmit refused: %s\n", why.c_str());
        std::exit(2);
    }
    return y;
}

Packet packet(const char* name, std::vector<cf> wave, std::size_t sigSymbols)
{
    double power = 0;
    for (const cf& v : wave) power += std::norm(v);
    const auto level = static_cast<float>(std::sqrt(power / (2.0 * static_cast<double>(wave.size()))));
    return {name, std::move(wave), kSigFirst, kSigFirst + sigSymbols * kSigLength, level};
}

std::vector<Packet> packets()
{
    BasebandWrapper tx(0);
    auto user = [](std::uint8_t format, std::uint8_t mcs, std::uint8_t coding) {
        BasebandTxModulationParameters p;
        p.frameFormat = format;
        p.mcs = {mcs};
        p.numSTS = {1};
        p.coding = {coding};
        return p;
    };
    BasebandTxModulationParameters er = user(3, 1, 0);
    er.txHEExtendedRange = 1;
    BasebandTxModulationParameters mu = user(4, 3, 0);
    mu.allocationIndex = {112};
    mu.mcs = {0, 3, 5, 7};
    mu.numSTS = {1, 1, 1, 1};
    mu.coding = {0, 0, 1, 1};
    BasebandTxModulationParameters ehtMU = user(6, 4, 1);
    ehtMU.allocationIndex = {0};  // nine 26-tone RUs, one user each
    ehtMU.mcs = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    ehtMU.numSTS.assign(9, 1);
    ehtMU.coding.assign(9, 1);
    std::vector<Packet> list;
    list.push_back(packet("HE SU", transmit(tx, user(3, 3, 0), 300), 1));
    list.push_back(packet("HE extended-range SU", transmit(tx, er, 200), 2));
    list.push_back(packet("HE MU", transmit(tx, mu, 90), 1));
    list.push_back(packet("EHT SU", transmit(tx, user(5, 5, 1), 400), 1));
    list.push_back(packet("EHT MU", transmit(tx, ehtMU, 60), 1));
    return list;
}

// CRC-32 of the 802.11 FCS over the first n - 4 octets against the last four.
template <class Octets>
bool fcsMatches(const Octets& mpdu)
{
    const int n = mpdu.numel();
    if (n < 4) return false;
    std::uint32_t crc = 0xFFFFFFFFU;
    for (int i = 0; i + 4 < n; ++i) {
        crc ^= mpdu[i];
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    const std::uint32_t sent = mpdu[n - 4] | mpdu[n - 3] << 8 | mpdu[n - 2] << 16 |
                               static_cast<std::uint32_t>(mpdu[n - 1]) << 24;
    return ~crc == sent;
}

struct Counts {
    std::atomic<long long> trials{0}, sigRandom{0}, decoded{0}, heEHT{0}, heEHTWithSigRandom{0}, mpdus{0},
        failures{0};
};

// One trial: the packet with noise from `first` on, on a faint noise floor
// at an int16 scale, decoded to the end by a fresh engine.
void trial(const Packet& packet, std::size_t first, std::size_t count, std::mt19937& rng, Counts& c)
{
    std::normal_distribution<float> g(0.0F, packet.level);
    std::normal_distribution<float> floor(0.0F, 1.0F);
    const std::size_t lead = 500, n = lead + packet.wave.size() + 2000;
    std::vector<cf> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        cf v = drawn::complexOf<float>(floor, rng);
        if (i >= lead && i - lead < packet.wave.size()) {
            const std::size_t k = i - lead;
            v += 8000.0F * (k >= first && k < first + count ? drawn::complexOf<float>(g, rng) : packet.wave[k]);
        }
        x[i] = v;
    }
    BasebandRxDecodingParameters b;
    b.cbw = 20;
    b.samplingRate = 20e6;
    b.firstSampleHardwareIndex = 0;
    RxDecodingParameters p;
    buildRxDecodingParameters(b, p);
    ZuvevuriruZedudored engine;
    RxDecodingResults r;
    coder::array<creal32_T, 2> block, none;
    none.set_size(0, 1);
    block.set(reinterpret_cast<creal32_T*>(x.data()), static_cast<int>(n), 1);
    const bool sigRandom = first < packet.afterSig;
    c.trials.fetch_add(1);
    if (sigRandom) c.sigRandom.fetch_add(1);
    try {
        engine.PPDUSignal2Frame(block, &p, &r);
        for (;;) {
            if (r.decodingFinished != 0) {
                c.decoded.fetch_add(1);
                if (r.packetFormat >= 3) c.heEHT.fetch_add(1);
                if (r.packetFormat >= 3 && sigRandom) c.heEHTWithSigRandom.fetch_add(1);
                for (int u = 0; u < r.mpdus.numel(); ++u) {
                    const auto& list = r.mpdus[u].f1;
                    if (r.mpduFailed.numel() <= u || r.mpduFailed[u].f1.numel() != list.numel()) {
                        c.failures.fetch_add(1);
                        std::fprintf(stderr, "%s: MPDU flags do not match the MPDUs\n", packet.name);
                        continue;
                    }
                    for (int j = 0; j < list.numel(); ++j) {
                        c.mpdus.fetch_add(1);
                        if (r.mpduFailed[u].f1[j] == 0 && !fcsMatches(list[j].f1)) {
                            c.failures.fetch_add(1);
                            std::fprintf(stderr, "%s: an MPDU failing its FCS reported good\n", packet.name);
                        }
                    }
                }
            }
            if (r.hasSignalsRemain == 0) break;
            engine.PPDUSignal2Frame(none, &p, &r);
        }
    } catch (const std::exception& e) {
        c.failures.fetch_add(1);
        std::fprintf(stderr, "%s: noise at %zu for %zu samples: %s\n", packet.name, first, count, e.what());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const long long trials = argc > 1 ? std::atoll(argv[1]) : 100000;
    const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::vector<Packet> list = packets();
    std::vector<Counts> counts(list.size());
    std::atomic<long long> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            std::mt19937 rng(1000 + t);
            for (long long k = next.fetch_add(1); k < trials; k = next.fetch_add(1)) {
                const Packet& packet = list[static_cast<std::size_t>(k) % list.size()];
                const long long round = k / static_cast<long long>(list.size());
                const std::size_t first = round % 2 == 0 ? packet.sigFirst : packet.afterSig;
                const std::size_t count = kSymbol * static_cast<std::size_t>(1 + (round / 2) % 5);
                trial(packet, first, count, rng, counts[static_cast<std::size_t>(k) % list.size()]);
            }
        });
    }
    for (auto& t : pool) t.join();
    long long failures = 0, total = 0;
    std::printf("%-22s %8s %10s %8s %8s %14s %8s %8s\n", "packet", "trials", "SIG noise", "decoded", "HE/EHT",
                "HE/EHT (SIG)", "MPDUs", "failed");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Counts& c = counts[i];
        std::printf("%-22s %8lld %10lld %8lld %8lld %14lld %8lld %8lld\n", list[i].name, c.trials.load(),
                    c.sigRandom.load(), c.decoded.load(), c.heEHT.load(), c.heEHTWithSigRandom.load(),
                    c.mpdus.load(), c.failures.load());
        failures += c.failures.load();
        total += c.trials.load();
    }
    std::printf("%lld trials, %lld failures\n", total, failures);
    return failures == 0 ? 0 : 1;
}
