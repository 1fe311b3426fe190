// A PPDU cut short and followed at once by a whole copy of itself, cut at 39
// points (1/40 .. 39/40 of its length) for every format: Non-HT 54 Mbit/s,
// HT MCS 3, VHT 80 MHz MCS 4, HE SU MCS 5, EHT SU 160 MHz LDPC and EHT MU one
// 242-tone RU. The stream is idle noise (60 dB below the PPDU's peak), the cut
// PPDU, the copy and idle noise, received in one call. Prints per format the
// cut points whose copy was not decoded exactly once (with the sample the
// cut falls on, the good MPDUs and the PPDUs reported). A cut PPDU whose
// L-SIG is misread may claim a length past the end of the stream: while the
// receiver waits for the rest, the copy is found as a fresh preamble inside
// that span. A trailing idle shorter than the few symbols the data stages
// read past a PPDU's end loses the copy itself (8 us does, 20 us does not).
// Arguments: threads (default 3), format name (default all, "all" too),
// trailing idle in us (default 30).
#include <atomic>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

constexpr float kPeak = 8000.0F;
constexpr float kNoiseSigma = 8.0F;
constexpr int kCutPoints = 39;

struct Case : tx_test::SingleUserPPDU {
    const char* name;
};

const Case kCases[] = {
    {{0, 20, 7, 0, {}}, "NonHT54"},  {{1, 20, 3, 0, {}}, "HTMCS3"},    {{2, 80, 4, 0, {}}, "VHT80MCS4"},
    {{3, 20, 5, 0, {}}, "HESUMCS5"}, {{5, 160, 4, 1, {}}, "EHTSU160"}, {{6, 20, 3, 1, {64}}, "EHTMU242"},
};

std::vector<cf> wave(const Case& c, const std::vector<std::uint8_t>& mpdu)
{
    std::string refusal;
    std::vector<cf> x = tx_test::singleUserWave(c, mpdu, refusal);
    if (!refusal.empty()) std::fprintf(stderr, "%s: %s\n", c.name, refusal.c_str());
    for (cf& v : x) v *= kPeak;
    return x;
}

struct Outcome {
    int good = 0;   // MPDUs equal to the copy's
    int other = 0;  // good MPDUs of other content
    int ppdus = 0;
};

Outcome scan(const Case& c, const std::vector<cf>& x, const std::vector<std::uint8_t>& expected, std::size_t cut,
           std::size_t trailingIdle)
{
    std::mt19937 rng(7);
    std::normal_distribution<float> g(0.0F, kNoiseSigma);
    std::vector<cf> s;
    const auto idle = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) s.push_back(drawn::complexOf<float>(g, rng));
    };
    const auto add = [&](const cf* first, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) s.push_back(first[i] + drawn::complexOf<float>(g, rng));
    };
    idle(400U * c.cbw / 20);
    add(x.data(), cut);
    add(x.data(), x.size());
    idle(trailingIdle);
    BasebandRxDecodingParameters p;
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    BasebandWrapper rx;
    Outcome out;
    for (const auto& r : rx.basebandSignal2Frame(s.data(), static_cast<std::uint32_t>(s.size()), 1, p)) {
        if (!r || !(r->decodingFinished || r->longPacketSkipped)) continue;
        ++out.ppdus;
        for (std::size_t u = 0; u < r->mpdus.size(); ++u) {
            for (std::size_t j = 0; j < r->mpdus[u].size(); ++j) {
                if (r->mpduFailed[u][j]) continue;
                (r->mpdus[u][j] == expected ? out.good : out.other)++;
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const int threads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const char* only = argc > 2 && std::strcmp(argv[2], "all") != 0 ? argv[2] : nullptr;
    const double idleUs = argc > 3 ? std::atof(argv[3]) : 30.0;
    for (const Case& c : kCases) {
        if (only != nullptr && std::strcmp(only, c.name) != 0) continue;
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(300, c.format);
        const std::vector<cf> x = wave(c, mpdu);
        const std::vector<std::uint8_t> expected = rx_api_test::withFCS(mpdu);
        std::vector<Outcome> outcomes(kCutPoints);
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([&] {
                for (int k = next++; k < kCutPoints; k = next++) {
                    const std::size_t cut = x.size() * static_cast<std::size_t>(k + 1) / (kCutPoints + 1);
                    outcomes[static_cast<std::size_t>(k)] =
                        scan(c, x, expected, cut, static_cast<std::size_t>(idleUs * c.cbw));
                }
            });
        }
        for (std::thread& t : pool) t.join();
        int lost = 0;
        std::string list;
        for (int k = 0; k < kCutPoints; ++k) {
            const Outcome& o = outcomes[static_cast<std::size_t>(k)];
            if (o.good == 1 && o.other == 0) continue;
            ++lost;
            const std::size_t cut = x.size() * static_cast<std::size_t>(k + 1) / (kCutPoints + 1);
            char item[96];
            std::snprintf(item, sizeof item, " %d/40 (sample %zu: good %d, other %d, ppdus %d)", k + 1, cut, o.good,
                          o.other, o.ppdus);
            list += item;
        }
        std::printf("%-10s %zu samples, %d of %d cut points lost:%s\n", c.name, x.size(), lost, kCutPoints,
                    list.c_str());
        std::fflush(stdout);
    }
    return 0;
}
