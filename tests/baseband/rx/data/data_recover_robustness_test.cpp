// Signalling values from the air that do not fit what was received: random
// configurations (rates, streams, codings, lengths, bandwidths) over random
// samples and channel estimates of random or fitting shapes. Every call either
// refuses with std::invalid_argument or returns outputs of the sizes its
// configuration gives; nothing is read outside the arrays (the sanitizer run
// checks that).
#include "baseband/rx/data/ht_data_recover.h"
#include "baseband/rx/data/nonht_data_recover.h"
#include "baseband/rx/data/vht_data_recover.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

using ZD::coder::array;

// Each test builds its own Random from the fixed generator seed, so its trials repeat from run to
// run and do not depend on which tests ran before.
struct Random {
    std::mt19937 rng{2024};
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool coin() { return between(0, 1) == 1; }
    // Both parts are standard normal, so the mean sample power is 2. The braces fix the evaluation
    // order, real part first, which keeps the generator sequence well defined.
    template <int N>
    void fill(array<creal32_T, N>& a)
    {
        std::normal_distribution<float> g(0.0f, 1.0f);
        for (int i = 0; i < a.numel(); ++i) a[i] = {g(rng), g(rng)};
    }
};

// Draws one of 2 * 4 * 2 * 2 = 32 option sets. The numeric options stay fixed and are set
// whichever LDPC method was drawn.
trackingRecoveryConfig options(Random& r)
{
    trackingRecoveryConfig o{};
    o.CPSamplingOffset = 0.5;
    o.EqualizerMethod = zdtest::text(r.coin() ? "MMSE" : "ZF");
    const char* methods[] = {"bp", "layered-bp", "norm-min-sum", "offset-min-sum"};
    o.LDPCDecodingMethod = zdtest::text(methods[r.between(0, 3)]);
    o.LDPCScalingFactor = 0.75;
    o.LDPCOffset = 0.5;
    // Two iterations bound the decoding work. Convergence does not matter, since the tests here
    // check output sizes and not decoded bits.
    o.LDPCMaxIterations = 2;
    // LDPCTermination is filled by copying exactly five characters, so "max" carries two spaces.
    // Without them the loop would read past the end of the literal.
    const char* termination = r.coin() ? "early" : "max  ";
    for (int i = 0; i < 5; ++i) o.LDPCTermination[static_cast<std::size_t>(i)] = termination[i];
    const char* decision = r.coin() ? "soft" : "hard";
    for (int i = 0; i < 4; ++i) o.DemapperDecision[static_cast<std::size_t>(i)] = decision[i];
    return o;
}

// Number of entries in the first list vhtOFDMInfo returns, used as the row count of a fitting
// channel estimate. The HT test uses it as well as the VHT test.
int occupiedOf(const char* cbw, const char* gi)
{
    array<double, 1> active, bins, binsCopy, data, pilots;
    double rate, cp, subchannels, tones;
    ZD::wlan::internal::vhtOFDMInfo(zdtest::text(cbw), zdtest::text(gi), active, bins, binsCopy, data, pilots, rate, cp,
                                    subchannels, tones);
    return active.size(0);
}

TEST(DataRecoverRobustness, RandomHTConfigurations)
{
    ZuvevuriruZedudored engine;
    Random r;
    for (int trial = 0; trial < 150; ++trial) {
        ZD::b_wlanHTConfig cfg;
        cfg.init();
        const char* cbw = r.coin() ? "CBW20" : "CBW40";
        ZD::config::assign(cfg.ChannelBandwidth, cbw);
        const int nsts = r.between(1, 4);
        cfg.set_NumSpaceTimeStreams(nsts);
        // Drawn without regard to the stream count, so MCS 24 to 31 (four spatial streams) can
        // meet one space-time stream. Values from 33 on have unequal modulation, the kind the
        // receiver refuses.
        cfg.set_MCS(r.between(0, 40));
        cfg.ChannelCoding = zdtest::text(r.coin() ? "BCC" : "LDPC");
        const char* gi = r.coin() ? "Long" : "Short";
        cfg.GuardInterval = zdtest::text(gi);
        cfg.set_PSDULength(r.between(0, 120));
        const int nr = r.between(1, 3);
        array<creal32_T, 2> samples;
        samples.set_size(r.between(0, 3000), nr);
        r.fill(samples);
        array<creal32_T, 3> estimate;
        // Nine times in ten the row count fits, and independently nine times in ten the stream
        // count does, so at least about 81 percent of the estimates have the right shape and get
        // past a shape check. The antenna count always matches the samples.
        estimate.set_size(r.between(0, 9) == 0 ? r.between(1, 120) : occupiedOf(cbw, gi),
                          r.between(0, 9) == 0 ? r.between(1, 4) : nsts, nr);
        r.fill(estimate);
        array<signed char, 1> psdu, seed;
        array<creal32_T, 3> symbols;
        array<float, 1> phase, slope;
        try {
            trackingHTDataRecover(&engine, samples, estimate, cfg, options(r), psdu, symbols, seed, phase, slope);
            // Reached only when the call did not refuse. A short or even empty sample block must
            // still give the full configured length.
            EXPECT_EQ(psdu.numel(), 8 * static_cast<int>(cfg.PSDULength)) << trial;
        } catch (const std::invalid_argument&) {
        }
    }
}

