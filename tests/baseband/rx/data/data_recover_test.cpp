// Data-field recovery of Non-HT, HT and VHT PPDUs. The standard's worked
// example (36 Mbit/s, 100 octets, scrambler state 1011101): the DATA field of
// the whole packet's table decodes to the octets of its first table with a
// passing FCS and seed 93, and to the plain bits of its tables of the first
// and last DATA bits. Then PPDUs of the transmit road's waveform generator,
// through a mixing channel and a little noise, come back bit-exact through the
// channel estimates of the receive road, as one table of cases.
#include "baseband/rx/data/ht_data_recover.h"
#include "baseband/rx/data/nonht_data_recover.h"
#include "baseband/rx/data/vht_data_recover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/equalise/ht_ltf_channel_estimate.h"
#include "baseband/rx/equalise/vht_ltf_channel_estimate.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/tx/waveform/waveform_generator.h"
#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/rx/data/recovery_test_options.h"
#include "tests/baseband/rx/signalling/signalling_test_support.h"
#include "tests/baseband/tx/data/annex_g_tables.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

using zdtest::recoveryOptions;

// The IEEE 802.11 CRC-32 of bits in transmission order (generator 04C11DB7,
// register reflected as EDB88320, initial and final inversion), as a number
// whose low octet is sent first.
std::uint32_t fcsOctets(const std::vector<signed char>& bits)
{
    // The low register bit is compared with each incoming bit, and the polynomial is applied after
    // the shift when they differ. For the single bit 1 they agree, so ffffffff becomes 7fffffff
    // and the result is 80000000. No bits at all give 0.
    std::uint32_t crc = 0xffffffffu;
    for (signed char b : bits) {
        const bool feedback = ((crc ^ static_cast<std::uint32_t>(b != 0)) & 1u) != 0;
        crc >>= 1;
        if (feedback) crc ^= 0xedb88320u;
    }
    return ~crc;
}

// Runs the printed packet through channel estimation and data recovery without the transmit code,
// so a mistake shared by transmitter and receiver cannot hide here as it could in the loop cases
// below.
TEST(DataRecover, WorkedExampleDecodesToItsTables)
{
    ZuvevuriruZedudored engine;
    sig_test::Samples packet;
    for (const auto& z : annex_g::readComplexTable("G24.txt")) {
        packet.push_back({static_cast<float>(z.real()), static_cast<float>(z.imag())});
    }
    // 320 preamble samples, 80 of SIGNAL and six DATA symbols of 80 make 880; the table has one
    // sample more.
    ASSERT_EQ(packet.size(), 881u);
    // The example's last four octets (da 57 99 ed) are the CRC-32 of its first
    // 96 octets taken most significant bit first; in the 802.11 bit order the
    // FCS would be 67 33 21 b6. The FCS check therefore rejects the example as
    // printed, while every one of its bits comes back.
    const std::vector<signed char> g1 = annex_g::psduBits();
    ASSERT_EQ(g1.size(), 800u);
    EXPECT_EQ(fcsOctets(std::vector<signed char>(g1.begin(), g1.end() - 32)), 0xb6213367u);
    const auto cbw = zdtest::text("CBW20");
    const sig_test::LegacyEstimate estimate = sig_test::estimateLLTF(engine, packet, 1, cbw);

    ZD::wlanNonHTConfig cfg;
    cfg.init();
    // Rate index 5 is 36 Mbit/s with 144 data bits per symbol. SERVICE, PSDU and tail take 16 +
    // 800 + 6 = 822 bits, hence six symbols.
    cfg.set_MCS(zdtest::row({5}));
    cfg.set_PSDULength(100);
    for (const char* decision : {"soft", "hard"}) {
        array<signed char, 1> psdu;
        array<creal32_T, 2> symbols;
        array<float, 1> phase, slope;
        // Starts at an impossible value, so the check for a non-negative result below also shows
        // that the call wrote it.
        float noiseVar = -1.0f;
        signed char seed = 0;
        // DATA starts at sample 400, after 160 samples each of short and long training and 80 of
        // SIGNAL, and runs for 6 * 80 = 480.
        const ZD::wlanMACDecodeStatus status =
            trackingNonHTDataRecover(&engine, sig_test::window(packet, 400, 480), estimate.channel, cfg,
                                     recoveryOptions(decision), psdu, symbols, phase, slope, noiseVar, seed);
        // -1 is the failed FCS explained above; a PSDU with a matching FCS gives 0, as runNonHT
        // expects. The bits are delivered in both cases.
        EXPECT_EQ(status, -1) << decision;
        EXPECT_EQ(seed, 93) << decision;
        EXPECT_EQ(std::vector<signed char>(psdu.begin(), psdu.end()), annex_g::psduBits()) << decision;
        const std::vector<signed char> first = annex_g::readBitTable("G13.txt");
        const std::vector<signed char> last = annex_g::readBitTable("G14.txt");
        // Table bits 0 to 15 are SERVICE, which is not part of the PSDU, so the 144 table bits
        // leave 128 to compare.
        EXPECT_EQ(std::vector<signed char>(psdu.begin(), psdu.begin() + 128),
                  std::vector<signed char>(first.begin() + 16, first.end()));
        // The last table starts at DATA bit 720 (PSDU bit 704); its first 96 bits end the PSDU.
        EXPECT_EQ(std::vector<signed char>(psdu.begin() + 704, psdu.end()),
                  std::vector<signed char>(last.begin(), last.begin() + 96));
        // One column per OFDM symbol, and likewise one phase and one slope value per symbol.
        EXPECT_EQ(symbols.size(0), 48);
        EXPECT_EQ(symbols.size(1), 6);
        EXPECT_EQ(phase.numel(), 6);
        EXPECT_EQ(slope.numel(), 6);
        EXPECT_GE(noiseVar, 0.0f);
        EXPECT_LT(noiseVar, 1e-3f);
    }

    // A damaged symbol of the example; every output is still filled.
    sig_test::Samples damaged = packet;
    // Samples 560 to 575 are the 16-sample cyclic prefix of the third DATA symbol, since 400 + 2 *
    // 80 = 560. Only the status and the output length are checked afterwards, not the bits.
    for (int i = 0; i < 16; ++i) damaged[static_cast<std::size_t>(560 + i)] = {0.0f, 0.0f};
    array<signed char, 1> psdu;
    array<creal32_T, 2> symbols;
    array<float, 1> phase, slope;
    float noiseVar = 0.0f;
    signed char seed = 0;
    EXPECT_EQ(trackingNonHTDataRecover(&engine, sig_test::window(damaged, 400, 480), estimate.channel, cfg,
                                       recoveryOptions("soft"), psdu, symbols, phase, slope, noiseVar, seed),
              -1);
    EXPECT_EQ(psdu.numel(), 800);
}

