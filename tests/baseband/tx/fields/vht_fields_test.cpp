// VHT-SIG-A, VHT-LTF and VHT-SIG-B against the standard's bit layouts,
// sequences and mapping matrix, demodulated from the waveforms.
#include "baseband/tx/fields/vht_ltf.h"
#include "baseband/tx/fields/vht_sig_a.h"
#include "baseband/tx/fields/vht_sig_b.h"
#include "baseband/tx/fields/vht_stf.h"
#include "baseband/tx/fields/stream_field_scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <utility>
#include <tuple>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"

namespace {

using namespace field_test;
using ZD::coder::array;

// Base configuration for one BCC user without beamforming. With group ID and partial AID at zero,
// a default SigA already matches most of its VHT-SIG-A bits, so a test sets just the members it
// changes.
ZD::wlanVHTConfig suConfig(const char* bandwidth)
{
    ZD::wlanVHTConfig cfg;
    cfg.init();
    cfg.ChannelBandwidth = zdtest::text(bandwidth);
    cfg.ChannelCoding = zdtest::texts({"BCC"});
    cfg.GroupID = 0.0;
    cfg.PartialAID = 0.0;
    cfg.Beamforming = false;
    return cfg;
}

// Two users at positions 0 and 2 with 2 and 1 space-time streams.
ZD::wlanVHTConfig muConfig()
{
    // The stream counts add up to 3, the number of antennas, so the streams can go straight to the
    // antennas.
    ZD::wlanVHTConfig cfg = suConfig("CBW20");
    cfg.NumUsers = 2.0;
    cfg.UserPositions = zdtest::row({0.0, 2.0});
    cfg.NumSpaceTimeStreams = zdtest::row({2.0, 1.0});
    cfg.NumTransmitAntennas = 3.0;
    cfg.MCS = zdtest::row({0.0, 0.0});
    // The two users differ in coding so that a swap of their coding bits shows in VHT-SIG-A.
    cfg.ChannelCoding = zdtest::texts({"LDPC", "BCC"});
    cfg.APEPLength = zdtest::row({100.0, 100.0});
    // Group IDs 1 to 62 denote multi-user PPDUs, while 0 and 63 are for single-user ones.
    cfg.GroupID = 5.0;
    return cfg;
}

// VHT-SIG-A1 and A2 of 21.3.8.3.3: 34 bits before the CRC.
struct SigA {
    // Bandwidth code: 0 for 20 MHz, 1 for 40 MHz, 2 for 80 MHz.
    unsigned bw = 0;
    int stbc = 0;
    unsigned groupId = 0;
    unsigned nstsAid = 0;  // bits 10-21: SU NSTS - 1 and the partial AID, MU four NSTS fields
    int shortGI = 0;
    int disambiguation = 0;
    // For one user, 1 means LDPC. For several, the bit belongs to the user at position 0.
    int coding = 0;
    int ldpcExtra = 0;
    unsigned mcsOrCodings = 0;  // A2 bits 4-7
    int beamformed = 0;
};

// Lays the fields out in transmission order, low-order bits first: 24 bits make up A1 and 10 bits
// start A2. The CRC and the tail bring the total to 48, which is 24 for each of the two BPSK
// symbols at rate 1/2. The literal ones are reserved bits, so changing the order or dropping one
// shifts what follows and alters the CRC.
Bits sigABits(const SigA& f)
{
    Bits b;
    append(b, f.bw, 2);
    b.push_back(1);
    b.push_back(f.stbc);
    append(b, f.groupId, 6);
    append(b, f.nstsAid, 12);
    b.push_back(0);  // TXOP_PS_NOT_ALLOWED
    b.push_back(1);
    b.push_back(f.shortGI);
    b.push_back(f.disambiguation);
    b.push_back(f.coding);
    b.push_back(f.ldpcExtra);
    append(b, f.mcsOrCodings, 4);
    b.push_back(f.beamformed);
    b.push_back(1);
    return withCrcAndTail(b);
}

// GoogleTest creates a new fixture for each test, so the engine's state is not carried from one
// test to another.
class VHTFields : public ::testing::Test {
protected:
    // Some builder overloads take the engine itself, others the persistent data behind
    // getStackData()->pd. The tests of kept fields use both.
    ZuvevuriruZedudored engine;

