// L-SIG and HE-SIG-A of HE PPDUs against the standard's bit layouts, worked
// TXTIME/LENGTH values and tone plans; the signalling refusals.
#include "baseband/tx/fields_he/l_sig_he.h"
#include "baseband/tx/fields_he/sig_a_he.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/parameters/txtime_he.h"
#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"
#include "tests/baseband/tx/fields_he/refusal_cases.h"

namespace {

using namespace field_test;
using zdtest::row;
using zdtest::text;
using ZD::wlan::internal::kHESIGABits;
using SigA = std::array<signed char, kHESIGABits>;

// The starting point of the single-user cases: guard interval 3.2, 4x HE-LTF, one stream. Changing
// one of these defaults alters the expected bits and durations of many tests below.
ZD::wlanHESUConfig heSU(bool extendedRange = false, const char* bandwidth = "CBW20", const char* coding = "LDPC")
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(text(bandwidth), 3.2, text(coding), 4, 1, row({0}), row({1}), extendedRange, false, 10, text("Direct"),
               false);
    return cfg;
}

ZD::wlanHEMUConfig heMU(std::initializer_list<double> codes)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(row(codes), 3.2, 1, 4, 0);
    return cfg;
}

// The smallest APEP length that gives `symbols` data symbols.
double apepForSymbols(ZD::wlanHESUConfig cfg, double symbols)
{
    // Tries the lengths in ascending order, so the first hit is the smallest. The configuration is
    // taken by value and the caller's length stays as it was. The symbol count depends on the
    // other settings too, so callers must make those first.
    for (double apep = 1; apep < 4000; ++apep) {
        cfg.APEPLength = apep;
        double tx, nsym, a;
        bool extra;
        ZD::wlan::internal::hePLMETxTimePrimative(cfg, tx, nsym, a, extra);
        if (nsym == symbols) return apep;
    }
    // No length below 4000 gives the wanted count; callers assert a positive result so that this
    // marker is not used as a length.
    return -1;
}

std::vector<int> slice(const signed char* bits, int first, int count)
{
    return std::vector<int>(bits + first, bits + first + count);
}

// The array starts zeroed and is filled by the builder, check bits included; a refusal leaves as
// an exception before anything is returned.
SigA suBits(const ZD::wlanHESUConfig& cfg)
{
    SigA bits{};
    ZD::wlan::internal::heSIGABits(cfg, bits.data());
    return bits;
}

SigA muBits(const ZD::wlanHEMUConfig& cfg)
{
    SigA bits{};
    ZD::wlan::internal::heSIGAMUBits(cfg, bits);
    return bits;
}

