// Long clean PPDUs of every format received as a stream handed over in
// blocks, so that each PPDU waits for the rest of its span over many calls:
// while it waits, the receiver looks inside that span for a fresh preamble
// and gives the waiting PPDU up for one. A false find inside a genuine
// PPDU's data loses that PPDU, so every PPDU here must be decoded. Per
// format and SNR (of the PPDU's mean power), a recording of PPDUs with their
// own payloads, scrambler seeds and carrier offsets up to +-40 kHz, 200 us of
// noise apart, in blocks of 4096 samples; prints the PPDUs decoded of those
// sent and the PPDUs reported. Arguments: threads (default 2), PPDUs per
// format and SNR (default 50).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "tests/baseband/api/fcs_reference.h"
#include "tests/baseband/api/transmit_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cf = std::complex<float>;

constexpr float kPeak = 6000.0F;
constexpr std::size_t kBlock = 4096;
const double kSNRs[] = {10, 20, 30, 40};

struct Case : tx_test::SingleUserPPDU {
    const char* name;
    int octets;
};

const Case kCases[] = {
    {{0, 20, 0, 0, {}}, "NonHT6", 2000},     {{1, 20, 0, 0, {}}, "HTMCS0", 2000},
    {{2, 80, 0, 0, {}}, "VHT80MCS0", 4000},  {{3, 20, 0, 0, {}}, "HESUMCS0", 2000},
    {{4, 20, 0, 0, {192}}, "HEMU242", 2000}, {{5, 80, 0, 1, {}}, "EHTSU80", 4000},
    {{6, 20, 0, 1, {64}}, "EHTMU242", 2000},
};

std::vector<cf> wave(const Case& c, const std::vector<std::uint8_t>& mpdu, std::uint8_t seed)
{
    std::string refusal;
    std::vector<cf> x =
        tx_test::singleUserWave(c, mpdu, refusal, seed);
    if (!refusal.empty()) std::fprintf(stderr, "%s: %s\n", c.name, refusal.c_str());
    return x;
}

struct Outcome {
    int decoded = 0;
    int reported = 0;
};

Outcome run(const Case& c, double snrDb, int count)
{
    std::mt19937 rng(static_cast<unsigned>(1000 * c.format + snrDb));
    std::uniform_real_distribution<double> cfo(-40e3, 40e3);
    const double fs = c.cbw * 1e6;
    const std::size_t gap = static_cast<std::size_t>(200 * c.cbw);
    std::vector<cf> s;
    std::vector<std::vector<std::uint8_t>> expected;
    double sigma = 0;
    for (int k = 0; k < count; ++k) {
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(c.octets, static_cast<std::uint8_t>(k));
        const std::vector<cf> x = wave(c, mpdu, static_cast<std::uint8_t>(1 + k % 127));
        expected.push_back(rx_api_test::withFCS(mpdu));
        if (k == 0) {
            double power = 0;
            for (const cf& v : x) power += std::norm(v);
            power = power / static_cast<double>(x.size()) * kPeak * kPeak;
            sigma = std::sqrt(power / std::pow(10.0, snrDb / 10) / 2);
        }
        std::normal_distribution<double> g(0.0, sigma);
        for (std::size_t i = 0; i < gap; ++i) s.push_back(drawn::complexOf<float>(g, rng));
        const double f = cfo(rng);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const std::complex<double> v = std::complex<double>(x[i]) * double(kPeak) *
                                           std::polar(1.0, 2 * M_PI * f * double(i) / fs);
            s.push_back(cf(v + drawn::complexOf<double>(g, rng)));
        }
    }
    std::normal_distribution<double> g(0.0, sigma);
    for (std::size_t i = 0; i < gap; ++i) s.push_back(drawn::complexOf<float>(g, rng));
    BasebandWrapper rx;
    Outcome out;
    std::size_t next = 0;
    for (std::size_t at = 0; at < s.size(); at += kBlock) {
        BasebandRxDecodingParameters p;
        p.cbw = c.cbw;
        p.samplingRate = fs;
        p.firstSampleHardwareIndex = static_cast<std::int64_t>(at);
        const auto n = static_cast<std::uint32_t>(std::min(kBlock, s.size() - at));
        for (const auto& r : rx.basebandSignal2Frame(s.data() + at, n, 1, p)) {
            if (!r || !(r->decodingFinished || r->longPacketSkipped)) continue;
            ++out.reported;
            for (std::size_t u = 0; u < r->mpdus.size(); ++u) {
                for (std::size_t j = 0; j < r->mpdus[u].size(); ++j) {
                    if (r->mpduFailed[u][j]) continue;
                    // PPDUs arrive in order: a good MPDU is the next expected one or a later one.
                    const auto found = std::find(expected.begin() + static_cast<std::ptrdiff_t>(next), expected.end(),
                                                 r->mpdus[u][j]);
                    if (found == expected.end()) continue;
                    next = static_cast<std::size_t>(found - expected.begin()) + 1;
                    ++out.decoded;
                }
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const int threads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    struct Job {
        const Case* c;
        double snr;
        Outcome out;
    };
    std::vector<Job> jobs;
    for (const Case& c : kCases) {
        for (const double snr : kSNRs) jobs.push_back({&c, snr, {}});
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::size_t k = next++; k < jobs.size(); k = next++) jobs[k].out = run(*jobs[k].c, jobs[k].snr, count);
        });
    }
    for (std::thread& t : pool) t.join();
    int sent = 0, decoded = 0;
    for (const Job& j : jobs) {
        std::printf("%-10s %4.0f dB  decoded %d of %d, reported %d\n", j.c->name, j.snr, j.out.decoded, count,
                    j.out.reported);
        sent += count;
        decoded += j.out.decoded;
    }
    std::printf("all        decoded %d of %d\n", decoded, sent);
    return 0;
}