// Checks what callers may rely on when a PPDU carries no data, and which mismatches between
// configuration and channel estimate are refused. The configuration and estimate objects are
// changed step by step, so the order of the blocks matters.
TEST(DataRecover, FieldsWithoutDataGiveEmptyOutputs)
{
    ZuvevuriruZedudored engine;
    array<creal32_T, 2> samples;
    samples.set_size(160, 1);
    array<creal32_T, 3> estimate, pilotEstimate, symbols;
    estimate.set_size(56, 1, 1);
    pilotEstimate.set_size(4, 1, 1);
    array<signed char, 1> psdu, seed, service;
    array<float, 1> phase, slope;

    ZD::b_wlanHTConfig ht;
    ht.init();
    ZD::config::assign(ht.ChannelBandwidth, "CBW20");
    ht.set_NumSpaceTimeStreams(1);
    ht.set_MCS(3);
    ht.ChannelCoding = zdtest::text("BCC");
    ht.GuardInterval = zdtest::text("Long");
    ht.set_PSDULength(0);
    trackingHTDataRecover(&engine, samples, estimate, ht, recoveryOptions("soft"), psdu, symbols, seed, phase, slope);
    EXPECT_EQ(psdu.numel(), 0);
    EXPECT_EQ(seed.numel(), 0);
    // The symbol array is empty through its second dimension only; its rows still tell the tone
    // count. Here that is 56, the rows of the estimate, while the VHT call below gives the 52 data
    // tones.
    EXPECT_EQ(symbols.size(0), 56);
    EXPECT_EQ(symbols.size(1), 0);
    // Phase and slope are not empty like the other outputs: each holds a single 0, so a reader of
    // element 0 stays within the array.
    ASSERT_EQ(phase.numel(), 1);
    EXPECT_EQ(phase[0], 0.0f);
    ASSERT_EQ(slope.numel(), 1);
    EXPECT_EQ(slope[0], 0.0f);
    // An MCS without an equal-modulation rate and a channel estimate of other
    // streams than the configuration are refused.
    ht.set_PSDULength(100);
    ht.set_MCS(33);
    EXPECT_THROW(trackingHTDataRecover(&engine, samples, estimate, ht, recoveryOptions("soft"), psdu, symbols, seed,
                                       phase, slope),
                 std::invalid_argument);
    // Back to a valid MCS, so that the refusals that follow do not come from the rate.
    ht.set_MCS(3);
    ht.set_NumSpaceTimeStreams(3);  // one spatial stream cannot fill three
    EXPECT_THROW(trackingHTDataRecover(&engine, samples, estimate, ht, recoveryOptions("soft"), psdu, symbols, seed,
                                       phase, slope),
                 std::invalid_argument);
    ht.set_NumSpaceTimeStreams(1);
    // Configuration and MCS agree again at one stream; now only the estimate disagrees, with two.
    estimate.set_size(56, 2, 1);
    EXPECT_THROW(trackingHTDataRecover(&engine, samples, estimate, ht, recoveryOptions("soft"), psdu, symbols, seed,
                                       phase, slope),
                 std::invalid_argument);

    ZD::b_wlanVHTConfig vht;
    vht.c_init(zdtest::text("CBW20"), 1, 0, false, 4, zdtest::text("BCC"), zdtest::text("Long"), 0);
    // Undoes the two-stream estimate of the last refusal, so that the VHT call starts from
    // matching shapes.
    estimate.set_size(56, 1, 1);
    trackingVHTDataRecover(&engine, samples, estimate, pilotEstimate, vht, recoveryOptions("soft"), psdu, service,
                           seed, symbols, phase, slope);
    EXPECT_EQ(psdu.numel(), 0);
    EXPECT_EQ(service.numel(), 0);
    EXPECT_EQ(seed.numel(), 0);
    EXPECT_EQ(symbols.size(0), 52);
    EXPECT_EQ(symbols.size(1), 0);
    EXPECT_EQ(symbols.size(2), 1);
    ASSERT_EQ(phase.numel(), 1);
    EXPECT_EQ(phase[0], 0.0f);
    // The configuration has one user, so user 2 does not exist. The refusal comes although the
    // length is still 0, which means the user number is checked even when there is no data to
    // recover.
    EXPECT_THROW(trackingVHTDataRecover(&engine, samples, estimate, pilotEstimate, vht, 2.0, recoveryOptions("soft"),
                                        psdu, service, seed, symbols, phase, slope),
                 std::invalid_argument);
    // Users without their own stream entry.
    ZD::b_wlanVHTConfig mu;
    // Two users with two MCS values and two positions, but only one stream count and one coding.
    // Asking for user 2 would need a second entry in both lists.
    mu.b_init(zdtest::text("CBW20"), 2, zdtest::row({4, 4}), zdtest::row({0, 1}), zdtest::row({1}), 5, false,
              zdtest::texts({"BCC"}), zdtest::text("Long"));
    mu.set_APEPLength(100);
    EXPECT_THROW(trackingVHTDataRecover(&engine, samples, estimate, pilotEstimate, mu, 2.0, recoveryOptions("soft"),
                                        psdu, service, seed, symbols, phase, slope),
                 std::invalid_argument);

}

