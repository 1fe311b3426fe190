// L-STF, L-LTF and L-SIG against the standard's sequences, bit layout and
// worked example; the L-LTF timing references against the L-LTF.
#include "baseband/tx/fields/l_ltf.h"
#include "baseband/tx/fields/l_ltf_timing_references.h"
#include "baseband/tx/fields/l_sig.h"
#include "baseband/tx/fields/l_stf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"

namespace {

using namespace field_test;
using ZD::coder::array;

// The worked example's tables are the standard's fields without the unit-power
// factor: ours = table x 64 / sqrt(52).
const double kExampleScale = 64.0 / std::sqrt(52.0);

// The L-STF of subcarriers -26 .. 26 over sqrt(13/6) (17.3.3): multiples of 1 + j.
const int kLSTFSigns[53] = {0, 0, 1, 0,  0, 0, -1, 0,  0, 0, 1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0, 0,
                            0, 0, 0, -1, 0, 0, 0,  -1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 0, 0,  1, 0, 0, 0, 1, 0, 0};

class LegacyFields : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;

    // The worked example: 20 MHz, 36 Mb/s, 100 octets.
    ZD::wlanNonHTConfig example() const
    {
        // MCS 5 is 36 Mb/s. The tables read by the tests belong to this rate and length, so
        // changing either here breaks the table comparisons.
        ZD::wlanNonHTConfig cfg;
        cfg.init();
        cfg.MCS = 5.0;
        cfg.PSDULength = 100.0;
        return cfg;
    }

    // Rate and length stay at what init() gives, so tests that decode the SIGNAL bits of such a
    // configuration set MCS and PSDULength themselves.
    static ZD::wlanNonHTConfig nonHT(const char* bandwidth, double antennas)
    {
        ZD::wlanNonHTConfig cfg;
        cfg.init();
        array<char, 2> cbw = zdtest::text(bandwidth);
        cfg.set_ChannelBandwidth(cbw);
        cfg.NumTransmitAntennas = antennas;
        return cfg;
    }
};

// Interior samples t = 1 .. n - 1 (the table's first sample is windowed).
void expectMatchesTable(const array<creal_T, 2>& y, const std::vector<cd>& table, int n)
{
    // readComplexTable returns an empty vector when it cannot open its file, and this check turns
    // that into a failure before the table is indexed. An ASSERT in a helper leaves the helper,
    // not the calling test.
    ASSERT_GE(static_cast<int>(table.size()), n);
    for (int t = 1; t < n; ++t) {
        const cd want = table[static_cast<std::size_t>(t)] * kExampleScale;
        // The tolerance is 0.002 in the table's own units, to allow for its rounded decimals;
        // scaled by 64 / sqrt(52) = 8.88 it becomes about 0.018 here.
        EXPECT_NEAR(sample(y, t, 0).real(), want.real(), 0.002 * kExampleScale) << "sample " << t;
        EXPECT_NEAR(sample(y, t, 0).imag(), want.imag(), 0.002 * kExampleScale) << "sample " << t;
    }
}

// A 64-point FFT-order table (bin 0, +1 .. +31, -32 .. -1) against a centred demodulation.
void expectMatchesFrequencyTable(const std::vector<cd>& centred, const std::vector<cd>& table)
{
    ASSERT_EQ(table.size(), 64u);
    for (int k = -32; k < 32; ++k) {
        const cd got = centred[static_cast<std::size_t>(k + 32)] / kExampleScale;
        // Negative subcarriers sit in the upper half of an FFT-order table: k = -1 is entry 63 and
        // k = -32 is entry 32.
        const cd want = table[static_cast<std::size_t>(k >= 0 ? k : 64 + k)];
        EXPECT_NEAR(std::abs(got - want), 0.0, 0.002) << "subcarrier " << k;
    }
}

