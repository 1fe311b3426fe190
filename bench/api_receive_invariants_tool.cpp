// The long form of the receive invariant test: every cell of its table (or
// those whose name holds filter=TEXT) with a PPDU at every sample offset of
// the placement span (or every stride=N-th), at snrs=N SNRs spread evenly
// from 10 dB above the sensitivity level to 70 dB (default 3), each with no
// DC offset and with one 20 dB down, CFO seeded within +-50 kHz. Runs the
// cells on threads=N threads (default 4) and prints, per cell, the PPDUs
// lost of those sent at each SNR and DC setting, then the first loss of each
// cell with its trial and the reason, and the totals (each cell's count goes
// to the standard error as it finishes).
// Arguments: key=value in any order, e.g.
//   api_receive_invariants_tool filter=MCS11 snrs=4 stride=2 threads=6
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "tests/baseband/api/receive_invariant_trials.h"

namespace {

struct Options {
    std::string filter;
    int snrs = 3;
    int stride = 1;
    int threads = 4;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::size_t eq = a.find('=');
        const std::string key = a.substr(0, eq), value = eq == std::string::npos ? "" : a.substr(eq + 1);
        if (key == "filter") {
            o.filter = value;
        } else if (key == "snrs" || key == "stride" || key == "threads") {
            const int n = std::atoi(value.c_str());
            if (n < 1) {
                std::fprintf(stderr, "%s must be a positive number, not '%s'\n", key.c_str(), value.c_str());
                std::exit(2);
            }
            (key == "snrs" ? o.snrs : key == "stride" ? o.stride : o.threads) = n;
        } else {
            std::fprintf(stderr, "unknown argument '%s' (filter=, snrs=, stride=, threads=)\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}

struct CellOutcome {
    std::vector<int> lost, sent;  // per SNR, then DC off / on
    std::vector<double> snrs;
    std::string firstLoss;
};

CellOutcome runCell(const rx_invariant::Cell& c, const Options& o)
{
    CellOutcome out;
    out.lost.assign(static_cast<std::size_t>(2 * o.snrs), 0);
    out.sent = out.lost;
    const rx_invariant::Sent sent = rx_invariant::transmit(c);
    if (!sent.refusal.empty()) {
        out.firstLoss = "transmit refused: " + sent.refusal;
        return out;
    }
    const double low = rx_invariant::lowestSNRDb(c);
    for (int s = 0; s < o.snrs; ++s) {
        out.snrs.push_back(o.snrs == 1 ? rx_invariant::kHighestSNRDb
                                       : low + (rx_invariant::kHighestSNRDb - low) * s / (o.snrs - 1));
    }
    const std::string name = rx_invariant::cellName(c);
    std::seed_seq seeds(name.begin(), name.end());
    std::mt19937 rng(seeds);
    BasebandWrapper wrapper;
    for (int offset = 0; offset < rx_invariant::placementSpan(c.cbw); offset += o.stride) {
        for (int s = 0; s < o.snrs; ++s) {
            for (int dc = 0; dc < 2; ++dc) {
                rx_invariant::Trial t =
                    rx_invariant::drawTrial(c, out.snrs[static_cast<std::size_t>(s)], dc != 0,
                                            static_cast<std::uint32_t>(rng()));
                t.offset = offset;
                const std::string why = rx_invariant::runTrial(wrapper, c, sent, t);
                const std::size_t k = static_cast<std::size_t>(2 * s + dc);
                ++out.sent[k];
                if (why.empty()) continue;
                ++out.lost[k];
                if (out.firstLoss.empty()) out.firstLoss = rx_invariant::describe(c, t) + ": " + why;
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    std::vector<rx_invariant::Cell> cells;
    for (const rx_invariant::Cell& c : rx_invariant::cells()) {
        if (rx_invariant::cellName(c).find(o.filter) != std::string::npos) cells.push_back(c);
    }
    std::vector<CellOutcome> outcomes(cells.size());
    std::atomic<std::size_t> next{0};
    std::mutex print;
    std::vector<std::thread> pool;
    for (int i = 0; i < o.threads; ++i) {
        pool.emplace_back([&] {
            for (std::size_t k = next++; k < cells.size(); k = next++) {
                outcomes[k] = runCell(cells[k], o);
                const CellOutcome& r = outcomes[k];
                const std::lock_guard<std::mutex> lock(print);
                std::fprintf(stderr, "done %s: %d of %d lost\n", rx_invariant::cellName(cells[k]).c_str(),
                             std::accumulate(r.lost.begin(), r.lost.end(), 0),
                             std::accumulate(r.sent.begin(), r.sent.end(), 0));
            }
        });
    }
    for (std::thread& t : pool) t.join();
    std::printf("PPDUs lost / sent per cell, at each SNR (dB) without and with a DC offset 20 dB down, every %d-th "
                "placement:\n",
                o.stride);
    int lostTotal = 0, sentTotal = 0, cellsLosing = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const CellOutcome& r = outcomes[k];
        std::printf("%-42s", rx_invariant::cellName(cells[k]).c_str());
        int lost = 0;
        for (std::size_t s = 0; s < r.snrs.size(); ++s) {
            std::printf("  %4.1f: %3d/%-3d %3d/%-3d", r.snrs[s], r.lost[2 * s], r.sent[2 * s], r.lost[2 * s + 1],
                        r.sent[2 * s + 1]);
            lost += r.lost[2 * s] + r.lost[2 * s + 1];
            sentTotal += r.sent[2 * s] + r.sent[2 * s + 1];
        }
        std::printf("%s\n", r.snrs.empty() ? "  not sent" : "");
        lostTotal += lost;
        cellsLosing += lost > 0 || r.snrs.empty() ? 1 : 0;
    }
    std::printf("\nFirst loss of each cell that lost PPDUs:\n");
    for (const CellOutcome& r : outcomes) {
        if (!r.firstLoss.empty()) std::printf("  %s\n", r.firstLoss.c_str());
    }
    std::printf("\n%d of %d PPDUs lost, in %d of %zu cells\n", lostTotal, sentTotal, cellsLosing, cells.size());
    return lostTotal == 0 && cellsLosing == 0 ? 0 : 1;
}