enum class Format { NonHT, HT, VHT };

// One row of the loop table. The rows are written as positional aggregates, so the member order is
// part of the table's meaning: a member inserted in the middle would shift the values of the
// longer rows. Members with defaults come last so that short rows can leave them out.
struct Case {
    std::string name;
    Format format;
    int mhz;
    int mcs;          // Non-HT rate index, HT MCS, VHT MCS
    int nss;          // spatial streams (per user for VHT MU)
    bool ldpc = false;
    bool stbc = false;
    bool shortGI = false;
    int octets = 200;  // PSDU (Non-HT, HT) or APEP (VHT) length
    // For HT and VHT, 0 gives one antenna per space-time stream over all users; for Non-HT it
    // gives a single antenna.
    int receivers = 0;  // 0: the space-time streams
    const char* decision = "soft";
    const char* ldpcMethod = "layered-bp";
    int users = 1;
};

// GoogleTest prints a failing parameter through this operator, giving the case name in place of a
// dump of the object's bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// Random bits as a column of 0.0 and 1.0. The standard fixes the output of mt19937, and the low
// bit is taken without a distribution, so a seed gives the same payload with every standard
// library.
array<double, 2> payload(int bits, int seed)
{
    std::mt19937 rng(static_cast<unsigned>(seed));
    array<double, 2> b;
    b.set_size(bits, 1);
    for (int i = 0; i < bits; ++i) b[i] = static_cast<double>(rng() & 1u);
    return b;
}