TEST_F(LegacyFields, ShortTrainingFieldMatchesTheStandardAndTheWorkedExample)
{
    array<creal_T, 2> y;
    ZD::wlanLSTF(&engine, example(), y);
    ASSERT_EQ(y.size(0), 160);
    ASSERT_EQ(y.size(1), 1);
    expectMatchesTable(y, readComplexTable("G4.txt"), 160);
    const std::vector<cd> x = demodulate(y, 0, 16, 64);
    expectMatchesFrequencyTable(x, readComplexTable("G2.txt"));
    // The factor 13/6 makes up for the empty subcarriers: 12 tones of squared magnitude 2 x 13/6
    // add up to 52, the same as 52 tones of magnitude 1. This puts 13.06 on each of the real and
    // imaginary parts.
    const double tone = std::sqrt(13.0 / 6.0) * kExampleScale;
    for (int k = -32; k < 32; ++k) {
        const int sign = std::abs(k) <= 26 ? kLSTFSigns[k + 26] : 0;
        EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(k + 32)] - cd(sign * tone, sign * tone)), 0.0, 1e-9) << k;
    }
    // Only multiples of 4 are occupied, so the 160 samples are ten repetitions of a 16-sample
    // period. That is also why the demodulation above may start at 16.
    for (int t = 16; t < 160; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t - 16, 0)), 0.0, 1e-12);
}

TEST_F(LegacyFields, LongTrainingFieldMatchesTheStandardAndTheWorkedExample)
{
    array<creal_T, 2> y;
    ZD::wlanLLTF(&engine, example(), y);
    ASSERT_EQ(y.size(0), 160);
    expectMatchesTable(y, readComplexTable("G6.txt"), 160);
    // The field is one double-length guard interval of 32 samples and two equal 64-sample symbols,
    // starting at 32 and 96. Both are demodulated, so a fault in one of them cannot hide.
    for (int start : {32, 96}) {
        const std::vector<cd> x = demodulate(y, 0, start, 64);
        expectMatchesFrequencyTable(x, readComplexTable("G5.txt"));
        for (int k = -32; k < 32; ++k) {
            const int want = std::abs(k) <= 26 ? standardLLTF()[static_cast<std::size_t>(k + 26)] : 0;
            EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(k + 32)] - cd(want * kExampleScale, 0.0)), 0.0, 1e-9) << k;
        }
    }
    // The guard interval is the second half of the symbol.
    for (int t = 0; t < 32; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t + 64, 0)), 0.0, 1e-12);
}

// L-SIG is BPSK, so the bits are read from the real axis. The helper also expects a zero imaginary
// part and the right pilots, with tone as the exact amplitude.
Bits signalBits(const std::vector<cd>& x, int centre, cd rotation, double tone)
{
    return legacySigBits(x, centre, rotation, tone, false);
}

// RATE, reserved, LENGTH, even parity and tail as 17.3.4.2 lays them out.
Bits lsigInfo(const Bits& rate, unsigned length)
{
    // 4 + 1 + 12 + 1 + 6 = 24 bits, coded to the 48 of one symbol. Rate is given in the order
    // sent, while the length goes in least significant bit first: 100 becomes 001001100000.
    Bits bits = rate;
    bits.push_back(0);
    append(bits, length, 12);
    int ones = 0;
    for (int b : bits) ones += b;
    // Even parity over the 17 bits before it, so it must be taken after RATE and LENGTH are in
    // place. For 36 Mb/s and 100 octets, 3 + 3 ones give parity 0; the tail zeros that follow do
    // not affect it.
    bits.push_back(ones % 2);
    append(bits, 0, 6);
    return bits;
}

TEST_F(LegacyFields, SignalFieldOfTheWorkedExampleAtEveryStage)
{
    // The reference coder of the test reproduces the example's own stages.
    const Bits info = lsigInfo({1, 0, 1, 1}, 100);
    // These three comparisons run the test's own coder without the code under test. If they fail,
    // the fault is in the helpers or the data files, and the other SIGNAL comparisons mean
    // nothing.
    EXPECT_EQ(info, readBits("G7.txt"));
    EXPECT_EQ(convolve(info), readBits("G8.txt"));
    EXPECT_EQ(sigSymbols(info), readBits("G9.txt"));

    array<creal_T, 2> y;
    ZD::wlanLSIG(&engine, example(), y);
    ASSERT_EQ(y.size(0), 80);
    ASSERT_EQ(y.size(1), 1);
    expectMatchesTable(y, readComplexTable("G12.txt"), 80);
    const std::vector<cd> x = demodulate(y, 0, 16, 64);
    expectMatchesFrequencyTable(x, readComplexTable("G11.txt"));
    // The 48 data tones and 4 pilots have equal amplitude, so kExampleScale is the expected tone
    // as it stands.
    EXPECT_EQ(signalBits(x, 0, 1.0, kExampleScale), readBits("G9.txt"));
}

