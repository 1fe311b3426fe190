// HT-LTF and VHT-LTF channel estimates of the transmit road's training fields
// sent through a known diagonal or permutation channel: the estimate is that
// channel times each stream's cyclic-shift ramp exp(-j 2 pi k T_CS B), with the
// standard's shifts per stream (0, -400, -200, -600, -350, -650, -100, -750 ns).
#include "baseband/rx/equalise/ht_ltf_channel_estimate.h"
#include "baseband/rx/equalise/mimo_channel_estimate.h"
#include "baseband/rx/equalise/segment_parse_symbols.h"
#include "baseband/rx/equalise/vht_ltf_channel_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/tx/fields/ht_ltf.h"
#include "baseband/tx/fields/vht_ltf.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

// The two arrays' first n bytes are equal; empty arrays (whose data may be
// null) are equal.
bool sameBytes(const void* a, const void* b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

using cd = std::complex<double>;
constexpr double kShiftNs[8] = {0, -400, -200, -600, -350, -650, -100, -750};

// Receive antenna r gets gain[r] times transmit chain perm[r].
struct Channel {
    std::vector<int> perm;
    std::vector<cd> gain;
};

Channel makeChannel(int n, bool permuted)
{
    Channel c;
    for (int r = 0; r < n; ++r) {
        c.perm.push_back(permuted ? (r + 1) % n : r);
        c.gain.push_back(std::polar(0.5 + 0.25 * r, 0.7 * r - 1.0));
    }
    return c;
}

coder::array<creal32_T, 2> through(const coder::array<creal_T, 2>& y, const Channel& c)
{
    const int ns = y.size(0), n = static_cast<int>(c.perm.size());
    coder::array<creal32_T, 2> out;
    out.set_size(ns, n);
    for (int r = 0; r < n; ++r) {
        for (int i = 0; i < ns; ++i) {
            const creal_T v = y[i + ns * c.perm[static_cast<std::size_t>(r)]];
            const cd w = cd(v.re, v.im) * c.gain[static_cast<std::size_t>(r)];
            out[i + ns * r] = {static_cast<float>(w.real()), static_cast<float>(w.imag())};
        }
    }
    return out;
}

// Estimate of stream s at antenna r and subcarrier k.
cd expected(const Channel& c, int s, int r, double k, double fftLength, double bandwidthMHz)
{
    if (c.perm[static_cast<std::size_t>(r)] != s) return 0.0;
    const double shift = kShiftNs[s] * bandwidthMHz * 1e-3;
    return c.gain[static_cast<std::size_t>(r)] * std::polar(1.0, -2.0 * M_PI * k * shift / fftLength);
}

cd at(const coder::array<creal32_T, 3>& x, int i, int j, int k)
{
    const creal32_T v = x[i + x.size(0) * (j + x.size(1) * k)];
    return {v.re, v.im};
}

void activeTones(const char* cbw, coder::array<double, 1>& active, coder::array<double, 1>& pilots, double& n)
{
    coder::array<double, 1> bins, binsCopy, dataPos;
    double sampleRate, cp, subchannels, tones;
    n = ZD::wlan::internal::b_vhtOFDMInfo(zdtest::text(cbw), active, bins, binsCopy, dataPos, pilots, sampleRate, cp,
                                          subchannels, tones);
}

// The same values to the bit from arrays kept over estimates of other
// bandwidths and stream counts as from arrays of the call's own.
void expectSameValues(const coder::array<creal32_T, 3>& kept, const coder::array<creal32_T, 3>& fresh)
{
    ASSERT_EQ(kept.size(0), fresh.size(0));
    ASSERT_EQ(kept.size(1), fresh.size(1));
    ASSERT_EQ(kept.size(2), fresh.size(2));
    for (int i = 0; i < fresh.numel(); ++i) {
        ASSERT_EQ(std::memcmp(&kept[i], &fresh[i], sizeof(creal32_T)), 0) << "element " << i;
    }
}

TEST(LTFChannelEstimate, HTStreamsThroughKnownChannels)
{
    ZuvevuriruZedudored engine;
    ZD::wlan::internal::HtLtfEstimateWork work;  // kept over every case
    for (const char* cbw : {"CBW20", "CBW40"}) {
        const double mhz = cbw[3] == '2' ? 20.0 : 40.0;
        for (int n = 1; n <= 4; ++n) {
            for (bool permuted : {false, true}) {
                ZD::wlanHTConfig tx;
                tx.init();
                auto bw = zdtest::text(cbw);
                tx.set_ChannelBandwidth(bw);
                tx.set_NumTransmitAntennas(n);
                tx.set_NumSpaceTimeStreams(n);
                tx.set_MCS(8.0 * (n - 1));
                coder::array<creal_T, 2> y;
                ZD::wlanHTLTF(&engine, tx, y);
                const Channel ch = makeChannel(n, permuted);
                const auto rx2 = through(y, ch);
                coder::array<creal32_T, 3> samples;
                samples.set_size(rx2.size(0), n, 1);
                for (int i = 0; i < rx2.numel(); ++i) samples[i] = rx2[i];

                ZD::b_wlanHTConfig cfg;
                cfg.init();
                ZD::config::assign(cfg.ChannelBandwidth, cbw);
                cfg.set_NumSpaceTimeStreams(n);
                cfg.set_NumTransmitAntennas(n);
                coder::array<creal32_T, 3> demod, est;
                coder::array<ZD::SingleComplexCubeCell, 2> cells;
                ZD::wlanHTLTFDemodulate(&engine, samples, cfg, demod);
                wlanHTLTFChannelEstimate_mod(demod, cfg, est, cells);
                coder::array<creal32_T, 3> keptEst;
                coder::array<ZD::SingleComplexCubeCell, 2> keptCells;
                wlanHTLTFChannelEstimate_mod(work, demod, cfg, keptEst, keptCells);
                expectSameValues(keptEst, est);
                coder::array<double, 1> active, pilots;
                double fft = 0.0;
                activeTones(cbw, active, pilots, fft);
                ASSERT_EQ(est.size(0), active.size(0));
                ASSERT_EQ(est.size(1), n);
                ASSERT_EQ(cells.numel(), 1);
                for (int r = 0; r < n; ++r) {
                    for (int s = 0; s < n; ++s) {
                        for (int i = 0; i < est.size(0); ++i) {
                            const cd want = expected(ch, s, r, active[i], fft, mhz);
                            ASSERT_NEAR(std::abs(at(est, i, s, r) - want), 0.0, 1e-5)
                                << cbw << " n " << n << " s " << s << " r " << r << " k " << active[i];
                        }
                    }
                }
            }
        }
    }
}

TEST(LTFChannelEstimate, VHTStreamsThroughKnownChannels)
{
    ZuvevuriruZedudored engine;
    ZD::VhtLtfEstimateWork work;  // kept over every case
    for (const char* cbw : {"CBW20", "CBW80"}) {
        const double mhz = cbw[3] == '2' ? 20.0 : 80.0;
        for (int n = 1; n <= 8; ++n) {
            const Channel ch = makeChannel(n, n % 2 == 0);
            ZD::wlanVHTConfig tx;
            tx.init();
            tx.ChannelBandwidth = zdtest::text(cbw);
            tx.ChannelCoding = zdtest::texts({"BCC"});
            tx.NumSpaceTimeStreams = zdtest::row({static_cast<double>(n)});
            tx.NumTransmitAntennas = n;
            tx.MCS = zdtest::row({0.0});
            coder::array<creal_T, 2> y;
            ZD::wlanVHTLTF(&engine, tx, y);
            ZD::b_wlanVHTConfig cfg;
            cfg.d_init();
            cfg.ChannelBandwidth = zdtest::text(cbw);
            cfg.NumSpaceTimeStreams = zdtest::row({static_cast<double>(n)});
            coder::array<creal32_T, 3> demod, est, pilotEst;
            ZD::wlanVHTLTFDemodulate(&engine, through(y, ch), cfg, demod);
            ZD::wlanVHTLTFChannelEstimate(demod, cfg.ChannelBandwidth, cfg.NumSpaceTimeStreams, est, pilotEst);
            coder::array<creal32_T, 3> keptEst, keptPilotEst;
            ZD::wlanVHTLTFChannelEstimate(work, demod, cfg.ChannelBandwidth, cfg.NumSpaceTimeStreams, keptEst,
                                          keptPilotEst);
            expectSameValues(keptEst, est);
            expectSameValues(keptPilotEst, pilotEst);
            coder::array<double, 1> active, pilots;
            double fft = 0.0;
            activeTones(cbw, active, pilots, fft);
            ASSERT_EQ(est.size(1), n);
            std::vector<bool> isPilot(static_cast<std::size_t>(active.size(0)), false);
            for (int p = 0; p < pilots.size(0); ++p) isPilot[static_cast<std::size_t>(pilots[p]) - 1] = true;
            double worstData = 0.0, worstPilot = 0.0;
            for (int r = 0; r < n; ++r) {
                for (int s = 0; s < n; ++s) {
                    for (int i = 0; i < est.size(0); ++i) {
                        const double e = std::abs(at(est, i, s, r) - expected(ch, s, r, active[i], fft, mhz));
                        double& worst = isPilot[static_cast<std::size_t>(i)] ? worstPilot : worstData;
                        worst = std::max(worst, e);
                    }
                }
            }
            EXPECT_LT(worstData, 1e-5) << cbw << " " << n;
            EXPECT_LT(worstPilot, 1e-3) << cbw << " " << n;
            ASSERT_EQ(pilotEst.size(0), pilots.size(0));
        }
    }
}

TEST(LTFChannelEstimate, DemappingAndShiftHelpers)
{
    // Two LTF symbols: stream 1 = (y1 - y2) / (2 L), stream 2 = (y1 + y2) / (2 L).
    coder::array<creal32_T, 3> y;
    y.set_size(2, 2, 1);
    y[0] = {3.0f, 1.0f}, y[1] = {1.0f, 0.0f}, y[2] = {1.0f, 1.0f}, y[3] = {1.0f, 0.0f};
    coder::array<double, 1> ltf;
    ltf.set_size(2);
    ltf[0] = 1.0, ltf[1] = -1.0;
    coder::array<creal32_T, 3> h, back, there;
    ZD::wlan::internal::mimoChannelEstimate(y, ltf, 2.0, h);
    EXPECT_NEAR(at(h, 0, 0, 0).real(), 1.0, 1e-7);
    EXPECT_NEAR(at(h, 0, 1, 0).real(), 2.0, 1e-7);
    EXPECT_NEAR(at(h, 0, 1, 0).imag(), 1.0, 1e-7);
    EXPECT_NEAR(at(h, 1, 1, 0).real(), -1.0, 1e-7);
    EXPECT_EQ(at(h, 1, 0, 0), cd(0.0, 0.0));
    // A one-entry LTF vector divides every subcarrier by the same value.
    coder::array<double, 1> one;
    one.set_size(1);
    one[0] = -1.0;
    coder::array<creal32_T, 3> h1;
    ZD::wlan::internal::mimoChannelEstimate(y, one, 2.0, h1);
    EXPECT_NEAR(at(h1, 1, 1, 0).real(), -1.0, 1e-7);
    EXPECT_NEAR(at(h1, 0, 1, 0).real(), -2.0, 1e-7);
    // Removing a shift and putting it back restores the estimate.
    coder::array<double, 1> shift, negShift, k;
    shift.set_size(2), negShift.set_size(2), k.set_size(2);
    shift[0] = -0.0, shift[1] = -8.0, negShift[0] = 0.0, negShift[1] = 8.0, k[0] = -3.0, k[1] = 5.0;
    ZD::wlan::internal::cyclicShiftChannelEstimate(h, negShift, 64.0, k, there);
    ZD::wlan::internal::cyclicShiftChannelEstimate(there, shift, 64.0, k, back);
    for (int i = 0; i < h.numel(); ++i) {
        EXPECT_NEAR(back[i].re, h[i].re, 1e-6);
        EXPECT_NEAR(back[i].im, h[i].im, 1e-6);
    }
    EXPECT_EQ(there[0].re, h[0].re);  // a zero shift copies
    // Phase steps of exactly pi add no turn; larger steps unwrap.
    double phases[4] = {0.0, M_PI, 2.0 * M_PI + 0.5, NAN};
    ZD::wlan::internal::unwrapPhase(phases, 4);
    EXPECT_DOUBLE_EQ(phases[1], M_PI);
    EXPECT_NEAR(phases[2], 0.5, 1e-12);
}

TEST(SegmentParse, HalvesOfOneSixtyMegahertz)
{
    coder::array<creal32_T, 3> x;
    x.set_size(468, 3, 2);
    for (int i = 0; i < x.numel(); ++i) x[i] = {static_cast<float>(i), 0.0f};
    coder::array<char, 2> cbw = zdtest::text("cbw160");
    coder::array<creal32_T, 4> seg;
    ZD::wlanSegmentParseSymbols(x, cbw, seg);
    EXPECT_EQ(zdtest::str(cbw), "CBW160");
    ASSERT_EQ(seg.size(0), 234);
    ASSERT_EQ(seg.size(3), 2);
    // output(1, 3, 2, 2) = input(235, 3, 2), 1-based.
    EXPECT_EQ(seg[0 + 234 * (2 + 3 * (1 + 2 * 1))].re, x[234 + 468 * (2 + 3 * 1)].re);
    for (const char* word : {"CBW80", "CBW", "CBW320"}) {
        cbw = zdtest::text(word);
        ZD::wlanSegmentParseSymbols(x, cbw, seg);
        EXPECT_EQ(seg.size(0), 468) << word;
        EXPECT_EQ(seg.size(3), 1) << word;
    }
}

// The shift with kept factors is the shift without, bit for bit, over calls
// that keep or change the shifts, the FFT length, the subcarriers (a list per
// tone or one for all) and the tone, stream and antenna counts.
TEST(LTFChannelEstimate, KeptCyclicShiftFactorsGiveTheSameShift)
{
    struct Call {
        std::vector<double> shifts;
        double fft;
        int tones, antennas;
        bool perTone;
        double firstSubcarrier;
    };
    const Call calls[] = {
        {{0, -200, -400}, 1024, 980, 2, true, -500},  {{0, -200, -400}, 1024, 980, 2, true, -500},
        {{0, 200, 400}, 1024, 980, 2, true, -500},    {{0, 200, 400}, 2048, 980, 2, true, -500},
        {{0, 200, 400}, 2048, 980, 1, true, -499},    {{0, 200, 400}, 2048, 12, 3, false, 7},
        {{0, 200, 400}, 2048, 12, 3, false, 7},       {{0, 200}, 2048, 12, 3, false, -0.0},
        {{-0.0, 200}, 2048, 12, 3, false, 0.0},       {{0, 200}, 2048, 0, 1, true, 1},
    };
    ZD::wlan::internal::CyclicShiftFactors kept;
    for (const Call& c : calls) {
        const int streams = static_cast<int>(c.shifts.size());
        coder::array<creal32_T, 3> in;
        in.set_size(c.tones, streams, c.antennas);
        for (int i = 0; i < in.numel(); ++i) in[i] = {std::sin(0.7F * i) * 3.0F, std::cos(1.3F * i) - 0.25F};
        coder::array<double, 1> shifts, subcarriers;
        shifts.set_size(streams);
        for (int s = 0; s < streams; ++s) shifts[s] = c.shifts[static_cast<std::size_t>(s)];
        subcarriers.set_size(c.perTone ? c.tones : 1);
        for (int j = 0; j < subcarriers.numel(); ++j) subcarriers[j] = c.firstSubcarrier + 2 * j;
        coder::array<creal32_T, 3> expected, actual;
        ZD::wlan::internal::cyclicShiftChannelEstimate(in, shifts, c.fft, subcarriers, expected);
        ZD::wlan::internal::cyclicShiftChannelEstimate(in, shifts, c.fft, subcarriers, actual, kept);
        ASSERT_EQ(actual.numel(), expected.numel());
        EXPECT_TRUE(sameBytes(actual.data(), expected.data(), sizeof(creal32_T) * expected.numel()))
            << c.fft << " FFT, " << c.tones << " tones, " << streams << " streams, shift " << c.shifts[1];
    }
}

}  // namespace
