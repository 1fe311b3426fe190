// The DC tracking's placement sweep: every format at 20 MHz at its highest
// MCS and a wide bandwidth each for VHT, HE and EHT (the cases of
// tests/baseband/api/dc_placement_trial.h), the PPDU at every sample offset
// 0 .. 63 of a chunk after a reset, a carrier offset drawn within +-50 kHz,
// at SNRs of 30 to 70 dB (from 40 dB for 1024- and 4096-QAM), with no DC offset and with one 30, 25, 20, 15 and
// 10 dB below the PPDU. Prints per case, SNR and DC level the PPDUs lost of
// 64, and the total.
// Arguments: threads (default 3), "off" to bypass the DC tracking (for
// comparison), a case name (default every case). With DC_PLACEMENT_VERBOSE
// set, each lost trial is named on stderr.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "baseband/rx/frontend/dc_offset_tracker.h"
#include "tests/baseband/api/dc_placement_trial.h"

int main(int argc, char** argv)
{
    const int threads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const bool trackerOff = argc > 2 && std::strcmp(argv[2], "off") == 0;
    const char* only = argc > 3 ? argv[3] : nullptr;
    DcOffsetTracker::setTrackingForBenchmarks(!trackerOff);
    const double snrs[] = {30, 40, 50, 60, 70};
    const double dcs[] = {dc_placement::kNoDC, 30, 25, 20, 15, 10};
    long lostAll = 0, trialsAll = 0;
    for (const dc_placement::Case& c : dc_placement::cases()) {
        if (only != nullptr && std::strcmp(only, c.name) != 0) continue;
        const dc_placement::Wave w = dc_placement::wave(c);
        if (w.samples.empty()) {
            std::printf("%s: refused by the transmitter\n", c.name);
            continue;
        }
        for (const double snr : snrs) {
            if (snr < c.lowestSnrDb) continue;
            std::printf("%-14s %2.0f dB SNR, lost of 64 at DC none/30/25/20/15/10 dB below:", c.name, snr);
            for (const double dc : dcs) {
                std::atomic<int> next{0}, lost{0};
                std::vector<std::thread> pool;
                for (int t = 0; t < threads; ++t) {
                    pool.emplace_back([&] {
                        BasebandWrapper rx;
                        for (int k = next++; k < 64; k = next++) {
                            std::mt19937 rng(static_cast<std::uint32_t>(1000 * snr + 7 * k + (std::isinf(dc) ? 0 : dc)));
                            std::uniform_real_distribution<double> cfo(-50e3, 50e3);
                            const dc_placement::Trial trial{k, snr, dc, cfo(rng), static_cast<std::uint32_t>(rng())};
                            if (!dc_placement::decodes(rx, c, w, trial)) {
                                ++lost;
                                if (std::getenv("DC_PLACEMENT_VERBOSE")) std::fprintf(stderr, "lost k %d cfo %.0f\n", k, trial.cfoHz);
                            }
                        }
                    });
                }
                for (auto& t : pool) t.join();
                std::printf(" %2d", lost.load());
                lostAll += lost;
                trialsAll += 64;
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    std::printf("lost %ld of %ld\n", lostAll, trialsAll);
    return 0;
}