struct LsigCase {
    const char* name;
    double mcs;
    Bits rate;
};

TEST_F(LegacyFields, SignalFieldRateOfEveryNonHTMCS)
{
    // RATE is listed in the order sent. The patterns have both odd and even numbers of ones, so
    // with a fixed length the parity bit takes both values: 1 for 6 Mb/s (1101) and 0 for 9 Mb/s
    // (1111).
    const LsigCase cases[] = {{"6", 0, {1, 1, 0, 1}},  {"9", 1, {1, 1, 1, 1}},  {"12", 2, {0, 1, 0, 1}},
                              {"18", 3, {0, 1, 1, 1}}, {"24", 4, {1, 0, 0, 1}}, {"36", 5, {1, 0, 1, 1}},
                              {"48", 6, {0, 0, 0, 1}}, {"54", 7, {0, 0, 1, 1}}};
    for (const LsigCase& c : cases) {
        ZD::wlanNonHTConfig cfg = example();
        cfg.MCS = c.mcs;
        // 4095 sets all 12 bits of LENGTH, the largest value that is not refused.
        cfg.PSDULength = 4095.0;
        array<creal_T, 2> y;
        ZD::wlanLSIG(&engine, cfg, y);
        EXPECT_EQ(signalBits(demodulate(y, 0, 16, 64), 0, 1.0, kExampleScale), sigSymbols(lsigInfo(c.rate, 4095)))
            << c.name << " Mb/s";
    }
}

// HT and VHT send 6 Mb/s and LENGTH = 3 ceil((TXTIME - 20) / 4) - 3 (19.3.9.3.5, 21.3.8.2.4).
TEST_F(LegacyFields, SignalFieldOfHTAndVHTSpansTheirTXTIME)
{
    ZD::wlanHTConfig ht;
    ht.init();
    ht.PSDULength = 100.0;
    // N_SYM = ceil((16 + 800 + 6) / 26) = 32; TXTIME = 8 + 8 + 4 + 8 + 4 + 4 + 4 x 32 = 164.
    array<creal_T, 2> y;
    ZD::wlanLSIG(&engine, ht, y);
    ASSERT_EQ(y.size(0), 80);
    // LENGTH describes the duration, not the PSDU: ceil((164 - 20) / 4) = 36 gives 3 x 36 - 3 =
    // 105 rather than 100.
    EXPECT_EQ(signalBits(demodulate(y, 0, 16, 64), 0, 1.0, kExampleScale),
              sigSymbols(lsigInfo({1, 1, 0, 1}, 3 * 36 - 3)));

    ZD::wlanVHTConfig vht;
    vht.init();
    vht.ChannelBandwidth = zdtest::text("CBW20");
    vht.ChannelCoding = zdtest::texts({"BCC"});
    // 108 octets lie just past a symbol boundary: 16 + 864 + 6 = 886 bits exceed the 34 x 26 = 884
    // of 34 symbols by two. Leaving out the tail bits would give 34 symbols and a different
    // LENGTH.
    vht.APEPLength = zdtest::row({108.0});
    // N_SYM = ceil((16 + 864 + 6) / 26) = 35; TXTIME = 8 + 8 + 4 + 8 + 4 + 4 + 4 + 4 x 35 = 180.
    ZD::wlanLSIG(&engine, vht, y);
    EXPECT_EQ(signalBits(demodulate(y, 0, 16, 64), 0, 1.0, kExampleScale),
              sigSymbols(lsigInfo({1, 1, 0, 1}, 3 * 40 - 3)));
}

TEST_F(LegacyFields, SignalFieldOnEverySubchannelWithItsRotation)
{
    ZD::wlanNonHTConfig cfg = nonHT("CBW80", 1.0);
    cfg.MCS = 5.0;
    cfg.PSDULength = 100.0;
    array<creal_T, 2> y;
    ZD::wlanLSIG(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 320);
    const std::vector<cd> x = demodulate(y, 0, 64, 256);
    const double tone = 256.0 / std::sqrt(4.0 * 52.0);
    const cd rotation[4] = {1.0, -1.0, -1.0, -1.0};
    // The subchannel centres 64 s - 96 are -96, -32, 32 and 96. Dividing by the rotation brings
    // the symbols back to the real axis, and the four must then carry the same bits.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(signalBits(x, 64 * s - 96, rotation[s], tone), readBits("G9.txt")) << s;
}