// Receive antenna r hears every transmit chain t with gain exp(j 2 pi r t / M)
// (M the larger count) times a per-antenna gain, plus complex noise 40 dB
// below the mean received power. With MU users, antenna r hears only the
// chains of the user it belongs to.
array<creal32_T, 2> throughChannel(const array<creal_T, 2>& w, int receivers, const std::vector<int>& userOfChain,
                                   const std::vector<int>& userOfAntenna)
{
    const int ns = w.size(0), ntx = w.size(1);
    // With as many antennas as chains the phases form a DFT matrix, whose columns are orthogonal,
    // so the streams can be separated without much noise gain. For two by two the rows are (1, 1)
    // and (1, -1) before the antenna gain.
    const int m = std::max(receivers, ntx);
    array<creal32_T, 2> out;
    out.set_size(ns, receivers);
    double power = 0.0;
    // One antenna after the other, the column-major order of the output array, which is why a
    // single linear index copies it at the end.
    std::vector<cd> y(static_cast<std::size_t>(ns) * receivers);
    for (int r = 0; r < receivers; ++r) {
        // Amplitude and phase differ per antenna: 1.0 at 0.3 rad for the first, 0.9 at 0.7 rad for
        // the second. The amplitude would reach 0 at r = 10, which bounds the antenna count this
        // model can serve.
        const cd gain = std::polar(1.0 - 0.1 * r, 0.4 * r + 0.3);
        for (int t = 0; t < ntx; ++t) {
            if (userOfChain[static_cast<std::size_t>(t)] != userOfAntenna[static_cast<std::size_t>(r)]) continue;
            const cd h = gain * std::polar(1.0, 2.0 * M_PI * r * t / m);
            for (int i = 0; i < ns; ++i) y[static_cast<std::size_t>(r) * ns + i] += h * cd(w.at(i, t).re, w.at(i, t).im);
        }
    }
    for (const cd& v : y) power += std::norm(v);
    // The mean runs over all antennas, so a weaker antenna gets the same noise power and a
    // somewhat lower signal-to-noise ratio.
    power /= static_cast<double>(y.size());
    std::mt19937 rng(11);
    // 1e-4 is the 40 dB, and the division by 2 shares the noise between real and imaginary part. A
    // mean power of 1 gives a deviation of about 0.0071 per part.
    std::normal_distribution<double> noise(0.0, std::sqrt(power * 1e-4 / 2.0));
    for (std::size_t i = 0; i < y.size(); ++i) {
        const cd v = y[i] + drawn::complexOf<double>(noise, rng);
        out[static_cast<int>(i)] = {static_cast<float>(v.real()), static_cast<float>(v.imag())};
    }
    return out;
}

// Copies count rows of every column, beginning at first, and fills with zeros where the input
// ends. From 1000 rows, first 960 and count 80 give 40 copied rows and 40 zero rows. first must
// not be negative.
array<creal32_T, 2> rows(const array<creal32_T, 2>& x, int first, int count)
{
    array<creal32_T, 2> out;
    out.set_size(count, x.size(1));
    for (int c = 0; c < x.size(1); ++c) {
        for (int i = 0; i < count; ++i) {
            out.at(i, c) = first + i < x.size(0) ? x.at(first + i, c) : creal32_T{0.0f, 0.0f};
        }
    }
    return out;
}

void expectBits(const array<signed char, 1>& got, const array<double, 2>& want, const Case& c)
{
    // The lengths must agree before the loop indexes both arrays. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(got.numel(), want.numel()) << c.name;
    int errors = 0;
    // Wrong bits are counted and reported once, so a failed decode gives one message with its
    // error count instead of thousands.
    for (int i = 0; i < got.numel(); ++i) errors += got[i] != static_cast<signed char>(want[i]);
    EXPECT_EQ(errors, 0) << c.name;
}

// Builds a PPDU, sends it through the channel, estimates from the L-LTF and recovers the data.
// Unlike the HT and VHT runs it also checks the MAC status, which is why the payload needs a valid
// FCS.
void runNonHT(ZuvevuriruZedudored& engine, const Case& c)
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    auto cbw = zdtest::text("CBW" + std::to_string(c.mhz));
    cfg.set_ChannelBandwidth(cbw);
    cfg.set_MCS(zdtest::row({static_cast<double>(c.mcs)}));
    cfg.set_PSDULength(c.octets);
    // The payload ends in its own FCS.
    array<double, 2> bits = payload(8 * c.octets, c.mcs + 100 * c.mhz);
    // The last 32 payload bits are kept out of the CRC because the FCS replaces them. The PSDU
    // must therefore have at least four octets.
    std::vector<signed char> body(static_cast<std::size_t>(8 * c.octets - 32));
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<signed char>(bits[static_cast<int>(i)]);
    const std::uint32_t fcs = fcsOctets(body);
    // Bit 0 of the number goes first, matching the reflected register in fcsOctets. Any other
    // order would make the status check at the end fail.
    for (int i = 0; i < 32; ++i) bits[8 * c.octets - 32 + i] = static_cast<double>((fcs >> i) & 1u);
    array<creal_T, 2> w;
    // 93 is the scrambler state the receiver must find again from SERVICE.
    ZD::wlanWaveformGenerator(&engine, bits, cfg, 0.0, 93, w);
    const int receivers = c.receivers > 0 ? c.receivers : 1;
    // All chains and antennas carry user 0, so every antenna hears every chain.
    const array<creal32_T, 2> rx = throughChannel(w, receivers, std::vector<int>(static_cast<std::size_t>(w.size(1)), 0),
                                                  std::vector<int>(static_cast<std::size_t>(receivers), 0));
    const int n20 = c.mhz / 20;
    array<creal32_T, 3> demod, estimate;
    array<creal32_T, 4> perSymbol;
    // The L-LTF follows 160 samples of short training per 20 MHz and is as long itself: samples
    // 160 to 319 at 20 MHz, 640 to 1279 at 80 MHz.
    ZD::wlanLLTFDemodulate(&engine, rows(rx, 160 * n20, 160 * n20), cbw, demod);
    wlanLLTFChannelEstimate_mod(demod, cbw, estimate, perSymbol);

    array<signed char, 1> psdu;
    array<creal32_T, 2> symbols;
    array<float, 1> phase, slope;
    float noiseVar = 0.0f;
    signed char seed = 0;
    // Skips both training fields and SIGNAL, 160 + 160 + 80 samples per 20 MHz.
    const int start = 400 * n20;
    const ZD::wlanMACDecodeStatus status =
        trackingNonHTDataRecover(&engine, rows(rx, start, rx.size(0) - start), estimate, cfg,
                                 recoveryOptions(c.decision), psdu, symbols, phase, slope, noiseVar, seed);
    EXPECT_EQ(seed, 93) << c.name;
    expectBits(psdu, bits, c);
    EXPECT_EQ(symbols.size(0), 48);
    EXPECT_EQ(status, 0) << c.name;
}

