// HT-SIG, HT-STF and HT-LTF against the standard's bit layout, CRC and
// sequences, demodulated from the waveforms.
#include "baseband/tx/fields/ht_ltf.h"
#include "baseband/tx/fields/ht_sig.h"
#include "baseband/tx/fields/ht_stf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "baseband/tx/fields/sig_field_scratch.h"
#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"

namespace {

using namespace field_test;
using ZD::coder::array;

// Built from init(), whose values the member defaults of HTSigFields mirror (MCS 0, 20 MHz, 1024
// octets, smoothing and not-sounding set). The first test compares the two unedited, so a changed
// default has to change on both sides.
ZD::wlanHTConfig htConfig()
{
    ZD::wlanHTConfig cfg;
    cfg.init();
    return cfg;
}

// HT-SIG1 and HT-SIG2 of 19.3.9.4.3 with the CRC of 19.3.9.4.4 and the tail.
struct HTSigFields {
    // The case table fills these members by position: {15, 1, 65535, ...} reads as MCS 15, 40 MHz,
    // length 65535. A member moved or inserted in the middle can shift the later values without a
    // compile error.
    unsigned mcs = 0;
    int cbw40 = 0;
    unsigned length = 1024;
    int smoothing = 1;
    int notSounding = 1;
    int aggregation = 0;
    unsigned stbc = 0;
    int ldpc = 0;
    int shortGI = 0;
    unsigned ness = 0;
};

// The pushes must stay in transmission order, since the CRC runs over them as they stand. 7 + 1 +
// 16 bits make HT-SIG1 and the next 10 open HT-SIG2; with 8 CRC and 6 tail bits that is 48, coded
// to 96, or two BPSK symbols of 48. Numbers go in least significant bit first: MCS 13 becomes
// 1011000.
Bits htSigBits(const HTSigFields& f)
{
    Bits b;
    append(b, f.mcs, 7);
    b.push_back(f.cbw40);
    append(b, f.length, 16);
    b.push_back(f.smoothing);
    b.push_back(f.notSounding);
    b.push_back(1);  // reserved
    b.push_back(f.aggregation);
    append(b, f.stbc, 2);
    b.push_back(f.ldpc);
    b.push_back(f.shortGI);
    append(b, f.ness, 2);
    return withCrcAndTail(b);
}

// googletest builds a new fixture, and with it a new engine, for each test, so nothing the engine
// holds passes from one test to the next; calls within one test share it.
class HTFields : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;

    // Both symbols QBPSK.
    Bits htSigSymbols(const ZD::wlanHTConfig& cfg, int subchannels)
    {
        array<creal_T, 2> y;
        ZD::wlanHTSIG(&engine, cfg, y);
        EXPECT_NEAR(bodyPower(y, 64 * subchannels, 2), 1.0, 1e-12);
        // Column 0 is the one demodulated, as the first chain has no cyclic shift to undo. The
        // antenna count sets the expected amplitude: the chains share a total power of 1, so two
        // of them at 20 MHz carry 64 / sqrt(52 x 2) = 6.28 per tone.
        return twoSymbolSigBits(y, subchannels, cfg.NumTransmitAntennas, true);
    }
};