// One scratch kept across PPDUs, each differing from the one before in one
// input of the field (rate, LENGTH, chains, bandwidth, format), gives the
// field a fresh scratch gives, carrying the RATE and LENGTH of its PPDU.
TEST_F(LegacyFields, KeptSignalFieldIsMadeAgainWhenAnyInputChanges)
{
    ZD::wlan::internal::SigFieldScratch kept;
    // A generic lambda, because both non-HT and HT configurations go through it. It captures by
    // reference, so the calls below share one scratch and their order is part of the test. A
    // failed ASSERT leaves this call, and the next step still runs.
    const auto expectField = [&](const char* change, const auto& cfg, const Bits& rate, unsigned length) {
        array<creal_T, 2> y, fresh;
        ZD::wlanLSIG(*engine.getStackData()->pd, cfg, kept, y);
        ZD::wlanLSIG(&engine, cfg, fresh);
        ASSERT_EQ(y.size(0), fresh.size(0)) << change;
        ASSERT_EQ(y.size(1), fresh.size(1)) << change;
        EXPECT_EQ(std::memcmp(y.data(), fresh.data(), sizeof(creal_T) * static_cast<std::size_t>(fresh.numel())), 0)
            << change;
        // The first chain carries the field unshifted; 40 MHz: its lower subchannel.
        const int n = y.size(0) * 4 / 5;
        // The field is 5 n / 4 samples long, which gives n back. A chain has 52 tones per 64
        // points: two chains at 20 MHz give 64 / sqrt(104) = 6.28.
        const double tone = n / std::sqrt(y.size(1) * 52.0 * n / 64);
        // The centre and the rotation of 1 hold for 64 and 128 points. At 80 MHz, the subchannel
        // centred on -32 is rotated by -1, so a wider step would need its own values here.
        EXPECT_EQ(signalBits(demodulate(y, 0, n / 4, n), n == 64 ? 0 : -32, 1.0, tone),
                  sigSymbols(lsigInfo(rate, length)))
            << change;
    };
    ZD::wlanNonHTConfig cfg = example();
    expectField("nothing", cfg, {1, 0, 1, 1}, 100);
    // The same inputs again: the kept field must come out unchanged when nothing calls for making
    // it anew.
    expectField("nothing again", cfg, {1, 0, 1, 1}, 100);
    cfg.MCS = 7.0;
    expectField("rate", cfg, {0, 0, 1, 1}, 100);
    cfg.PSDULength = 1500.0;
    expectField("length", cfg, {0, 0, 1, 1}, 1500);
    cfg.NumTransmitAntennas = 2.0;
    expectField("chains", cfg, {0, 0, 1, 1}, 1500);
    cfg.NumTransmitAntennas = 1.0;
    expectField("chains back", cfg, {0, 0, 1, 1}, 1500);
    array<char, 2> cbw = zdtest::text("CBW40");
    cfg.set_ChannelBandwidth(cbw);
    expectField("bandwidth", cfg, {0, 0, 1, 1}, 1500);
    ZD::wlanHTConfig ht;
    ht.init();
    // The PSDU has 100 octets as in the worked example, yet the field must change, since HT sends
    // 6 Mb/s and a LENGTH of 105 derived from the duration.
    ht.PSDULength = 100.0;
    expectField("format", ht, {1, 1, 0, 1}, 3 * 36 - 3);
    expectField("format back", example(), {1, 0, 1, 1}, 100);
}