// The transmitter and receiver use different configuration types, so each parameter is set twice.
// A value changed on one side only makes the recovery run with wrong rates or lengths.
void runHT(ZuvevuriruZedudored& engine, const Case& c)
{
    // STBC sends each spatial stream over two space-time streams: HT40_MCS9_STBC_LDPC has two
    // spatial streams and so four chains.
    const int nsts = c.nss * (c.stbc ? 2 : 1);
    const auto cbw = zdtest::text("CBW" + std::to_string(c.mhz));
    ZD::wlanHTConfig tx;
    tx.init();
    tx.set_ChannelBandwidth(cbw);
    tx.set_NumSpaceTimeStreams(nsts);
    tx.set_NumTransmitAntennas(nsts);
    tx.set_MCS(c.mcs);
    tx.set_GuardInterval(zdtest::text(c.shortGI ? "Short" : "Long"));
    tx.set_ChannelCoding(zdtest::text(c.ldpc ? "LDPC" : "BCC"));
    tx.set_PSDULength(c.octets);
    const array<double, 2> bits = payload(8 * c.octets, c.mcs + 7 * nsts);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bits, tx, 0.0, 93, w);
    const int receivers = c.receivers > 0 ? c.receivers : nsts;
    const array<creal32_T, 2> rx = throughChannel(w, receivers, std::vector<int>(static_cast<std::size_t>(nsts), 0),
                                                  std::vector<int>(static_cast<std::size_t>(receivers), 0));

    ZD::b_wlanHTConfig cfg;
    cfg.init();
    ZD::config::assign(cfg.ChannelBandwidth, ("CBW" + std::to_string(c.mhz)).c_str());
    cfg.set_NumSpaceTimeStreams(nsts);
    cfg.set_NumTransmitAntennas(receivers);
    cfg.set_MCS(c.mcs);
    cfg.GuardInterval = zdtest::text(c.shortGI ? "Short" : "Long");
    cfg.ChannelCoding = zdtest::text(c.ldpc ? "LDPC" : "BCC");
    cfg.set_PSDULength(c.octets);
    const int n20 = c.mhz / 20;
    // The number of training symbols is not simply the stream count: three streams take four
    // symbols.
    const int ltfs = static_cast<int>(ZD::wlan::internal::numDataLTFSymbols(nsts));
    // Legacy preamble and SIGNAL take 400 samples, HT-SIG 160 and HT-STF 80, together 640 per 20
    // MHz.
    const int ltfStart = 640 * n20;
    const array<creal32_T, 2> ltf = rows(rx, ltfStart, 80 * n20 * ltfs);
    // The demodulator takes a three-dimensional array. With a last dimension of 1 the column-major
    // order is unchanged, so a linear copy keeps samples and antennas in place.
    array<creal32_T, 3> ltfSamples;
    ltfSamples.set_size(ltf.size(0), receivers, 1);
    for (int i = 0; i < ltf.numel(); ++i) ltfSamples[i] = ltf[i];
    array<creal32_T, 3> demod, estimate;
    array<ZD::SingleComplexCubeCell, 2> cells;
    ZD::wlanHTLTFDemodulate(&engine, ltfSamples, cfg, demod);
    wlanHTLTFChannelEstimate_mod(demod, cfg, estimate, cells);

    // Data follows the last HT-LTF directly. For two streams at 20 MHz it starts at 640 + 2 * 80 =
    // 800.
    const int start = ltfStart + 80 * n20 * ltfs;
    array<signed char, 1> psdu, seed;
    array<creal32_T, 3> symbols;
    array<float, 1> phase, slope;
    trackingHTDataRecover(&engine, rows(rx, start, rx.size(0) - start), estimate, cfg,
                          recoveryOptions(c.decision, c.ldpcMethod), psdu, symbols, seed, phase, slope);
    // The seed is an array that stays empty when there is no data, so its length is checked before
    // element 0 is read.
    ASSERT_EQ(seed.numel(), 1) << c.name;
    EXPECT_EQ(seed[0], 93) << c.name;
    expectBits(psdu, bits, c);
    // The third dimension counts spatial streams, not space-time streams: with STBC from one
    // stream it is 1 although two chains were sent.
    EXPECT_EQ(symbols.size(2), c.nss) << c.name;
}