    // Symbol 1 BPSK, symbol 2 QBPSK.
    Bits sigASymbols(const ZD::wlanVHTConfig& cfg, int subchannels)
    {
        array<creal_T, 2> y;
        ZD::wlanVHTSIGA(&engine, cfg, y);
        // Power is measured over the FFT bodies without the guard intervals, summed over the
        // antennas, so it stays at 1 whatever the antenna count.
        EXPECT_NEAR(bodyPower(y, 64 * subchannels, 2), 1.0, 1e-12);
        return twoSymbolSigBits(y, subchannels, cfg.NumTransmitAntennas, false);
    }
};

TEST_F(VHTFields, SignalABitsOfSingleUserPPDUs)
{
    // MCS 9 goes into the four bits 4 to 7 of A2 unchanged, and one stream is sent as NSTS - 1 =
    // 0.
    ZD::wlanVHTConfig cfg = suConfig("CBW80");
    cfg.MCS = zdtest::row({9.0});
    SigA want;
    want.bw = 2;
    want.mcsOrCodings = 9;
    EXPECT_EQ(sigASymbols(cfg, 4), sigSymbols(sigABits(want)));

    // Short GI with 19 data symbols: ceil((16 + 8 x 56 + 6) / 26) = 19; a
    // beamformed custom mapping.
    cfg = suConfig("CBW20");
    // The disambiguation bit is set with short GI when the symbol count is 9 modulo 10. 56 octets
    // give 19 symbols, so the bit is 1.
    cfg.GuardInterval = zdtest::text("Short");
    cfg.APEPLength = zdtest::row({56.0});
    cfg.PartialAID = 275.0;
    cfg.GroupID = 63.0;
    cfg.set_SpatialMapping();
    cfg.Beamforming = true;
    // The one-entry matrix of value 1 leaves the waveform as it would be without mapping, so what
    // changes is the beamformed bit.
    array<creal_T, 3> m;
    m.set_size(1, 1, 1);
    m[0] = {1.0, 0.0};
    cfg.set_SpatialMappingMatrix(m);
    want = SigA{};
    want.groupId = 63;
    // NSTS - 1 = 0 takes the low three bits and the partial AID the nine above them: 275 << 3 =
    // 2200, which fits the 12-bit field.
    want.nstsAid = 275u << 3;
    want.shortGI = 1;
    want.disambiguation = 1;
    want.beamformed = 1;
    EXPECT_EQ(sigASymbols(cfg, 1), sigSymbols(sigABits(want)));
    // ceil((16 + 8 x 60 + 6) / 26) = 20, and 20 modulo 10 is 0, so the disambiguation bit clears
    // although short GI stays on.
    cfg.APEPLength = zdtest::row({60.0});  // 20 data symbols
    want.disambiguation = 0;
    EXPECT_EQ(sigASymbols(cfg, 1), sigSymbols(sigABits(want)));

    // STBC over two space-time streams.
    cfg = suConfig("CBW20");
    cfg.STBC = true;
    cfg.NumTransmitAntennas = 2.0;
    cfg.NumSpaceTimeStreams = zdtest::row({2.0});
    want = SigA{};
    want.stbc = 1;
    // The field counts space-time streams, not spatial streams: two of them give 2 - 1 = 1 even
    // though STBC carries one spatial stream.
    want.nstsAid = 1;
    EXPECT_EQ(sigASymbols(cfg, 1), sigSymbols(sigABits(want)));

    // LDPC sends its coding bit and the configuration's extra-symbol flag.
    cfg = suConfig("CBW40");
    cfg.ChannelCoding = zdtest::texts({"LDPC"});
    coder::array<double, 2> pad, psdu;
    double txTime = 0.0, extra = 0.0;
    // The expected flag comes from the configuration's own length calculation, so this checks that
    // the field agrees with it rather than pinning a fixed value.
    cfg.validateMCSLengthTxTime(pad, psdu, txTime, extra);
    want = SigA{};
    want.bw = 1;
    want.coding = 1;
    want.ldpcExtra = extra != 0.0 ? 1 : 0;
    EXPECT_EQ(sigASymbols(cfg, 2), sigSymbols(sigABits(want)));
}

TEST_F(VHTFields, SignalABitsOfAMultiUserPPDU)
{
    const ZD::wlanVHTConfig cfg = muConfig();
    coder::array<double, 2> pad, psdu;
    double txTime = 0.0, extra = 0.0;
    cfg.validateMCSLengthTxTime(pad, psdu, txTime, extra);
    SigA want;
    want.groupId = 5;
    // Three bits for each position, holding the stream count itself and not the count minus one: 2
    // + 64 = 66. Positions 1 and 3 have no user and stay at 0.
    want.nstsAid = 2 | (1u << 6);  // position 0: 2 streams, position 2: 1 stream
    want.coding = 1;               // position 0 is LDPC
    want.ldpcExtra = extra != 0.0 ? 1 : 0;
    // The value is 1 + 4 + 8 = 13. An empty position sends 1, the same as LDPC, so only the BCC
    // user at position 2 gives a 0.
    want.mcsOrCodings = 1 | 0 << 1 | 1 << 2 | 1 << 3;  // position 1 empty, 2 BCC, 3 empty, reserved 1
    // Beamforming is false in this configuration, yet the bit is 1 because it is reserved and set
    // to 1 in a multi-user PPDU.
    want.beamformed = 1;
    EXPECT_EQ(sigASymbols(cfg, 1), sigSymbols(sigABits(want)));
}

TEST_F(VHTFields, SignalARefusesUserPositionsOutside0To3AndMoreThanFourUsers)
{
    array<creal_T, 2> y;
    // Returns the message of the refusal. The fallback text has no digits, so a configuration that
    // is accepted fails the searches for a number below. Another exception type is not caught here
    // and fails the test by itself.
    auto refusal = [&](const ZD::wlanVHTConfig& cfg) {
        try {
            ZD::wlanVHTSIGA(&engine, cfg, y);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no refusal");
    };
    ZD::wlanVHTConfig cfg = muConfig();
    cfg.UserPositions = zdtest::row({0.0, 4.0});
    EXPECT_NE(refusal(cfg).find("4"), std::string::npos) << refusal(cfg);
    cfg.UserPositions = zdtest::row({-1.0, 2.0});
    EXPECT_NE(refusal(cfg).find("-1"), std::string::npos) << refusal(cfg);
    // Both positions are in range, but two users cannot share one, so the duplicate has to be
    // refused too.
    cfg.UserPositions = zdtest::row({2.0, 2.0});
    EXPECT_NE(refusal(cfg).find("2"), std::string::npos) << refusal(cfg);
    cfg = muConfig();
    cfg.NumUsers = 5.0;
    // Five users cannot have distinct positions within 0 to 3, so a repeat is unavoidable here.
    // The message is expected to contain the user count, 5.
    cfg.UserPositions = zdtest::row({0.0, 1.0, 2.0, 3.0, 3.0});
    cfg.NumSpaceTimeStreams = zdtest::row({1.0, 1.0, 1.0, 1.0, 1.0});
    cfg.NumTransmitAntennas = 5.0;
    EXPECT_NE(refusal(cfg).find("5"), std::string::npos) << refusal(cfg);
}

TEST_F(VHTFields, LongTrainingFieldUsesTheStreamRowOnDataAndTheFirstRowOnPilots)
{
    for (int streams : {1, 2, 3, 4}) {
        ZD::wlanVHTConfig cfg = suConfig("CBW20");
        cfg.NumSpaceTimeStreams = zdtest::row({static_cast<double>(streams)});
        cfg.NumTransmitAntennas = streams;
        array<creal_T, 2> y;
        ZD::wlanVHTLTF(&engine, cfg, y);
        // Three streams need four training symbols, because the mapping matrix they use is 4 by 4.
        // The other counts tested use as many symbols as streams.
        const int symbols = streams == 3 ? 4 : streams;
        ASSERT_EQ(y.size(0), 80 * symbols);
        ASSERT_EQ(y.size(1), streams);
        EXPECT_NEAR(bodyPower(y, 64, symbols), 1.0, 1e-12);
        // Cyclic shifts in samples at 20 MHz, where one sample lasts 50 ns: -8 samples are -400
        // ns.
        const double shifts[4] = {0.0, -8.0, -4.0, -12.0};
        // Size of a tone after an unscaled 64-point FFT when unit power is shared by 56 tones on
        // each stream. For one stream, 56 x (64 / sqrt(56))^2 / 64^2 = 1.
        const double tone = 64.0 / std::sqrt(56.0 * streams);
        const std::vector<int> l = standardHTLTF20();
        for (int i = 0; i < streams; ++i) {
            for (int n = 0; n < symbols; ++n) {
                // The offset skips the 16-sample guard interval of symbol n, so the window covers
                // exactly the 64 samples of its body.
                const std::vector<cd> x = demodulate(y, i, 16 + 80 * n, 64);
                for (int k = -32; k < 32; ++k) {
                    const bool pilot = std::abs(k) == 7 || std::abs(k) == 21;
                    // Pilots take row 0 on every stream, while data tones take the stream's own
                    // row. Using row i for both would fail on the pilots of the later streams.
                    const int weight = pilot ? kPHTLTF[0][n] : kPHTLTF[i][n];
                    // The sequence runs from tone -28 to 28, so tone k is at index k + 28. Tones
                    // further out must be silent.
                    const int want = std::abs(k) <= 28 ? l[static_cast<std::size_t>(k + 28)] * weight : 0;
                    const cd got = unshift(x[static_cast<std::size_t>(k + 32)], k, shifts[i], 64);
                    EXPECT_NEAR(std::abs(got - cd(want * tone, 0.0)), 0.0, 1e-9)
                        << streams << " " << i << " " << n << " " << k;
                }
            }
        }
    }
    // Two users of 2 and 1 streams are one field of 3 streams.
    ZD::wlanVHTConfig mu = muConfig();
    ZD::wlanVHTConfig su = suConfig("CBW20");
    su.NumSpaceTimeStreams = zdtest::row({3.0});
    su.NumTransmitAntennas = 3.0;
    array<creal_T, 2> a, b;
    ZD::wlanVHTLTF(&engine, mu, a);
    ZD::wlanVHTLTF(&engine, su, b);
    ASSERT_EQ(a.numel(), b.numel());
    // The arrays are stored column by column, so linear index i is row i % rows of column i /
    // rows.
    for (int i = 0; i < a.numel(); ++i)
        EXPECT_EQ(sample(a, i % a.size(0), i / a.size(0)), sample(b, i % b.size(0), i / b.size(0)));
}

TEST_F(VHTFields, LongTrainingFieldHasUnitPowerAtEveryBandwidth)
{
    struct Case {
        const char* bandwidth;
        int rows;
    };
    // One symbol has 80 samples for each 20 MHz, of which four fifths are the FFT body: 640
    // samples at 160 MHz leave 512.
    for (const Case c : {Case{"CBW20", 80}, Case{"CBW40", 160}, Case{"CBW80", 320}, Case{"CBW160", 640}}) {
        array<creal_T, 2> y;
        ZD::wlanVHTLTF(&engine, suConfig(c.bandwidth), y);
        EXPECT_EQ(y.size(0), c.rows) << c.bandwidth;
        EXPECT_NEAR(bodyPower(y, c.rows * 4 / 5, 1), 1.0, 1e-12) << c.bandwidth;
        ZD::wlanVHTSIGB(&engine, suConfig(c.bandwidth), y);
        EXPECT_EQ(y.size(0), c.rows) << c.bandwidth;
        EXPECT_NEAR(bodyPower(y, c.rows * 4 / 5, 1), 1.0, 1e-12) << c.bandwidth;
    }
}

// One VHT-SIG-B tone plan: data tones and pilot tones in ascending order.
struct SigBPlan {
    // FFT length. Tones run from -n/2 to n/2 - 1, so tone k is at index k + n/2 of a demodulated
    // symbol.
    int n;
    // The order matters: coded and interleaved bit i is compared with tone data[i].
    std::vector<int> data;
    std::vector<int> pilots;
    // Runs parallel to pilots: entry i is the sign of pilots[i].
    std::vector<int> pilotValues;
    // Column count of the interleaver for one segment: 52 bits in 13 columns, 108 in 18 and 234 in
    // 26 give 4, 6 and 9 rows.
    int interleaverColumns;
};

SigBPlan sigBPlan(int subchannels)
{
    SigBPlan p;
    p.n = 64 * subchannels;
    if (subchannels == 1) {
        p.data = htDataTones20();
        p.pilots = {-21, -7, 7, 21};
        p.pilotValues = {1, 1, 1, -1};
        p.interleaverColumns = 13;
    } else if (subchannels == 2) {
        // 57 tones on each side less three pilots leave 2 x 54 = 108 data tones.
        for (int k = -58; k <= 58; ++k) {
            if (std::abs(k) >= 2 && std::abs(k) != 11 && std::abs(k) != 25 && std::abs(k) != 53) p.data.push_back(k);
        }
        p.pilots = {-53, -25, -11, 11, 25, 53};
        p.pilotValues = {1, 1, 1, -1, -1, 1};
        p.interleaverColumns = 18;
    } else {
        // 80 MHz, or its plan at -128 and +128 for each segment of 160 MHz.
        const std::vector<int> centres = subchannels == 4 ? std::vector<int>{0} : std::vector<int>{-128, 128};
        // The lower centre comes first, which keeps the tones ascending and matches the segment
        // order sigBDataBits returns. Each centre adds 234 data tones and 8 pilots, so 160 MHz has
        // 468 data tones.
        for (int c : centres) {
            for (int k = -122; k <= 122; ++k) {
                const int a = std::abs(k);
                if (a >= 2 && a != 11 && a != 39 && a != 75 && a != 103) p.data.push_back(c + k);
            }
            for (int k : {-103, -75, -39, -11, 11, 39, 75, 103}) p.pilots.push_back(c + k);
            for (int v : {1, 1, 1, -1, -1, 1, 1, 1}) p.pilotValues.push_back(v);
        }
        p.interleaverColumns = 26;
    }
    return p;
}

// The data-tone bits of one user's VHT-SIG-B: repeated over the bandwidth,
// coded, split bit by bit into two 80 MHz segments at 160 MHz (21.3.10.7) and
// interleaved per segment, lower segment first.
Bits sigBDataBits(const Bits& bits, int subchannels)
{
    // The repetition fills the data tones exactly at rate 1/2: 26 bits give 52 coded bits at 20
    // MHz, 2 x 27 = 54 give 108 at 40 MHz, and 4 x 29 = 116 plus one pad bit give 234 at 80 MHz.
    Bits block;
    const int copies = subchannels == 1 ? 1 : subchannels == 2 ? 2 : 4;
    for (int c = 0; c < copies; ++c) block = concat(block, bits);
    if (copies == 4) block.push_back(0);
    // At 160 MHz the padded 117-bit block is sent twice and coded in one run: 234 bits become 468.
    const Bits input = subchannels == 8 ? concat(block, block) : block;
    const Bits coded = convolve(input);
    const int columns = sigBPlan(subchannels).interleaverColumns;
    if (subchannels != 8) return interleaveBPSK(coded, columns);
    Bits segments[2];
    // Even coded bits go to the lower segment and odd ones to the upper, 234 each. The split must
    // come before interleaving, which works on one segment at a time.
    for (std::size_t i = 0; i < coded.size(); ++i) segments[i % 2].push_back(coded[i]);
    return concat(interleaveBPSK(segments[0], columns), interleaveBPSK(segments[1], columns));
}

cd rotationOf(int k, int subchannels)
{
    // Turns a tone into the index of its 20 MHz subchannel. At 80 MHz, tone -128 gives 0, -1 gives
    // 127 / 64 = 1, 0 gives 2 and 127 gives 3. The offset is added first to keep the dividend from
    // going negative, since integer division rounds towards zero.
    return legacyRotation((k + 32 * subchannels) / 64, subchannels);
}

// Checks column `col` of a VHT-SIG-B field: data tones the BPSK of the coded
// and interleaved `bits` (repeated as the bandwidth asks) times `dataSign`,
// pilots unweighted, after undoing the stream's shift.
void expectSigB(const array<creal_T, 2>& y, int col, int subchannels, const Bits& bits, int dataSign, double shift,
                double tone)
{
    const SigBPlan p = sigBPlan(subchannels);
    const Bits coded = sigBDataBits(bits, subchannels);
    // Guards the indexing of coded below. A failed ASSERT leaves just this helper, so the calling
    // test carries on.
    ASSERT_EQ(coded.size(), p.data.size());
    const std::vector<cd> x = demodulate(y, col, p.n / 4, p.n);
    for (std::size_t i = 0; i < p.data.size(); ++i) {
        const int k = p.data[i];
        // Undoes the shift and then the subchannel rotation, after which a correct tone is real.
        const cd got = unshift(x[static_cast<std::size_t>(k + p.n / 2)], k, shift, p.n) / rotationOf(k, subchannels);
        // Bit 0 maps to -1 and bit 1 to +1. The sign of the first matrix column applies to data
        // tones alone, and the pilot check below leaves it out.
        EXPECT_NEAR(std::abs(got - cd(dataSign * (2 * coded[i] - 1) * tone, 0.0)), 0.0, 1e-9) << "data tone " << k;
    }
    for (std::size_t i = 0; i < p.pilots.size(); ++i) {
        const int k = p.pilots[i];
        const cd got = unshift(x[static_cast<std::size_t>(k + p.n / 2)], k, shift, p.n) / rotationOf(k, subchannels);
        EXPECT_NEAR(std::abs(got - cd(p.pilotValues[i] * tone, 0.0)), 0.0, 1e-9) << "pilot " << k;
    }
}

// 21.3.8.3.6, Table 21-14: length in 4-octet units, then reserved ones (SU) or
// the MCS (MU), then six tail zeros.
Bits sigBBits(unsigned length, int lengthBits, int reservedOnes, int mcs)
{
    // A negative mcs selects the single-user layout, and otherwise reservedOnes is ignored.
    // Examples with the tail: 17 + 3 + 6 = 26 bits at 20 MHz, 21 + 2 + 6 = 29 at 80 MHz, and 19 +
    // 4 + 6 = 29 for a multi-user PPDU at 80 MHz.
    Bits b;
    append(b, length, lengthBits);
    if (mcs < 0) {
        for (int i = 0; i < reservedOnes; ++i) b.push_back(1);
    } else {
        append(b, static_cast<unsigned>(mcs), 4);
    }
    append(b, 0, 6);
    return b;
}

TEST_F(VHTFields, SignalBCarriesTheLengthAsTheStandardLaysItOut)
{
    ZD::wlanVHTConfig cfg = suConfig("CBW20");
    // Not a multiple of four, so the rounding shows: 1001 / 4 = 250.25 is sent as 251.
    cfg.APEPLength = zdtest::row({1001.0});
    array<creal_T, 2> y;
    ZD::wlanVHTSIGB(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 80);
    expectSigB(y, 0, 1, sigBBits(251, 17, 3, -1), 1, 0.0, 64.0 / std::sqrt(56.0));

    cfg = suConfig("CBW80");
    cfg.APEPLength = zdtest::row({1000.0});
    ZD::wlanVHTSIGB(&engine, cfg, y);
    // The power is shared by all occupied tones, 234 data and 8 pilot tones at 80 MHz, hence 242.
    expectSigB(y, 0, 4, sigBBits(250, 21, 2, -1), 1, 0.0, 256.0 / std::sqrt(242.0));

    cfg = suConfig("CBW160");
    cfg.APEPLength = zdtest::row({1000.0});
    ZD::wlanVHTSIGB(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 640);
    expectSigB(y, 0, 8, sigBBits(250, 21, 2, -1), 1, 0.0, 512.0 / std::sqrt(484.0));

    // A null data packet sends the fixed pattern of its bandwidth.
    cfg = suConfig("CBW40");
    cfg.APEPLength = zdtest::row({0.0});
    ZD::wlanVHTSIGB(&engine, cfg, y);
    // 21 pattern bits and six tail zeros make the 27 bits of a 40 MHz field. The pattern replaces
    // both the length and the reserved bits.
    Bits ndp = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1};
    append(ndp, 0, 6);
    expectSigB(y, 0, 2, ndp, 1, 0.0, 128.0 / std::sqrt(114.0));
}

TEST_F(VHTFields, SignalBOfAMultiUserPPDUCarriesEachUsersLengthAndMCS)
{
    ZD::wlanVHTConfig cfg = muConfig();
    cfg.ChannelBandwidth = zdtest::text("CBW80");
    // One stream for each user and as many antennas as streams, so column 0 holds the first user's
    // field and column 1 the second's.
    cfg.NumSpaceTimeStreams = zdtest::row({1.0, 1.0});
    cfg.NumTransmitAntennas = 2.0;
    cfg.MCS = zdtest::row({9.0, 3.0});
    cfg.APEPLength = zdtest::row({4.0, 100.0});
    array<creal_T, 2> y;
    ZD::wlanVHTSIGB(&engine, cfg, y);
    const double tone = 256.0 / std::sqrt(2.0 * 242.0);
    // 4 octets are one unit and 100 octets are 25. Different lengths and MCS values show up any
    // mix of the two users.
    expectSigB(y, 0, 4, sigBBits(1, 19, 0, 9), 1, 0.0, tone);
    expectSigB(y, 1, 4, sigBBits(25, 19, 0, 3), 1, -32.0, tone);  // -400 ns at 80 MHz
}

// The VHT-SIG-B data tones are weighted by the first column of P_VHTLTF
// (1, 1, 1, -1 for four streams, 1 .. 1, -1 for eight), its pilot tones by the
// first row as in the VHT-LTF: the pilots of stream 4 are not negated.
TEST_F(VHTFields, SignalBNegatesTheDataOfStreamFourButNotItsPilots)
{
    ZD::wlanVHTConfig cfg = suConfig("CBW20");
    cfg.NumSpaceTimeStreams = zdtest::row({4.0});
    cfg.NumTransmitAntennas = 4.0;
    cfg.APEPLength = zdtest::row({1000.0});
    array<creal_T, 2> y;
    ZD::wlanVHTSIGB(&engine, cfg, y);
    ASSERT_EQ(y.size(1), 4);
    const double shifts[4] = {0.0, -8.0, -4.0, -12.0};
    const double tone = 64.0 / std::sqrt(4.0 * 56.0);
    // Only the fourth stream expects negated data. Its pilots are still checked against the plain
    // values inside expectSigB.
    for (int i = 0; i < 4; ++i) expectSigB(y, i, 1, sigBBits(250, 17, 3, -1), i == 3 ? -1 : 1, shifts[i], tone);

    // With six streams the first column of P is all ones.
    cfg.NumSpaceTimeStreams = zdtest::row({6.0});
    cfg.NumTransmitAntennas = 6.0;
    ZD::wlanVHTSIGB(&engine, cfg, y);
    // The first four shifts are those of the four-stream case. The last two are -350 ns and -650
    // ns at 50 ns a sample.
    const double shifts6[6] = {0.0, -8.0, -4.0, -12.0, -7.0, -13.0};
    for (int i = 0; i < 6; ++i) {
        expectSigB(y, i, 1, sigBBits(250, 17, 3, -1), 1, shifts6[i], 64.0 / std::sqrt(6.0 * 56.0));
    }
}

// The 40 and 80 MHz sequences with their subchannel rotations (1, j; 1, -1, -1, -1).
TEST_F(VHTFields, LongTrainingFieldCarriesTheWideSequences)
{
    struct Case {
        const char* bandwidth;
        int subchannels;
        std::vector<int> sequence;
    };
    const Case cases[] = {{"CBW40", 2, standardHTLTF40()}, {"CBW80", 4, standardVHTLTF80()}};
    for (const Case& c : cases) {
        const int n = 64 * c.subchannels;
        // Highest tone of the sequence: 117 entries give 58 and 245 give 122. The check below
        // makes sure the length is odd, so that the middle entry is tone 0.
        const int half = static_cast<int>(c.sequence.size()) / 2;
        ASSERT_EQ(static_cast<int>(c.sequence.size()), 2 * half + 1);
        array<creal_T, 2> y;
        ZD::wlanVHTLTF(&engine, suConfig(c.bandwidth), y);
        const std::vector<cd> x = demodulate(y, 0, n / 4, n);
        const double tone = n / std::sqrt(static_cast<double>(c.subchannels == 2 ? 114 : 242));
        for (int k = -n / 2; k < n / 2; ++k) {
            const int want = std::abs(k) <= half ? c.sequence[static_cast<std::size_t>(k + half)] : 0;
            // The single stream has no cyclic shift, so dividing by the rotation is enough to get
            // back the sequence values.
            const cd got = x[static_cast<std::size_t>(k + n / 2)] / rotationOf(k, c.subchannels);
            EXPECT_NEAR(std::abs(got - cd(want * tone, 0.0)), 0.0, 1e-9) << c.bandwidth << " subcarrier " << k;
        }
    }
}

// A builder that keeps its last VHT-STF, VHT-LTF and VHT-SIG-B gives, through
// a run of configurations each differing from the one before in one member a
// field is built from, and back again, the same samples as a fresh builder.
TEST_F(VHTFields, KeptFieldsFollowEveryMemberTheyAreBuiltFrom)
{
    using ZD::wlanVHTConfig;
    // Each entry holds its own copy of the configuration, so later edits to cfg leave the earlier
    // steps alone. The text names the change and appears in failure messages.
    std::vector<std::pair<const char*, wlanVHTConfig>> run;
    wlanVHTConfig cfg = suConfig("CBW80");
    cfg.APEPLength = zdtest::row({3000.0});
    cfg.MCS = zdtest::row({7.0});
    run.emplace_back("first", cfg);
    cfg.MCS = zdtest::row({8.0});
    run.emplace_back("MCS", cfg);
    // A step of four octets is what it takes to change the length sent: 3000 gives 750 and 3004
    // gives 751.
    cfg.APEPLength = zdtest::row({3004.0});
    run.emplace_back("APEP length", cfg);
    cfg.NumSpaceTimeStreams = zdtest::row({2.0});
    cfg.NumTransmitAntennas = 2.0;
    run.emplace_back("streams and antennas", cfg);
    cfg.NumTransmitAntennas = 3.0;
    // Three antennas for two streams need a mapping that spreads the streams, here Fourier.
    cfg.SpatialMapping = zdtest::text("Fourier");
    run.emplace_back("mapping", cfg);
    cfg.SpatialMapping = zdtest::text("Custom");
    cfg.SpatialMappingMatrix.set_size(2, 3, 1);
    for (int i = 0; i < 6; ++i) cfg.SpatialMappingMatrix[i] = {0.5 + 0.1 * i, -0.2 * i};
    run.emplace_back("matrix", cfg);
    // The matrix keeps its size and all other entries, so a builder that compares only the
    // mapping's name or the matrix's shape would reuse stale samples here.
    cfg.SpatialMappingMatrix[4] = {0.5, 0.25};
    run.emplace_back("one matrix entry", cfg);
    cfg.ChannelBandwidth = zdtest::text("CBW40");
    run.emplace_back("bandwidth", cfg);
    run.emplace_back("two users", muConfig());
    wlanVHTConfig mu = muConfig();
    mu.MCS = zdtest::row({0.0, 3.0});
    run.emplace_back("second user's MCS", mu);
    // Back to a single user with the same total of three streams. The change of user count must
    // still rebuild VHT-SIG-B, whose layout differs between the two cases.
    mu.NumUsers = 1.0;
    mu.NumSpaceTimeStreams = zdtest::row({3.0});
    mu.MCS = zdtest::row({0.0});
    mu.APEPLength = zdtest::row({100.0});
    run.emplace_back("users", mu);
    // Returning to the first configuration checks that nothing from the steps in between, such as
    // another bandwidth or antenna count, is left in the kept fields.
    run.push_back(run.front());

    // Declared outside the loop so that its contents last from one configuration to the next. The
    // fresh one is created anew in each pass.
    ZD::wlan::internal::StreamFieldScratch kept;
    for (const auto& [change, c] : run) {
        array<creal_T, 2> stf, ltf, sigB, freshSTF, freshLTF, freshSIGB;
        ZD::wlanVHTSTF(*engine.getStackData()->pd, c, kept, stf);
        ZD::wlanVHTLTF(*engine.getStackData()->pd, c, kept, ltf);
        ZD::wlanVHTSIGB(*engine.getStackData()->pd, c, kept, sigB);
        ZD::wlan::internal::StreamFieldScratch fresh;
        ZD::wlanVHTSTF(*engine.getStackData()->pd, c, fresh, freshSTF);
        ZD::wlanVHTLTF(&engine, c, freshLTF);
        ZD::wlanVHTSIGB(&engine, c, freshSIGB);
        // The tuples hold pointers, so the sample arrays are compared in place and not copied.
        for (const auto& [got, want, field] :
             {std::tuple{&stf, &freshSTF, "VHT-STF"}, std::tuple{&ltf, &freshLTF, "VHT-LTF"},
              std::tuple{&sigB, &freshSIGB, "VHT-SIG-B"}}) {
            ASSERT_EQ(got->size(0), want->size(0)) << field << " after " << change;
            ASSERT_EQ(got->size(1), want->size(1)) << field << " after " << change;
            // The comparison is bit for bit, without a tolerance, so even a zero of the other sign
            // fails. The size checks above must come first, because the byte count is taken from
            // the fresh field alone.
            EXPECT_EQ(std::memcmp(got->data(), want->data(), sizeof(creal_T) * static_cast<std::size_t>(want->numel())), 0)
                << field << " after " << change;
        }
    }
}


// A builder that keeps its last VHT-SIG-A gives, through a run of
// configurations each differing from the one before in one member the field
// is built from (some change its bits, some only its chains or tone plan),
// and back again, the same samples as a fresh builder.
TEST_F(VHTFields, KeptSigAFollowsEveryMemberItIsBuiltFrom)
{
    using ZD::wlanVHTConfig;
    std::vector<std::pair<const char*, wlanVHTConfig>> run;
    wlanVHTConfig cfg = suConfig("CBW80");
    cfg.ChannelCoding = zdtest::texts({"LDPC"});
    cfg.APEPLength = zdtest::row({3000.0});
    cfg.MCS = zdtest::row({7.0});
    run.emplace_back("first", cfg);
    // The same configuration twice in a row, so that the field is also asked for when nothing has
    // changed.
    run.emplace_back("nothing", cfg);
    cfg.MCS = zdtest::row({8.0});
    run.emplace_back("MCS", cfg);
    // VHT-SIG-A does not carry this length. It can act on the bits only through the symbol count,
    // by way of the LDPC extra-symbol flag or, with short GI, the disambiguation bit.
    cfg.APEPLength = zdtest::row({20.0});
    run.emplace_back("APEP length", cfg);
    cfg.GuardInterval = zdtest::text("Short");
    run.emplace_back("guard interval", cfg);
    cfg.PartialAID = 275.0;
    run.emplace_back("partial AID", cfg);
    cfg.GroupID = 63.0;
    run.emplace_back("group ID", cfg);
    cfg.ChannelCoding = zdtest::texts({"BCC"});
    run.emplace_back("coding", cfg);
    cfg.NumSpaceTimeStreams = zdtest::row({2.0});
    cfg.NumTransmitAntennas = 2.0;
    run.emplace_back("streams and antennas", cfg);
    cfg.NumTransmitAntennas = 3.0;
    cfg.SpatialMapping = zdtest::text("Fourier");
    run.emplace_back("antennas", cfg);
    cfg.STBC = true;
    cfg.NumSpaceTimeStreams = zdtest::row({2.0});
    run.emplace_back("STBC", cfg);
    cfg.STBC = false;
    cfg.SpatialMapping = zdtest::text("Custom");
    cfg.SpatialMappingMatrix.set_size(2, 3, 1);
    for (int i = 0; i < 6; ++i) cfg.SpatialMappingMatrix[i] = {0.5 + 0.1 * i, -0.2 * i};
    cfg.Beamforming = true;
    run.emplace_back("beamforming", cfg);
    cfg.ChannelBandwidth = zdtest::text("CBW40");
    run.emplace_back("bandwidth", cfg);
    run.emplace_back("two users", muConfig());
    wlanVHTConfig mu = muConfig();
    // Same users and streams, moved from positions 0 and 2 to 1 and 3: the stream field changes
    // from 2 | 1 << 6 to 2 << 3 | 1 << 9, and the coding bits move as well.
    mu.UserPositions = zdtest::row({1.0, 3.0});
    run.emplace_back("user positions", mu);
    run.push_back(run.front());

    ZD::wlan::internal::SigFieldScratch kept;
    for (const auto& [change, c] : run) {
        array<creal_T, 2> sigA, fresh;
        ZD::wlanVHTSIGA(*engine.getStackData()->pd, c, kept, sigA);
        // This overload takes no scratch, so its result does not depend on what kept holds from
        // earlier configurations.
        ZD::wlanVHTSIGA(*engine.getStackData()->pd, c, fresh);
        ASSERT_EQ(sigA.size(0), fresh.size(0)) << "after " << change;
        ASSERT_EQ(sigA.size(1), fresh.size(1)) << "after " << change;
        EXPECT_EQ(std::memcmp(sigA.data(), fresh.data(), sizeof(creal_T) * static_cast<std::size_t>(fresh.numel())), 0)
            << "after " << change;
    }
}

}  // namespace