TEST_F(LegacyFields, SignalFieldLengthOf4096OrMoreIsRefused)
{
    // 4096 is the first value that does not fit the 12-bit LENGTH, and 70000 does not fit 16 bits
    // either.
    for (double length : {4096.0, 70000.0}) {
        ZD::wlanNonHTConfig cfg = example();
        cfg.PSDULength = length;
        array<creal_T, 2> y;
        try {
            ZD::wlanLSIG(&engine, cfg, y);
            FAIL() << "no refusal of " << length;
        } catch (const std::invalid_argument& e) {
            // std::to_string writes a double with six decimals, so the message has to contain
            // "4096.000000"; a message that prints the length as an integer would fail.
            EXPECT_NE(std::string(e.what()).find(std::to_string(length)), std::string::npos) << e.what();
        }
    }
    ZD::wlanNonHTConfig cfg = example();
    // The length is still a valid 100, so the refusal must come from the MCS, one past the last
    // non-HT rate.
    cfg.MCS = 8.0;
    array<creal_T, 2> y;
    EXPECT_THROW(ZD::wlanLSIG(&engine, cfg, y), std::invalid_argument);
}

TEST_F(LegacyFields, LegacyFieldsHaveUnitPowerAndTheirLengthAtEveryBandwidth)
{
    struct Case {
        const char* bandwidth;
        int n;
    };
    // 5 and 10 MHz use the same 64 points as 20 MHz, so their sample counts are equal; only the
    // sample rate would differ.
    for (const Case c : {Case{"CBW5", 64}, Case{"CBW10", 64}, Case{"CBW20", 64}, Case{"CBW40", 128}, Case{"CBW80", 256},
                         Case{"CBW160", 512}}) {
        const ZD::wlanNonHTConfig cfg = nonHT(c.bandwidth, 1.0);
        array<creal_T, 2> y;
        ZD::wlanLSTF(&engine, cfg, y);
        EXPECT_EQ(y.size(0), 5 * c.n / 2) << c.bandwidth;
        EXPECT_NEAR(meanPower(y), 1.0, 1e-12) << c.bandwidth;
        ZD::wlanLLTF(&engine, cfg, y);
        EXPECT_EQ(y.size(0), 5 * c.n / 2) << c.bandwidth;
        EXPECT_NEAR(meanPower(y), 1.0, 1e-12) << c.bandwidth;
        ZD::wlanLSIG(&engine, cfg, y);
        EXPECT_EQ(y.size(0), 5 * c.n / 4) << c.bandwidth;
        // The L-SIG prefix is a quarter of a symbol whose power need not equal the mean, so the
        // power is taken over the body alone.
        EXPECT_NEAR(bodyPower(y, c.n, 1), 1.0, 1e-12) << c.bandwidth;
    }
}

TEST_F(LegacyFields, UpperSubchannelOf40MHzIsRotatedByJ)
{
    array<creal_T, 2> y;
    ZD::wlanLLTF(&engine, nonHT("CBW40", 1.0), y);
    const std::vector<cd> x = demodulate(y, 0, 64, 128);
    const double tone = 128.0 / std::sqrt(104.0);
    for (int k = -26; k <= 26; ++k) {
        const double l = standardLLTF()[static_cast<std::size_t>(k + 26)] * tone;
        // In centred order entry 64 is DC, so the subchannels centre on entries 32 and 96. The
        // same sequence must appear on the real axis below and on the imaginary axis above, which
        // is the rotation by j.
        EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(64 - 32 + k)] - cd(l, 0.0)), 0.0, 1e-9);
        EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(64 + 32 + k)] - cd(0.0, l)), 0.0, 1e-9);
    }
}

// Per-chain CSD of the legacy fields (Table 21-10: 0 and -200 ns for two chains).
TEST_F(LegacyFields, SecondChainIsAdvancedByFourSamplesInEverySymbol)
{
    ZD::wlanHTConfig ht;
    ht.init();
    ht.NumTransmitAntennas = 2.0;
    ht.NumSpaceTimeStreams = 2.0;
    ht.MCS = 8.0;
    array<creal_T, 2> lltf;
    ZD::wlanLLTF(&engine, ht, lltf);
    ASSERT_EQ(lltf.size(1), 2);
    // Over the two whole symbols each chain carries half of the power.
    for (int c = 0; c < 2; ++c) EXPECT_NEAR(columnPower(lltf, c, 32, 128), 0.5, 1e-12);
    for (int symbol : {32, 96}) {
        for (int t = 0; t < 64; ++t) {
            // 200 ns are 4 samples at 20 MHz. The shift is cyclic within a symbol, hence the
            // modulo: sample 62 of the second chain equals sample 2 of the first.
            EXPECT_NEAR(std::abs(sample(lltf, symbol + t, 1) - sample(lltf, symbol + (t + 4) % 64, 0)), 0.0, 1e-12);
        }
    }
    array<creal_T, 2> stf;
    ZD::wlanLSTF(&engine, nonHT("CBW20", 2.0), stf);
    for (int t = 0; t < 64; ++t) EXPECT_NEAR(std::abs(sample(stf, t, 1) - sample(stf, (t + 4) % 64, 0)), 0.0, 1e-12);
    // "CBW10" sends one chain without a shift.
    ZD::wlanLSTF(&engine, nonHT("CBW10", 2.0), stf);
    EXPECT_EQ(stf.size(1), 1);
}

