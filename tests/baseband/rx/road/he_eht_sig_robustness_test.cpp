// HE and EHT packets of the transmit road whose samples after the HE-SIG-A
// or U-SIG (the HE-SIG-B, EHT-SIG, training and data symbols; the second half
// of an extended-range HE-SIG-A) are replaced by random samples: whatever the
// SIG fields decode to (a random field passes a 4-bit check once in 16), the
// road decides every packet without failing, a packet it keeps has a length,
// and a packet it passes over leaves no signalling decoded.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/rx/road/he_eht_road_support.h"

namespace {

using namespace he_eht_packets;

TEST(HEEHTSIGRobustness, RandomSignallingNeverFails)
{
    ZuvevuriruZedudored tx;
    const struct {
        const char* name;
        int mhz;
        Samples wave;
    } packets[] = {{"HE SU", 20, heSU(tx, "CBW20", 3, false, "BCC", 300)},
                   {"HE extended-range SU", 20, heSU(tx, "CBW20", 1, true, "BCC", 200)},
                   {"HE MU", 20, heMU(tx, {112}, 90)},
                   {"EHT SU", 20, ehtSU(tx, 20, 5, 400)},
                   {"EHT MU", 20, ehtMU(tx, {0}, 60)}};
    std::mt19937 rng(99);
    std::normal_distribution<float> g(0.0f, 0.7f);
    for (const auto& p : packets) {
        int decided = 0;
        for (int trial = 0; trial < 200; ++trial) {
            Samples x = p.wave;
            // From the symbol after the HE-SIG-A or U-SIG, one to five symbols of noise.
            const std::size_t first = 640, count = 80u * (1 + trial % 5);
            for (std::size_t i = first; i < first + count && i < x.size(); ++i) x[i] = {g(rng), g(rng)};
            ZuvevuriruZedudored engine;
            RxDecodingResults results;
            const RxDecodingParameters o = he_eht_road::roadOptions(p.mhz);
            ASSERT_NO_THROW(engine.PPDUSignal2Frame(he_eht_road::quietAir(x, 500), &o, &results))
                << p.name << " trial " << trial;
            const RxStateHolder& h = rxStreamState(&engine).holder;
            if (h.packetFormat == 255) {
                EXPECT_FALSE(h.isHESIGADecoded || h.isHESIGBDecoded || h.isEHTSIGDecoded) << p.name;
            } else {
                ++decided;
                EXPECT_GT(h.packetLength, 0) << p.name << " trial " << trial;
            }
        }
        std::cout << p.name << ": " << decided << " of 200 with random signalling decided\n";
    }
}

}  // namespace