// Sends one PPDU for all users and recovers each user in turn from the same samples and the same
// channel estimate. Transmit and receive configurations are built separately and meet in the PSDU
// length check inside the last loop.
void runVHT(ZuvevuriruZedudored& engine, const Case& c)
{
    const int nstsUser = c.nss * (c.stbc ? 2 : 1);
    const int nstsTotal = nstsUser * c.users;
    const auto cbw = zdtest::text("CBW" + std::to_string(c.mhz));
    const auto gi = zdtest::text(c.shortGI ? "Short" : "Long");
    array<ZD::TextCell, 2> codings;
    codings.set_size(1, c.users);
    array<double, 2> nsts, mcs, positions, apep;
    nsts.set_size(1, c.users);
    mcs.set_size(1, c.users);
    positions.set_size(1, c.users);
    apep.set_size(1, c.users);
    for (int u = 0; u < c.users; ++u) {
        codings[u].f1 = zdtest::text(c.ldpc ? "LDPC" : "BCC");
        nsts[u] = nstsUser;
        // In the two-user case the users get MCS 7 and 5, and below APEP lengths of 500 and 537,
        // so data recovered with the other user's settings would not match.
        mcs[u] = c.users > 1 ? c.mcs - 2 * u : c.mcs;  // MU users of different rates
        positions[u] = u;
        apep[u] = c.octets + 37 * u;
    }
    ZD::wlanVHTConfig tx;
    tx.init(cbw, gi, c.users, nstsTotal, nsts, mcs, c.users > 1 ? 5 : 0, codings, positions, zdtest::text("Direct"));
    tx.STBC = c.stbc;
    tx.set_APEPLength(apep);
    // The PSDU is the APEP length padded to fill the symbols, so the payload size must come from
    // the configuration and not from c.octets.
    array<double, 2> psduLengths;
    tx.get_PSDULength(psduLengths);
    array<ZD::cell_wrap_10, 1> bits;
    bits.set_size(c.users);
    for (int u = 0; u < c.users; ++u) {
        // The user index enters the seed, so the users carry different bits and a mix-up shows as
        // bit errors.
        const array<double, 2> b = payload(8 * static_cast<int>(psduLengths[u]), c.mcs + 13 * u + c.mhz);
        bits[u].f1.set_size(b.numel());
        for (int i = 0; i < b.numel(); ++i) bits[u].f1[i] = static_cast<signed char>(b[i]);
    }
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bits, tx, 0.0, 93, w);
    const int receivers = c.receivers > 0 ? c.receivers : nstsTotal;
    std::vector<int> userOfChain, userOfAntenna;
    // Chains and antennas are numbered user by user. With one stream each, chain 0 and antenna 0
    // belong to user 0, chain 1 and antenna 1 to user 1. The channel then keeps the users apart,
    // which precoding would do on a real link.
    for (int t = 0; t < nstsTotal; ++t) userOfChain.push_back(c.users > 1 ? t / nstsUser : 0);
    for (int r = 0; r < receivers; ++r) userOfAntenna.push_back(c.users > 1 ? r / nstsUser : 0);
    const array<creal32_T, 2> rx = throughChannel(w, receivers, userOfChain, userOfAntenna);

    ZD::b_wlanVHTConfig cfg;
    if (c.users == 1) {
        cfg.c_init(cbw, nstsUser, 0, c.stbc, c.mcs, zdtest::text(c.ldpc ? "LDPC" : "BCC"), gi, c.octets);
    } else {
        // This form takes no lengths, so they must be set before get_PSDULength is called further
        // down.
        cfg.b_init(cbw, c.users, mcs, positions, nsts, 5, false, codings, gi);
    }
    array<double, 2> rxLengths;
    const int n20 = c.mhz / 20;
    // Training covers the streams of all users together. Five streams, as in VHT160_MCS5x5_BCC,
    // take six symbols.
    const int ltfs = static_cast<int>(ZD::wlan::internal::numVHTLTFSymbols(nstsTotal));
    const int ltfStart = 640 * n20;
    array<creal32_T, 3> demod, estimate, pilotEstimate;
    ZD::wlanVHTLTFDemodulate(&engine, rows(rx, ltfStart, 80 * n20 * ltfs), cfg, demod);
    ZD::wlanVHTLTFChannelEstimate(demod, cfg.ChannelBandwidth, cfg.NumSpaceTimeStreams, estimate, pilotEstimate);
    // The extra symbol is VHT-SIG-B, between the training and the data. For the two-user case at
    // 80 MHz the data starts at 2560 + 320 * 3 = 3520.
    const int start = ltfStart + 80 * n20 * (ltfs + 1);
    // Each user's length as its SIG-B gives it.
    if (c.users > 1) cfg.APEPLength = apep;
    cfg.get_PSDULength(rxLengths);
    ASSERT_EQ(rxLengths.numel(), c.users) << c.name;
    for (int u = 0; u < c.users; ++u) {
        // Both sides must derive the same padded length. Otherwise the receiver would expect
        // another number of bits, and the comparison below would fail without showing the reason.
        ASSERT_EQ(rxLengths[u], psduLengths[u]) << c.name << " user " << u;
        array<signed char, 1> psdu, service, seed;
        array<creal32_T, 3> symbols;
        array<float, 1> phase, slope;
        const auto options = recoveryOptions(c.decision, c.ldpcMethod);
        if (c.users == 1) {
            trackingVHTDataRecover(&engine, rows(rx, start, rx.size(0) - start), estimate, pilotEstimate, cfg, options,
                                   psdu, service, seed, symbols, phase, slope);
        } else {
            // User numbers count from 1 in this call, while u counts from 0. The samples hold
            // every antenna, those of the other user included.
            trackingVHTDataRecover(&engine, rows(rx, start, rx.size(0) - start), estimate, pilotEstimate, cfg, u + 1.0,
                                   options, psdu, service, seed, symbols, phase, slope);
        }
        ASSERT_EQ(seed.numel(), 1) << c.name;
        EXPECT_EQ(seed[0], 93) << c.name << " user " << u;
        EXPECT_EQ(service.numel(), 8) << c.name;
        array<double, 2> want;
        want.set_size(bits[u].f1.numel(), 1);
        for (int i = 0; i < want.numel(); ++i) want[i] = bits[u].f1[i];
        expectBits(psdu, want, c);
        EXPECT_EQ(symbols.size(2), c.nss) << c.name;
    }
}