// LENGTH is 3 x ceil((TXTIME - 20) / 4) - 3 - m with times in microseconds, where m is 2 for HE SU
// and 1 for extended range. The code itself keeps TXTIME in nanoseconds.
TEST(HeLSIG, LengthOfTheWorkedCases)
{
    // HE SU, 20 MHz, GI 3.2, 4x LTF, one stream, 10 data symbols: the
    // preamble after L-SIG is RL-SIG 4 + HE-SIG-A 8 + HE-STF 4 + HE-LTF 16 us.
    ZD::wlanHESUConfig su = heSU(false, "CBW20", "BCC");
    su.APEPLength = apepForSymbols(su, 10);
    ASSERT_GT(su.APEPLength, 0);
    double txTime = 0;
    // 20 + 32 us of preamble and ten symbols of 16 us make 212 us. That is 48 units of 4 us after
    // the first 20, and 3 x 48 - 3 - 2 = 139.
    EXPECT_EQ(ZD::wlan::internal::heLSIGLength(su, txTime), 139);
    EXPECT_EQ(txTime, 212000);
    const auto bits = ZD::wlan::internal::heLSIGBits(139);
    // The four rate bits are 1 1 0 1, followed by a reserved zero. LENGTH follows in twelve bits,
    // least significant first: 139 = 128 + 8 + 2 + 1.
    EXPECT_EQ(slice(bits.data(), 0, 5), (std::vector<int>{1, 1, 0, 1, 0}));
    EXPECT_EQ(slice(bits.data(), 5, 12), (std::vector<int>{1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    // Even parity over the first 17 bits: three ones in the rate and four in LENGTH make seven, so
    // the parity bit is 1.
    EXPECT_EQ(bits[17], 1);
    EXPECT_EQ(slice(bits.data(), 18, 6), (std::vector<int>(6, 0)));

    // The same as extended-range SU: HE-SIG-A takes 16 us.
    ZD::wlanHESUConfig er = su;
    er.ExtendedRange = true;
    // The 8 us longer HE-SIG-A gives 220 us, or 50 units, and 3 x 50 - 3 - 1 = 146. The remainder
    // modulo 3 differs from the SU case, which is how a receiver tells the two formats apart.
    EXPECT_EQ(ZD::wlan::internal::heLSIGLength(er, txTime), 146);
    EXPECT_EQ(txTime, 220000);
    EXPECT_EQ(static_cast<int>(139) % 3, 1);
    EXPECT_EQ(static_cast<int>(146) % 3, 2);
}

TEST(HeLSIG, PacketWithoutDataAndWithMidambles)
{
    // No data field: 20 + 32 us of preamble and a 4 us packet extension.
    ZD::wlanHESUConfig ndp = heSU(false, "CBW20", "BCC");
    ndp.APEPLength = 0;
    double txTime = 0;
    // 56 us leave 36 after the first 20, which is 9 units: 3 x 9 - 5 = 22.
    EXPECT_EQ(ZD::wlan::internal::heLSIGLength(ndp, txTime), 22);
    EXPECT_EQ(txTime, 56000);
    // 25 data symbols, a midamble every 10: two midambles of one 16 us HE-LTF.
    ZD::wlanHESUConfig doppler = heSU(false, "CBW20", "BCC");
    doppler.HighDoppler = true;
    doppler.MidamblePeriodicity = 10;
    // Searched after the Doppler settings are in place, so that the length is found for the
    // configuration that is measured.
    doppler.APEPLength = apepForSymbols(doppler, 25);
    ASSERT_GT(doppler.APEPLength, 0);
    // 52 us of preamble, 25 x 16 us of data and 2 x 16 us of midambles make 484 us. That is 116
    // units, and 3 x 116 - 5 = 343. The midambles come after symbols 10 and 20.
    EXPECT_EQ(ZD::wlan::internal::heLSIGLength(doppler, txTime), 343);
    EXPECT_EQ(txTime, 484000);
}

// Runs the same checks with and without extended range. The pilots and data tones are held to the
// same scale in both runs, so the boost must not be taken back by normalising the symbol again.
TEST(HeLSIG, ExtendedRangeBoostsTheFourExtraTonesOnly)
{
    ZuvevuriruZedudored engine;
    for (bool extendedRange : {false, true}) {
        const ZD::wlanHESUConfig cfg = heSU(extendedRange);
        coder::array<creal_T, 2> y;
        ZD::wlan::internal::heLSIG(&engine, cfg, y);
        ASSERT_EQ(y.size(0), 80);
        const std::vector<cd> x = demodulate(y, 0, 16, 64);
        const double scale = 64.0 / std::sqrt(56.0);
        // A factor of sqrt(2) in amplitude doubles the power of tones -28, -27, 27 and 28.
        const double extra = extendedRange ? std::sqrt(2.0) : 1.0;
        const int extraTones[4] = {-28, -27, 27, 28};
        const double extraValues[4] = {-extra, -extra, -extra, extra};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(std::abs(x[extraTones[i] + 32] / scale - extraValues[i]), 0, 1e-12) << extraTones[i];
        }
        const int pilotTones[4] = {-21, -7, 7, 21};
        const double pilotValues[4] = {1, 1, 1, -1};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::abs(x[pilotTones[i] + 32] / scale - pilotValues[i]), 0, 1e-12);
        for (int k = -26; k <= 26; ++k) {
            const bool data = k != 0 && std::abs(k) != 7 && std::abs(k) != 21;
            if (data) {
                // Just the magnitude is checked, because the sign depends on the coded bits.
                EXPECT_NEAR(std::abs(x[k + 32] / scale), 1.0, 1e-12) << k;
            }
        }
        // The centre tone and the first tone outside the occupied band must stay empty.
        EXPECT_NEAR(std::abs(x[32]), 0.0, 1e-12);
        EXPECT_NEAR(std::abs(x[29 + 32]), 0.0, 1e-12);
    }
}

// The check is calculated over the first 42 bits and written in place at positions 42 to 45. Zero
// content still gives 0 0 0 1, so the test catches a CRC register that starts from zero instead of
// ones.
TEST(HeSIGA, CheckBitsOfAllZerosAndAllOnes)
{
    for (const auto& [fill, expected] : {std::pair{0, std::vector<int>{0, 0, 0, 1}},
                                         std::pair{1, std::vector<int>{1, 0, 0, 0}}}) {
        SigA bits{};
        for (int i = 0; i < 42; ++i) bits[static_cast<std::size_t>(i)] = static_cast<signed char>(fill);
        ZD::wlan::internal::heSIGACheckBits(bits);
        EXPECT_EQ(slice(bits.data(), 42, 4), expected) << fill;
    }
}

// The bit is set when T_PE + delta >= T_SYM, where delta is the time lost by rounding (TXTIME - 20
// us) up to whole units of 4 us. For 213 us the quotient is 48.25 and delta is 3 us: a 12 us
// extension gives 15 < 16, so false, and 13 us reaches 16 exactly, so true.
TEST(HeSIGA, PEDisambiguity)
{
    struct Case {
        double txTime, pe, tsym;
        bool bit;
    };
    const Case cases[] = {
        {212000, 16000, 16000, true},  // N integral: delta 0, T_PE = T_SYM
        {212000, 8000, 13600, false},  // delta 0
        {214000, 12000, 13600, true},  // N = 48.5: delta 2000
        {214000, 8000, 13600, false},
        {213000, 12000, 16000, false},  // N = 48.25: delta 3000
        {213000, 13000, 16000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZD::wlan::internal::hePEDisambiguity(c.txTime, c.pe, c.tsym), c.bit) << c.txTime << " " << c.pe;
    }
}

// One expectation: a change made to the default heSU() configuration, and the run of bits that
// must then start at position first.
struct SuCase {
    const char* name;
    std::function<void(ZD::wlanHESUConfig&)> change;
    int first;
    std::vector<int> expected;
};

TEST(HeSIGA, SingleUserSubfields)
{
    // Numbers are sent least significant bit first, so spatial reuse 5 reads 1 0 1 0, and stream
    // counts are sent less one. The 4x LTF with GI 0.8 shares the GI+LTF value 3 with GI 3.2 and
    // is told apart by setting the DCM and STBC bits together. With Doppler, bit 25 carries the
    // midamble period, which leaves two bits for the streams: 4 streams and period 20 give 1 1 1.
    const SuCase cases[] = {
        {"format, beam change, UL/DL", [](auto&) {}, 0, {1, 1, 0}},
        {"reserved bit 14", [](auto&) {}, 14, {1}},
        {"reserved bit 40", [](auto&) {}, 40, {1}},
        {"MCS 11", [](auto& c) { c.MCS = 11; }, 3, {1, 1, 0, 1}},
        {"BSS color 63", [](auto& c) { c.BSSColor = 63; }, 8, {1, 1, 1, 1, 1, 1}},
        {"spatial reuse 5", [](auto& c) { c.SpatialReuse = 5; }, 15, {1, 0, 1, 0}},
        {"bandwidth 20", [](auto&) {}, 19, {0, 0}},
        {"bandwidth 80", [](auto& c) { c = heSU(false, "CBW80"); }, 19, {0, 1}},
        {"bandwidth 160", [](auto& c) { c = heSU(false, "CBW160"); }, 19, {1, 1}},
        {"extended-range flag at 40 MHz is HE SU", [](auto& c) { c = heSU(true, "CBW40"); }, 19, {1, 0}},
        {"GI+LTF 4x 3.2", [](auto&) {}, 21, {1, 1}},
        {"GI+LTF 1x 0.8", [](auto& c) { c.HELTFType = 1; c.GuardInterval = 0.8; }, 21, {0, 0}},
        {"GI+LTF 2x 1.6", [](auto& c) { c.HELTFType = 2; c.GuardInterval = 1.6; }, 21, {0, 1}},
        {"4x 0.8: DCM bit", [](auto& c) { c.GuardInterval = 0.8; }, 7, {1}},
        {"4x 0.8: GI+LTF 3", [](auto& c) { c.GuardInterval = 0.8; }, 21, {1, 1}},
        {"4x 0.8: STBC bit", [](auto& c) { c.GuardInterval = 0.8; }, 35, {1}},
        {"DCM at MCS 1", [](auto& c) { c.DCM = true; c.MCS = 1; }, 7, {1}},
        {"no DCM bit at MCS 2", [](auto& c) { c.DCM = true; c.MCS = 2; }, 7, {0}},
        {"no DCM bit at MCS 5", [](auto& c) { c.DCM = true; c.MCS = 5; }, 7, {0}},
        {"8 streams", [](auto& c) { c.NumSpaceTimeStreams = 8; }, 23, {1, 1, 1}},
        {"3 streams", [](auto& c) { c.NumSpaceTimeStreams = 3; }, 23, {0, 1, 0}},
        {"4 streams, Doppler, midamble 20",
         [](auto& c) { c.NumSpaceTimeStreams = 4; c.HighDoppler = true; c.MidamblePeriodicity = 20; }, 23, {1, 1, 1}},
        {"Doppler bit", [](auto& c) { c.HighDoppler = true; }, 41, {1}},
        {"extended range, one stream", [](auto& c) { c = heSU(true); }, 23, {0, 0, 0}},
        {"extended range, STBC", [](auto& c) { c = heSU(true); c.STBC = true; }, 23, {1, 0, 0}},
        {"extended range: upper 106 flag in bit 19", [](auto& c) { c = heSU(true); c.Upper106ToneRU = true; }, 19,
         {1, 0}},
        {"TXOP 127", [](auto&) {}, 26, {1, 1, 1, 1, 1, 1, 1}},
        {"TXOP 5", [](auto& c) { c.TXOPDuration = 5; }, 26, {1, 0, 1, 0, 0, 0, 0}},
        {"LDPC", [](auto&) {}, 33, {1}},
        {"BCC: coding 0, extra symbol 1", [](auto& c) { c = heSU(false, "CBW20", "BCC"); }, 33, {0, 1}},
        {"beamformed with Custom", [](auto& c) { ZD::config::assign(c.SpatialMapping, "Custom"); }, 36, {1}},
        {"no beamformed bit with Direct", [](auto&) {}, 36, {0}},
        {"tail", [](auto&) {}, 46, {0, 0, 0, 0, 0, 0}},
    };
    for (const SuCase& c : cases) {
        ZD::wlanHESUConfig cfg = heSU();
        // Some changes replace the whole configuration instead of one value, so a new default is
        // built for each case.
        c.change(cfg);
        const SigA bits = suBits(cfg);
        EXPECT_EQ(slice(bits.data(), c.first, static_cast<int>(c.expected.size())), c.expected) << c.name;
        // Calculating the check bits again over a copy must change nothing; this proves that the
        // builder computed them after the last content bit was set.
        SigA check = bits;
        ZD::wlan::internal::heSIGACheckBits(check);
        EXPECT_EQ(check, bits) << c.name;
    }
}

TEST(HeSIGA, PreFECPaddingFactorFourIsSentAsZero)
{
    // Over a range of lengths every factor appears; a = 4 travels as 00.
    ZD::wlanHESUConfig cfg = heSU(false, "CBW20", "BCC");
    // Records that factor 4 really occurred. Without it the loop could pass without having tested
    // the one value that is not sent as itself.
    bool seenFour = false;
    for (double apep = 1; apep < 200; ++apep) {
        cfg.APEPLength = apep;
        double tx, nsym, a;
        bool extra;
        ZD::wlan::internal::hePLMETxTimePrimative(cfg, tx, nsym, a, extra);
        const SigA bits = suBits(cfg);
        // Bits 37 and 38 form a two-bit number, least significant first, which has no room for 4.
        // Factors 1 to 3 are sent as they are.
        const int code = bits[37] + 2 * bits[38];
        EXPECT_EQ(code, a == 4 ? 0 : static_cast<int>(a)) << apep;
        seenFour = seenFour || a == 4;
    }
    EXPECT_TRUE(seenFour);
}

// Unlike the single-user table, a case builds its complete configuration, because the allocation
// codes are fixed when heMU() is called.
struct MuCase {
    const char* name;
    std::function<ZD::wlanHEMUConfig()> make;
    int first;
    std::vector<int> expected;
};

TEST(HeSIGA, MultiUserSubfields)
{
    // Bits 15 to 17 hold the bandwidth, least significant first: 0 to 3 are the full widths from
    // 20 to 160 MHz, 4 and 5 a punctured 80 MHz, 6 and 7 a punctured 160 MHz. Which punctured
    // value applies depends on the primary subchannel: with subchannel 4 punctured, primary 1
    // gives 5, but primary 3, whose partner it is, gives 4. Under compression, bits 18 to 21 carry
    // the user count less one, so four users read 1 1 0 0, and bit 22 is the compression flag.
    const MuCase cases[] = {
        {"20 MHz", [] { return heMU({192}); }, 15, {0, 0, 0}},
        {"40 MHz", [] { return heMU({192, 192}); }, 15, {1, 0, 0}},
        {"80 MHz unpunctured", [] { return heMU({192, 192, 192, 192}); }, 15, {0, 1, 0}},
        {"80 MHz, primary 1, partner punctured", [] { return heMU({192, 113, 192, 192}); }, 15, {0, 0, 1}},
        {"80 MHz, primary 1, upper 40 punctured", [] { return heMU({192, 192, 113, 192}); }, 15, {1, 0, 1}},
        {"80 MHz, primary 1, subchannel 4 punctured", [] { return heMU({192, 192, 192, 113}); }, 15, {1, 0, 1}},
        {"80 MHz, primary 3, subchannel 4 punctured",
         [] {
             auto c = heMU({192, 192, 192, 113});
             c.PrimarySubchannel = 3;
             return c;
         },
         15, {0, 0, 1}},
        {"160 MHz unpunctured", [] { return heMU({192, 192, 192, 192, 192, 192, 192, 192}); }, 15, {1, 1, 0}},
        {"160 MHz, partner punctured", [] { return heMU({192, 113, 192, 192, 192, 192, 192, 192}); }, 15, {0, 1, 1}},
        {"160 MHz, other punctured", [] { return heMU({192, 192, 192, 192, 113, 192, 192, 192}); }, 15, {1, 1, 1}},
        {"compression, four users: users - 1",
         [] {
             auto c = heMU({195});
             c.SIGBCompression = true;
             return c;
         },
         18, {1, 1, 0, 0, 1}},
        {"SIG-B MCS 3 and DCM",
         [] {
             auto c = heMU({192});
             c.SIGBMCS = 3;
             c.SIGBDCM = true;
             return c;
         },
         1, {1, 1, 0, 1}},
        {"GI+LTF 4x 0.8", [] {
             auto c = heMU({192});
             c.GuardInterval = 0.8;
             return c;
         }, 23, {0, 0}},
        {"GI+LTF 4x 3.2", [] { return heMU({192}); }, 23, {1, 1}},
        {"reserved bit 33", [] { return heMU({192}); }, 33, {1}},
        {"3 streams: 4 HE-LTF symbols",
         [] {
             auto c = heMU({192});
             c.User[0].NumSpaceTimeStreams = 3;
             return c;
         },
         34, {0, 1, 0}},
        {"Doppler, 2 streams, midamble 20",
         [] {
             auto c = heMU({192});
             c.User[0].NumSpaceTimeStreams = 2;
             c.HighDoppler = true;
             c.MidamblePeriodicity = 20;
             return c;
         },
         34, {1, 0, 1}},
        {"tail", [] { return heMU({192}); }, 46, {0, 0, 0, 0, 0, 0}},
    };
    for (const MuCase& c : cases) {
        const ZD::wlanHEMUConfig cfg = c.make();
        const SigA bits = muBits(cfg);
        EXPECT_EQ(slice(bits.data(), c.first, static_cast<int>(c.expected.size())), c.expected) << c.name;
    }
}

// The field has two symbols, or four in extended range, where both are sent twice: 2 x 80 samples
// at 20 MHz, 2 x 320 at 80 MHz and 4 x 80 in extended range.
TEST(HeSIGA, FieldSymbolsAndPilots)
{
    ZuvevuriruZedudored engine;
    coder::array<creal_T, 2> y;
    ZD::wlan::internal::heSIGA(&engine, heSU(), y);
    EXPECT_EQ(y.size(0), 160);
    ZD::wlan::internal::heSIGA(&engine, heMU({192, 192, 192, 192}), y);
    EXPECT_EQ(y.size(0), 640);

    ZD::wlan::internal::heSIGA(&engine, heSU(true), y);
    ASSERT_EQ(y.size(0), 320);
    const double scale = 64.0 / std::sqrt(56.0);
    std::vector<std::vector<cd>> symbols;
    for (int s = 0; s < 4; ++s) symbols.push_back(demodulate(y, 0, 80 * s + 16, 64));
    const int pilotTones[4] = {-21, -7, 7, 21};
    const double first[4] = {1, 1, 1, -1};
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 4; ++i) {
            // The pilot polarity sequence has already been used by L-SIG and RL-SIG, so these
            // symbols take entries 2 to 5, which are 1, 1, -1, -1.
            const double expected = s < 2 ? first[i] : -first[i];
            EXPECT_NEAR(std::abs(symbols[s][pilotTones[i] + 32] / scale - expected), 0, 1e-12) << s;
        }
    }
    // Data tones in ascending order; the repetitions carry the coded bits in
    // coded order (the second rotated by 90 degrees), the originals through
    // the 13-column interleaver.
    std::vector<int> tones;
    for (int k = -28; k <= 28; ++k) {
        if (k != 0 && std::abs(k) != 7 && std::abs(k) != 21) tones.push_back(k);
    }
    for (int k = 0; k < 52; ++k) {
        // Gives the coded bit that the interleaver places on data tone k. For k = 5 it is 13 x 1 +
        // 1 = 14, so tone -23 of the original carries what the repetition, sent in coded order,
        // has on its 15th data tone, -13.
        const int source = 13 * (k % 4) + k / 4;
        const cd original1 = symbols[0][tones[k] + 32] / scale;
        const cd repeat1 = symbols[1][tones[source] + 32] / scale;
        const cd original2 = symbols[2][tones[k] + 32] / scale;
        const cd repeat2 = symbols[3][tones[source] + 32] / scale;
        // Multiplying by the imaginary unit is the 90 degree rotation. It applies to the first
        // repetition; the second one must equal its original without a turn.
        EXPECT_NEAR(std::abs(repeat1 - cd(0, 1) * original1), 0, 1e-12) << k;
        EXPECT_NEAR(std::abs(repeat2 - original2), 0, 1e-12) << k;
    }
}