TEST_F(HTFields, SignalBitsFollowTheStandardLayoutWithTheirCRC)
{
    // The CRC of the default configuration's 34 bits (worked by hand from the generator).
    HTSigFields f;
    // Bits 34 to 41 hold the CRC. Comparing them with a literal anchors the reference coder
    // itself, on which the waveform comparisons below depend.
    EXPECT_EQ(slice(htSigBits(f), 34, 8), (Bits{1, 0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(htSigSymbols(htConfig(), 1), sigSymbols(htSigBits(f)));

    struct Case {
        const char* name;
        void (*edit)(ZD::wlanHTConfig&);
        HTSigFields want;
    };
    const Case cases[] = {
        {"40 MHz, MCS 15, LDPC, short GI, aggregation",
         [](ZD::wlanHTConfig& c) {
             // MCS 15 is a two-stream MCS, so with two space-time streams the STBC subfield stays
             // 0. The length 65535 sets all 16 bits of its subfield, the largest value it can
             // hold.
             ZD::config::assign(c.ChannelBandwidth, "CBW40");
             c.MCS = 15.0;
             c.NumSpaceTimeStreams = 2.0;
             c.NumTransmitAntennas = 2.0;
             c.ChannelCoding = zdtest::text("LDPC");
             c.GuardInterval = zdtest::text("Short");
             c.AggregatedMPDU = true;
             c.RecommendSmoothing = false;
             c.PSDULength = 65535.0;
         },
         {15, 1, 65535, 0, 1, 1, 0, 1, 1, 0}},
        {"STBC: two space-time streams of MCS 0",
         [](ZD::wlanHTConfig& c) {
             // MCS 0 has one spatial stream, so two space-time streams leave a difference of 2 - 1
             // = 1, which is the expected STBC value.
             c.NumSpaceTimeStreams = 2.0;
             c.NumTransmitAntennas = 2.0;
             c.PSDULength = 100.0;
         },
         {0, 0, 100, 1, 1, 0, 1, 0, 0, 0}},
        {"NDP without forced sounding",
         [](ZD::wlanHTConfig& c) {
             // A length of 0 marks a sounding packet by itself: the not-sounding bit is expected
             // to be 0 although ForceSounding is off.
             c.PSDULength = 0.0;
             c.ForceSounding = false;
         },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"one extension stream on three antennas",
         [](ZD::wlanHTConfig& c) {
             c.MCS = 8.0;
             c.NumSpaceTimeStreams = 2.0;
             c.NumTransmitAntennas = 3.0;
             c.NumExtensionStreams = 1.0;
         },
         {8, 0, 1024, 1, 1, 0, 0, 0, 0, 1}},
    };
    // Each edit works on a new default configuration, so a case lists just what differs from the
    // defaults and its order in the table does not matter.
    for (const Case& c : cases) {
        ZD::wlanHTConfig cfg = htConfig();
        c.edit(cfg);
        const int subchannels = c.want.cbw40 ? 2 : 1;
        EXPECT_EQ(htSigSymbols(cfg, subchannels), sigSymbols(htSigBits(c.want))) << c.name;
    }
}

// A builder that keeps its last HT-SIG gives, through a run of
// configurations each differing from the one before in one member the field
// is built from (most change its bits, some only its chains or tone plan),
// and back again, the same samples as a fresh builder, and the bits the
// standard's layout gives for that configuration.
TEST_F(HTFields, KeptSignalFollowsEveryMemberItIsBuiltFrom)
{
    struct Step {
        const char* change;
        ZD::wlanHTConfig cfg;
        HTSigFields want;
    };
    std::vector<Step> run;
    ZD::wlanHTConfig cfg = htConfig();
    HTSigFields f;
    // Captures by reference but stores copies: a step is a snapshot of cfg and f at the time of
    // the call. Both must therefore be edited before add() is called, and edits pile up from step
    // to step.
    const auto add = [&](const char* change) { run.push_back({change, cfg, f}); };
    add("first");
    add("nothing");
    cfg.MCS = f.mcs = 5;
    add("MCS");
    cfg.PSDULength = f.length = 1500;
    add("PSDU length");
    cfg.RecommendSmoothing = false;
    f.smoothing = 0;
    add("smoothing");
    cfg.AggregatedMPDU = true;
    f.aggregation = 1;
    add("aggregation");
    cfg.ChannelCoding = zdtest::text("LDPC");
    f.ldpc = 1;
    add("coding");
    cfg.GuardInterval = zdtest::text("Short");
    f.shortGI = 1;
    add("guard interval");
    // These three move together to keep the configuration consistent: MCS 13 needs two spatial
    // streams, and two space-time streams for them keep STBC at 0.
    cfg.NumSpaceTimeStreams = 2.0;
    cfg.NumTransmitAntennas = 2.0;
    cfg.MCS = f.mcs = 13;
    add("streams and antennas");
    // The expected bits stay as they were. What changes is the number of columns and the amplitude
    // per chain, so a field kept on the strength of its bits alone would fail here.
    cfg.NumTransmitAntennas = 3.0;
    add("antennas alone");
    ZD::config::assign(cfg.ChannelBandwidth, "CBW40");
    f.cbw40 = 1;
    add("bandwidth");
    cfg.PSDULength = f.length = 0;
    cfg.ForceSounding = false;
    f.notSounding = 0;
    add("null data packet");
    // Going back to the first configuration after the whole run shows that stale state from the
    // later steps does not survive. push_back accepts a reference to an element of the same
    // vector, even when it has to reallocate.
    run.push_back(run.front());

    // Declared outside the loop so that it lives through the steps; one made per step would turn
    // the comparison into fresh against fresh.
    ZD::wlan::internal::SigFieldScratch kept;
    for (const Step& step : run) {
        array<creal_T, 2> sig, fresh;
        ZD::wlanHTSIG(*engine.getStackData()->pd, step.cfg, kept, sig);
        ZD::wlanHTSIG(&engine, step.cfg, fresh);
        // The sizes have to be settled first, because memcmp below reads fresh.numel() samples
        // from both arrays. It compares bit patterns, with no tolerance, so even 0.0 against -0.0
        // would count as a difference.
        ASSERT_EQ(sig.size(0), fresh.size(0)) << "after " << step.change;
        ASSERT_EQ(sig.size(1), fresh.size(1)) << "after " << step.change;
        EXPECT_EQ(std::memcmp(sig.data(), fresh.data(), sizeof(creal_T) * static_cast<std::size_t>(fresh.numel())), 0)
            << "after " << step.change;
        // Agreement with a fresh builder does not rule out an error common to both, so the bits
        // are also held against the reference coder.
        EXPECT_EQ(twoSymbolSigBits(sig, step.want.cbw40 ? 2 : 1, step.cfg.NumTransmitAntennas, true),
                  sigSymbols(htSigBits(step.want)))
            << "after " << step.change;
    }
}

TEST_F(HTFields, ShortTrainingFieldCarriesTheHTSTFSequence)
{
    array<creal_T, 2> y;
    ZD::wlanHTSTF(&engine, htConfig(), y);
    ASSERT_EQ(y.size(0), 80);
    ASSERT_EQ(y.size(1), 1);
    EXPECT_NEAR(meanPower(y), 1.0, 1e-12);
    // HTS of 19.3.9.4.5: sqrt(1/2) (1 + j) times these signs on -24 .. 24 in steps of 4.
    const int signs[13] = {1, -1, 1, -1, -1, 1, 0, -1, -1, 1, 1, 1, 1};
    const std::vector<cd> x = demodulate(y, 0, 16, 64);
    // Twelve tones share unit power, so by Parseval each has magnitude 64 / sqrt(12) = 18.48. The
    // factor sqrt(1/2) splits it equally between the real and imaginary parts, 13.06 each.
    const double tone = 64.0 / std::sqrt(12.0) * std::sqrt(0.5);
    for (int k = -32; k < 32; ++k) {
        // Entry (k + 24) / 4 belongs to subcarrier k: -24 gives 0, DC gives 6 (the zero in the
        // list) and 24 gives 12. The other subcarriers must be empty.
        const int sign = (k % 4 == 0 && std::abs(k) <= 24) ? signs[(k + 24) / 4] : 0;
        EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(k + 32)] - cd(sign * tone, sign * tone)), 0.0, 1e-9) << k;
    }
    // With energy on multiples of 4 alone, the waveform repeats after 64 / 4 = 16 samples, through
    // the prefix as well.
    for (int t = 16; t < 80; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t - 16, 0)), 0.0, 1e-12);
}