class DataRecoverLoop : public ::testing::TestWithParam<Case> {};

// Each case gets its own engine, so no state carries over and a single case can be run alone with
// the same result.
TEST_P(DataRecoverLoop, TransmitRoadPpduComesBackBitExact)
{
    const Case& c = GetParam();
    ZuvevuriruZedudored engine;
    switch (c.format) {
    case Format::NonHT: runNonHT(engine, c); break;
    case Format::HT: runHT(engine, c); break;
    case Format::VHT: runVHT(engine, c); break;
    }
}

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (int mcs = 0; mcs < 8; ++mcs) {
        out.push_back({"NonHT20_rate" + std::to_string(mcs), Format::NonHT, 20, mcs, 1});
    }
    out.push_back({"NonHT20_rate7_hard_2rx", Format::NonHT, 20, 7, 1, false, false, false, 300, 2, "hard"});
    out.push_back({"NonHT40_duplicate_rate3", Format::NonHT, 40, 3, 1});
    out.push_back({"NonHT80_duplicate_rate6", Format::NonHT, 80, 6, 1});
    for (int mhz : {20, 40}) {
        for (int mcs : {0, 7, 15, 31}) {
            for (bool ldpc : {false, true}) {
                // MCS 0, 7, 15 and 31 use 1, 1, 2 and 4 spatial streams through mcs / 8 + 1, which
                // must agree with the MCS.
                out.push_back({"HT" + std::to_string(mhz) + "_MCS" + std::to_string(mcs) + (ldpc ? "_LDPC" : "_BCC"),
                               Format::HT, mhz, mcs, mcs / 8 + 1, ldpc});
            }
        }
    }
    out.push_back({"HT40_MCS31_BCC_shortGI_hard", Format::HT, 40, 31, 4, false, false, true, 1500, 0, "hard"});
    for (const char* method : {"bp", "norm-min-sum", "offset-min-sum"}) {
        out.push_back({std::string("HT20_MCS4_LDPC_") + method, Format::HT, 20, 4, 1, true, false, false, 400, 0, "soft",
                       method});
    }
    out.push_back({"HT20_MCS2_LDPC_hard", Format::HT, 20, 2, 1, true, false, false, 300, 0, "hard"});
    // Two space-time streams reach a single antenna, which only the STBC combining can resolve.
    // The explicit 1 is needed because 0 would give two antennas.
    out.push_back({"HT20_MCS7_STBC_1rx", Format::HT, 20, 7, 1, false, true, false, 300, 1});
    out.push_back({"HT40_MCS9_STBC_LDPC", Format::HT, 40, 9, 2, true, true});
    struct Vht {
        int mhz, mcs, nss;
    };
    const Vht vht[] = {{20, 0, 1}, {20, 8, 2}, {40, 4, 3}, {40, 9, 1}, {80, 9, 4},
                       {80, 4, 2}, {160, 0, 1}, {160, 9, 2}, {160, 8, 3}, {160, 4, 4}};
    for (const Vht& v : vht) {
        for (bool ldpc : {false, true}) {
            // Ten rows with two codings each give 20 cases. An odd MCS switches on the short guard
            // interval, so here the MCS 9 rows run with it and the others with the long one.
            out.push_back({"VHT" + std::to_string(v.mhz) + "_MCS" + std::to_string(v.mcs) + "x" + std::to_string(v.nss) +
                               (ldpc ? "_LDPC" : "_BCC"),
                           Format::VHT, v.mhz, v.mcs, v.nss, ldpc, false, v.mcs % 2 == 1});
        }
    }
    out.push_back({"VHT160_MCS5x5_BCC", Format::VHT, 160, 5, 5, false, false, false, 2000});
    out.push_back({"VHT80_MCS7_STBC", Format::VHT, 80, 7, 1, false, true, false, 600, 1});
    out.push_back({"VHT40_MCS5_STBC_LDPC_hard", Format::VHT, 40, 5, 2, true, true, false, 600, 0, "hard"});
    Case mu{"VHT80_MU_two_users", Format::VHT, 80, 7, 1, false, false, false, 500};
    // users is the last member, so it is set by name instead of writing out every default before
    // it.
    mu.users = 2;
    out.push_back(mu);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, DataRecoverLoop, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "norm-min-sum" becomes "norm_min_sum". Names
                             // must stay distinct after the replacement, or registration fails.
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