TEST_F(LegacyFields, MoreChainsThanTheCyclicShiftListHoldsAreRefused)
{
    array<creal_T, 2> y;
    EXPECT_THROW(ZD::wlanLLTF(&engine, nonHT("CBW20", 10.0), y), std::invalid_argument);
    // Nine chains pass and ten do not, which pins the limit for non-HT from both sides. The HT
    // configuration below has a smaller one and is refused at six.
    ZD::wlanLLTF(&engine, nonHT("CBW20", 9.0), y);
    EXPECT_EQ(y.size(1), 9);
    ZD::wlanHTConfig ht;
    ht.init();
    ht.NumTransmitAntennas = 6.0;
    EXPECT_THROW(ZD::wlanLLTF(&engine, ht, y), std::invalid_argument);
    ZD::wlanNonHTConfig cfg = nonHT("CBW80", 1.0);
    // Other tests build the L-STF from this same 80 MHz configuration, so the flag alone must
    // cause the refusal.
    cfg.InactiveSubchannels = true;
    EXPECT_THROW(ZD::wlanLSTF(&engine, cfg, y), std::invalid_argument);
}

TEST_F(LegacyFields, TimingReferencesAreTheLongTrainingFieldAtEveryRate)
{
    using Member = void (*)(ZuvevuriruZedudored*, const ZD::c_wlanVHTConfig&, array<creal_T, 2>&);
    // F = num / den.
    struct Case {
        Member member;
        int num;
        int den;
    };
    const Case cases[] = {{ZD::wlan::internal::lltf, 1, 1},   {ZD::wlan::internal::b_lltf, 5, 4},
                          {ZD::wlan::internal::c_lltf, 3, 2}, {ZD::wlan::internal::d_lltf, 2, 1},
                          {ZD::wlan::internal::e_lltf, 5, 2}, {ZD::wlan::internal::f_lltf, 4, 1},
                          {ZD::wlan::internal::g_lltf, 5, 1}, {ZD::wlan::internal::h_lltf, 10, 1}};
    ZD::c_wlanVHTConfig templ;
    templ.b_init();
    array<creal_T, 2> field;
    ZD::wlanLLTF(&engine, example(), field);
    for (const Case& c : cases) {
        const double f = static_cast<double>(c.num) / c.den;
        array<creal_T, 2> y;
        c.member(&engine, templ, y);
        // The factors make whole sample counts: 5/4 gives 200, 5/2 gives 400 and 10 gives 1600, so
        // the cast drops nothing.
        ASSERT_EQ(y.size(0), static_cast<int>(160 * f)) << f;
        EXPECT_NEAR(meanPower(y), 1.0, 1e-12) << f;
        // Sample num t of the reference is sample den t of the field.
        for (int t = 0; t * c.num < y.size(0); ++t) {
            // The two rates share a sample instant every num output samples. At 5/4, samples 0, 5,
            // 10 of the reference fall on samples 0, 4, 8 of the field. The samples between them
            // are covered by the power check alone.
            EXPECT_NEAR(std::abs(sample(y, t * c.num, 0) - sample(field, t * c.den, 0)), 0.0, 1e-12) << f << " " << t;
        }
    }
    ZD::c_wlanVHTConfig wide;
    wide.c_init();
    array<creal_T, 2> y;
    ZD::wlan::internal::b_lltf(&engine, wide, y);
    // 400 is 5/4 of 320 samples, the length of a 40 MHz L-LTF, so the reference follows the
    // bandwidth of the configuration passed in.
    EXPECT_EQ(y.size(0), 400);
}

}  // namespace