TEST(DataRecoverRobustness, RandomVHTConfigurations)
{
    ZuvevuriruZedudored engine;
    Random r;
    const char* widths[] = {"CBW20", "CBW40", "CBW80", "CBW160"};
    for (int trial = 0; trial < 120; ++trial) {
        const char* cbw = widths[r.between(0, 3)];
        const char* gi = r.coin() ? "Long" : "Short";
        const int users = r.between(1, 3);
        array<double, 2> nsts, mcs, positions;
        nsts.set_size(1, users);
        mcs.set_size(1, users);
        positions.set_size(1, users);
        array<ZD::TextCell, 2> codings;
        codings.set_size(1, users);
        int total = 0;
        for (int u = 0; u < users; ++u) {
            // Three users of up to four streams can total 12, above the eight that VHT allows, so
            // the configuration itself can be impossible.
            nsts[u] = r.between(1, users == 1 ? 8 : 4);
            total += static_cast<int>(nsts[u]);
            // VHT defines MCS 0 to 9; draws from 10 to 15 are outside that range.
            mcs[u] = r.between(0, 15);
            positions[u] = u;
            codings[u].f1 = zdtest::text(r.coin() ? "BCC" : "LDPC");
        }
        ZD::b_wlanVHTConfig cfg;
        // STBC is drawn for a single user only, and may then meet an odd stream count, which
        // cannot be split into pairs.
        const bool stbc = users == 1 && r.coin();
        if (users == 1) {
            cfg.c_init(zdtest::text(cbw), nsts[0], 0, stbc, mcs[0], codings[0].f1, zdtest::text(gi), r.between(0, 200));
        } else {
            cfg.b_init(zdtest::text(cbw), users, mcs, positions, nsts, 5, false, codings, zdtest::text(gi));
            cfg.set_APEPLength(r.between(1, 200));
        }
        const int nr = r.between(1, 3);
        array<creal32_T, 2> samples;
        samples.set_size(r.between(0, 4000), nr);
        r.fill(samples);
        array<creal32_T, 3> estimate, pilotEstimate;
        // The fitting width is the sum over all users, because one estimate serves every user's
        // streams.
        estimate.set_size(r.between(0, 9) == 0 ? r.between(1, 300) : occupiedOf(cbw, gi),
                          r.between(0, 9) == 0 ? r.between(1, 8) : total, nr);
        r.fill(estimate);
        const int pilots = std::string(cbw) == "CBW20" ? 4 : std::string(cbw) == "CBW40" ? 6 : std::string(cbw) == "CBW80" ? 8 : 16;
        // The row count fits the bandwidth, but the stream count is drawn apart from the
        // configured total and often disagrees with it.
        pilotEstimate.set_size(pilots, r.between(1, 8), nr);
        r.fill(pilotEstimate);
        array<signed char, 1> psdu, service, seed;
        array<creal32_T, 3> symbols;
        array<float, 1> phase, slope;
        try {
            // User numbers count from 1, so 0 and users + 1 fall just outside the range at either
            // end.
            trackingVHTDataRecover(&engine, samples, estimate, pilotEstimate, cfg, r.between(0, users + 1), options(r),
                                   psdu, service, seed, symbols, phase, slope);
            // The length depends on the user drawn and on how its APEP length is padded, so only
            // whole octets are checked.
            EXPECT_EQ(psdu.numel() % 8, 0) << trial;
        } catch (const std::invalid_argument&) {
        }
    }
}

TEST(DataRecoverRobustness, RandomNonHTConfigurations)
{
    ZuvevuriruZedudored engine;
    Random r;
    const char* widths[] = {"CBW20", "CBW40", "CBW80"};
    for (int trial = 0; trial < 100; ++trial) {
        const int w = r.between(0, 2);
        ZD::wlanNonHTConfig cfg;
        cfg.init();
        auto cbw = zdtest::text(widths[w]);
        cfg.set_ChannelBandwidth(cbw);
        // Non-HT has rate indices 0 to 7; 8 and 9 are outside the range.
        cfg.set_MCS(zdtest::row({static_cast<double>(r.between(0, 9))}));
        cfg.set_PSDULength(r.between(0, 200));
        const int nr = r.between(1, 2);
        array<creal32_T, 2> samples;
        samples.set_size(r.between(0, 3000), nr);
        r.fill(samples);
        array<creal32_T, 3> estimate;
        // 52 << w gives 52, 104 and 208 rows for 20, 40 and 80 MHz. The odd antenna count of 3
        // never matches, since nr is at most 2.
        estimate.set_size(r.between(0, 9) == 0 ? r.between(1, 200) : 52 << w, 1, r.between(0, 9) == 0 ? 3 : nr);
        r.fill(estimate);
        array<signed char, 1> psdu;
        array<creal32_T, 2> symbols;
        array<float, 1> phase, slope;
        float noiseVar = 0.0f;
        signed char seed = 0;
        try {
            trackingNonHTDataRecover(&engine, samples, estimate, cfg, options(r), psdu, symbols, phase, slope, noiseVar,
                                     seed);
            EXPECT_EQ(psdu.numel(), 8 * static_cast<int>(cfg.PSDULength)) << trial;
            // The symbols have 48 data tones at each width, also where the estimate has 104 or 208
            // rows.
            EXPECT_EQ(symbols.size(0), 48) << trial;
        } catch (const std::invalid_argument&) {
        }
    }
}

}  // namespace