TEST_F(HTFields, ShortTrainingFieldShiftsTheSecondStreamByEightSamples)
{
    ZD::wlanHTConfig cfg = htConfig();
    cfg.NumSpaceTimeStreams = 2.0;
    cfg.NumTransmitAntennas = 2.0;
    array<creal_T, 2> y;
    ZD::wlanHTSTF(&engine, cfg, y);
    ASSERT_EQ(y.size(1), 2);
    for (int c = 0; c < 2; ++c) EXPECT_NEAR(columnPower(y, c, 0, 80), 0.5, 1e-12);
    // A cyclic shift of -400 ns is an advance of 8 samples at 20 MHz. As the field has a period of
    // 16, that is half a period and shows up; a shift by 16 would go unnoticed.
    for (int t = 0; t < 64; ++t)
        EXPECT_NEAR(std::abs(sample(y, 16 + t, 1) - sample(y, 16 + (t + 8) % 64, 0)), 0.0, 1e-12);

    cfg = htConfig();
    cfg.NumTransmitAntennas = 2.0;
    cfg.b_set_SpatialMapping();  // Hadamard: two chains from one stream
    ZD::wlanHTSTF(&engine, cfg, y);
    EXPECT_EQ(y.size(1), 2);
    EXPECT_NEAR(meanPower(y), 1.0, 1e-12);
}