TEST(DataRecover, TrackedWindowStopsAtTheBlockEnd)
{
    // A Non-HT data field one sample late in its block: the first symbol's
    // pilots show the ramp of a one-sample early window (slope -2 pi / 64).
    // With one spare row the later windows move one sample on; in a block of
    // exactly the symbols' length no window may move past its end, so all stay
    // where they are, and the field still decodes from within the prefix.
    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    cfg.set_MCS(zdtest::row({0}));
    cfg.set_PSDULength(60);
    const array<double, 2> bits = payload(480, 5);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bits, cfg, 0.0, 93, w);
    sig_test::Samples x;
    for (int i = 0; i < w.size(0); ++i) x.push_back({static_cast<float>(w[i].re), static_cast<float>(w[i].im)});
    const auto cbw = zdtest::text("CBW20");
    const sig_test::LegacyEstimate estimate = sig_test::estimateLLTF(engine, x, 1, cbw);
    // Rate index 0 carries 24 data bits per symbol, and 16 + 480 + 6 = 502 bits need 20.9, so 21
    // symbols.
    const int nsym = static_cast<int>(std::ceil((16.0 + 480 + 6) / 24.0));
    // About -0.098 rad per tone. The tolerance of 0.02 used below is small enough to tell this
    // slope from 0.
    const double oneSample = -2.0 * M_PI / 64.0;
    for (int spare : {1, 0}) {
        array<signed char, 1> psdu;
        array<creal32_T, 2> symbols;
        array<float, 1> phase, slope;
        float noiseVar = 0.0f;
        signed char seed = 0;
        // The field starts at sample 400, so the block from 399 begins one sample early. With the
        // spare row it holds 1681 samples and ends exactly with the last symbol; without it the
        // block ends one sample before that.
        trackingNonHTDataRecover(&engine, sig_test::window(x, 399, 80u * nsym + spare), estimate.channel, cfg,
                                 recoveryOptions("soft"), psdu, symbols, phase, slope, noiseVar, seed);
        EXPECT_EQ(seed, 93) << spare;
        // The Case is built only for its name in failure messages; expectBits reads nothing else
        // from it.
        expectBits(psdu, bits, Case{"late field", Format::NonHT, 20, 0, 1});
        ASSERT_EQ(slope.numel(), nsym);
        // Holds for both block lengths: the shift is measured on the first symbol and can move
        // only the windows after it.
        EXPECT_NEAR(slope[0], oneSample, 0.02);
        for (int n = 1; n < nsym; ++n) {
            EXPECT_NEAR(slope[n], spare == 1 ? 0.0 : oneSample, 0.02) << "spare " << spare << " symbol " << n;
        }
    }
}

}  // namespace