TEST(HeSIGA, Refusals)
{
    // The limits come from several sources. BSS color, TXOP, MCS and LENGTH are one above what
    // their bits hold. SIG-B MCS 6 would fit its three bits but is not a defined rate. Five
    // streams fail because Doppler leaves two bits for the count. The 1x LTF with GI 0.8 is
    // accepted for SU above but refused for MU. The last case shows that a combination without a
    // code is refused by the LENGTH calculation too, before HE-SIG-A is built.
    he_field_test::expectRefusals({
        {"SU 1x LTF with GI 1.6", [] { auto c = heSU(); c.HELTFType = 1; c.GuardInterval = 1.6; suBits(c); },
         "guard interval 1.6"},
        {"SU 2x LTF with GI 3.2", [] { auto c = heSU(); c.HELTFType = 2; suBits(c); }, "guard interval 3.2"},
        {"MU 1x LTF with GI 0.8", [] { auto c = heMU({192}); c.HELTFType = 1; c.GuardInterval = 0.8; muBits(c); },
         "HE MU: guard interval 0.8"},
        {"MU 4x LTF with GI 1.6", [] { auto c = heMU({192}); c.GuardInterval = 1.6; muBits(c); }, "HE-LTF type 4"},
        {"BSS color 64", [] { auto c = heSU(); c.BSSColor = 64; suBits(c); }, "BSS color 64"},
        {"TXOP 128", [] { auto c = heSU(); c.TXOPDuration = 128; suBits(c); }, "TXOP 128"},
        {"MCS 16", [] { auto c = heSU(); c.MCS = 16; suBits(c); }, "MCS 16"},
        {"spatial reuse 16", [] { auto c = heMU({192}); c.SpatialReuse = 16; muBits(c); }, "spatial reuse 16"},
        {"9 streams", [] { auto c = heSU(); c.NumSpaceTimeStreams = 9; suBits(c); }, "9 space-time streams"},
        {"5 streams with Doppler",
         [] { auto c = heSU(); c.NumSpaceTimeStreams = 5; c.HighDoppler = true; suBits(c); }, "high Doppler"},
        {"3 streams extended range", [] { auto c = heSU(true); c.NumSpaceTimeStreams = 3; suBits(c); },
         "extended-range"},
        {"SIG-B MCS 6", [] { auto c = heMU({192}); c.SIGBMCS = 6; muBits(c); }, "HE-SIG-B MCS 6"},
        {"L-SIG LENGTH 4096", [] { ZD::wlan::internal::heLSIGBits(4096); }, "LENGTH 4096"},
        {"L-SIG of MU 2x LTF with GI 3.2",
         [] {
             auto c = heMU({192});
             c.HELTFType = 2;
             double t;
             ZD::wlan::internal::heLSIGLength(c, t);
         },
         "cannot be signalled"},
    });
}

}  // namespace