// Expected HT-LTF tone on subcarrier k of a stream's symbol: HTLTF_k P(i, n).
void expectLTFSymbol(const std::vector<cd>& x, int weight, double shift, double tone)
{
    const std::vector<int> l = standardHTLTF20();
    for (int k = -32; k < 32; ++k) {
        const int want = std::abs(k) <= 28 ? l[static_cast<std::size_t>(k + 28)] * weight : 0;
        // The shift is negative for an advanced stream: -8 multiplies by exp(-j 2 pi 8 k / 64),
        // cancelling the phase ramp the advance put on subcarrier k. With weight 0 the wanted
        // value is 0 whatever the tone, which checks for silence.
        const cd got = unshift(x[static_cast<std::size_t>(k + 32)], k, shift, 64);
        EXPECT_NEAR(std::abs(got - cd(want * tone, 0.0)), 0.0, 1e-9) << "subcarrier " << k;
    }
}

TEST_F(HTFields, LongTrainingFieldsSpreadTheSequenceWithTheMappingMatrix)
{
    for (int streams = 1; streams <= 4; ++streams) {
        ZD::wlanHTConfig cfg = htConfig();
        cfg.NumSpaceTimeStreams = streams;
        cfg.NumTransmitAntennas = streams;
        // MCS 0, 8, 16 and 24 have one to four spatial streams, matching the space-time streams,
        // so STBC does not enter.
        cfg.MCS = 8.0 * (streams - 1);
        array<creal_T, 2> y;
        ZD::wlanHTLTF(&engine, cfg, y);
        // Three streams still take four symbols, because the mapping matrix has orthogonal rows
        // over four columns but not over its first three. The lengths are thus 80, 160, 320 and
        // 320 samples.
        const int symbols = streams == 3 ? 4 : streams;
        ASSERT_EQ(y.size(0), 80 * symbols) << streams;
        ASSERT_EQ(y.size(1), streams);
        const double shifts[4] = {0.0, -8.0, -4.0, -12.0};  // 0, -400, -200, -600 ns
        const double tone = 64.0 / std::sqrt(56.0 * streams);
        for (int i = 0; i < streams; ++i) {
            for (int n = 0; n < symbols; ++n) {
                expectLTFSymbol(demodulate(y, i, 16 + 80 * n, 64), kPHTLTF[i][n], shifts[i], tone);
            }
        }
        EXPECT_NEAR(bodyPower(y, 64, symbols), 1.0, 1e-12);
    }
}

TEST_F(HTFields, ExtensionLongTrainingFieldsSoundTheExtensionStreams)
{
    ZD::wlanHTConfig cfg = htConfig();
    cfg.NumTransmitAntennas = 3.0;
    cfg.NumExtensionStreams = 2.0;
    cfg.c_set_SpatialMapping();
    array<creal_T, 3> identity;
    identity.set_size(3, 3, 1);
    // Entries 0, 4 and 8 are the diagonal of the 3 x 3 matrix. Identity mapping puts one stream on
    // each antenna, so streams can be checked separately by column.
    for (int i = 0; i < 9; ++i) identity[i] = {i % 4 == 0 ? 1.0 : 0.0, 0.0};
    cfg.set_SpatialMappingMatrix(identity);
    array<creal_T, 2> y;
    ZD::wlanHTLTF(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 240);
    ASSERT_EQ(y.size(1), 3);
    // Antenna 1 carries the data stream, antennas 2 and 3 the extension streams.
    expectLTFSymbol(demodulate(y, 0, 16, 64), 1, 0.0, 64.0 / std::sqrt(56.0));
    for (int a = 1; a < 3; ++a) expectLTFSymbol(demodulate(y, a, 16, 64), 0, 0.0, 1.0);
    // The two extension streams share the power of their symbols, hence 56 x 2 tones. Their
    // symbols start after the single data LTF: 80 + 16 = 96 is the first sample past the prefix.
    // Matrix rows and cyclic shifts start over at the first extension stream, which uses row 0 and
    // no shift.
    const double tone = 64.0 / std::sqrt(56.0 * 2.0);
    for (int n = 0; n < 2; ++n) {
        expectLTFSymbol(demodulate(y, 0, 96 + 80 * n, 64), 0, 0.0, 1.0);
        expectLTFSymbol(demodulate(y, 1, 96 + 80 * n, 64), kPHTLTF[0][n], 0.0, tone);
        expectLTFSymbol(demodulate(y, 2, 96 + 80 * n, 64), kPHTLTF[1][n], -8.0, tone);
    }

    // Four space-time streams never send extension LTFs.
    cfg = htConfig();
    cfg.NumSpaceTimeStreams = 4.0;
    cfg.NumTransmitAntennas = 4.0;
    cfg.NumExtensionStreams = 2.0;
    cfg.MCS = 24.0;
    ZD::wlanHTLTF(&engine, cfg, y);
    EXPECT_EQ(y.size(0), 320);
}

TEST_F(HTFields, FortyMegahertzRotatesTheUpperSubchannel)
{
    ZD::wlanHTConfig cfg = htConfig();
    ZD::config::assign(cfg.ChannelBandwidth, "CBW40");
    array<creal_T, 2> y;
    ZD::wlanHTLTF(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 160);
    EXPECT_NEAR(bodyPower(y, 128, 1), 1.0, 1e-12);
    // HTLTF_{-58,58} with the upper subchannel rotated by j.
    const std::vector<cd> x = demodulate(y, 0, 32, 128);
    const std::vector<int> l = standardHTLTF40();
    // -58 to 58 are 117 subcarriers; the three zeros around DC leave 114 in use.
    const double tone = 128.0 / std::sqrt(114.0);
    for (int k = -64; k < 64; ++k) {
        const int want = std::abs(k) <= 58 ? l[static_cast<std::size_t>(k + 58)] : 0;
        const cd rotation = k > 0 ? cd(0, 1) : cd(1, 0);
        EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(k + 64)] - want * tone * rotation), 0.0, 1e-9) << k;
    }
    ZD::wlanHTSTF(&engine, cfg, y);
    EXPECT_EQ(y.size(0), 160);
    EXPECT_NEAR(meanPower(y), 1.0, 1e-12);
}

TEST_F(HTFields, TrainingFieldsRefuseBandwidthsOtherThan20And40MHz)
{
    ZD::wlanHTConfig cfg = htConfig();
    ZD::config::assign(cfg.ChannelBandwidth, "CBW80");
    array<creal_T, 2> y;
    using Field = void (*)(ZuvevuriruZedudored*, const ZD::wlanHTConfig&, array<creal_T, 2>&);
    // The Field type selects, among the overloads of each name, the one taking the engine. FAIL()
    // returns from the test, so if the first field does not refuse, the second is not tried.
    for (Field field : {Field{ZD::wlanHTSTF}, Field{ZD::wlanHTLTF}}) {
        try {
            field(&engine, cfg, y);
            FAIL() << "no refusal";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("CBW80"), std::string::npos) << e.what();
        }
    }
    // More transmit chains than the pre-HT cyclic shifts hold (five).
    cfg = htConfig();
    cfg.NumTransmitAntennas = 6.0;
    EXPECT_THROW(ZD::wlanHTSIG(&engine, cfg, y), std::invalid_argument);
}

}  // namespace
