/*
 * Checks the EHT data field by undoing it: fields are generated with ehtData, turned back into
 * frequency bins, and either compared tone by tone or demapped, decoded, descrambled and compared
 * with the PSDU. The scrambler is tested first on its own, since the decoding tests use it to
 * descramble. The coding record of a configuration drives each field test, because it gives the
 * PSDU length to pass in as well as the symbol count and padding needed to take the field apart.
 * It must therefore be computed after the last change to the configuration. The last test feeds
 * inputs that must be refused and checks that the output stays untouched.
 */
#include "baseband/tx/data_eht/eht_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/ldpc_tone_mapping.h"
#include "baseband/config/tones/subcarrier_indices_eht.h"
#include "baseband/engine/zedudored_persistent_data.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data_eht/eht_sts_per_user.h"
#include "baseband/tx/data_eht/scramble_eht.h"
#include "tests/baseband/tx/data/standard_sequences.h"
#include "tests/baseband/tx/data_he_eht/he_eht_data_test_support.h"
#include "tests/baseband/tx/data_he_eht/ru242_symbol_check.h"

namespace {

using hedata::array;
using hedata::Complex;
using ZD::wlan::internal::EhtCodingParameters;
using ZD::wlan::internal::ehtData;

// One row with one initial scrambler state per user, in user order.
array<double, 2> states(std::initializer_list<double> values) { return zdtest::row(values); }

std::vector<EhtCodingParameters> recordsOf(const ZD::EHTMUConfig& cfg)
{
    // The records come back in user order, so records[u] belongs to cfg.User[u].
    array<EhtCodingParameters, 1> records;
    ZD::wlan::internal::ehtDataSymbols(cfg, &records);
    return std::vector<EhtCodingParameters>(records.begin(), records.end());
}

std::string bitText(const std::vector<signed char>& bits, std::size_t count)
{
    std::string s;
    // Stops at the shorter of count and the vector, so a short sequence gives a short text and a
    // failed comparison instead of a read past the end.
    for (std::size_t i = 0; i < count && i < bits.size(); ++i) s += static_cast<char>('0' + bits[i]);
    return s;
}

// The register x^11 + x^9 + 1 from the states 1 and 2047 (the standard's
// examples): 24 first bits, period 2047 with 1024 ones; 0 and 2048 refused.
TEST(EhtScrambler, SequencesOfTheStandardsExamples)
{
    struct Case {
        double state;
        const char* first24;
    };
    for (const Case& c : {Case{1, "000000001010000001000100"}, Case{2047, "000000000110000000111100"}}) {
        SCOPED_TRACE(c.state);
        // Scrambling zeros yields the bare sequence, since the scrambler adds its sequence modulo
        // 2. Two periods are generated so that the comparison of bit k with bit k + 2047 stays in
        // range up to index 4093.
        std::vector<signed char> zeros(2 * 2047, 0), seq(zeros.size());
        ZD::wlan::internal::ehtScrambleBits(zeros, ZD::wlan::internal::ehtScramblerState(c.state), seq);
        EXPECT_EQ(bitText(seq, 24), c.first24);
        int ones = 0;
        for (int k = 0; k < 2047; ++k) {
            ones += seq[static_cast<std::size_t>(k)];
            ASSERT_EQ(seq[static_cast<std::size_t>(k)], seq[static_cast<std::size_t>(k + 2047)]) << k;
        }
        // An 11-bit register of maximal length visits all 2047 nonzero states once per period, and
        // a given bit is set in 1024 of them. That leaves 1023 zeros.
        EXPECT_EQ(ones, 1024);
    }
    // State 0 would shift zeros forever and scramble nothing, and 2048 needs a twelfth bit.
    for (double bad : {0.0, 2048.0, -1.0}) {
        EXPECT_THROW(ZD::wlan::internal::ehtScramblerState(bad), std::invalid_argument) << bad;
    }
}

// The kept sequence gives the bits of the stateless form through a run of
// states and lengths (shorter and longer than a period, the state changing
// and coming back), the first bits of state 1 the standard's example.
TEST(EhtScrambler, AKeptSequenceScramblesAsAFreshOne)
{
    struct Run {
        std::uint16_t state;
        std::size_t bits;
    };
    // Declared outside the loop on purpose: each run must meet what the previous run left in it.
    ZD::wlan::internal::EhtScramblerSequence kept;
    // The order matters. State 1 first asks for 24 bits and then for 5000, which is more than two
    // periods; 2047 grows from 10 to 4094 bits, exactly two periods; state 1 returns after two
    // other states; the last run has no bits at all.
    for (const Run& r : {Run{1, 24}, Run{1, 5000}, Run{2047, 10}, Run{2047, 4094}, Run{93, 2047}, Run{1, 2048},
                         Run{93, 1}, Run{93, 0}}) {
        SCOPED_TRACE(std::to_string(r.state) + " " + std::to_string(r.bits));
        std::vector<signed char> x(r.bits), fresh(r.bits), again(r.bits);
        // The input also holds the value 2, for example at i = 3 where 39 / 7 = 5 and 5 % 3 = 2.
        // Both forms have to agree there too, not just on 0 and 1.
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<signed char>((i * 13 / 7) % 3);
        ZD::wlan::internal::ehtScrambleBits(x, r.state, fresh);
        ZD::wlan::internal::ehtScrambleBits(x, r.state, kept, again);
        ASSERT_EQ(again, fresh);
    }
    std::vector<signed char> zeros(24, 0), seq(24);
    // The kept sequence last served state 93, so this call also checks the switch back to state 1
    // against known bits and not merely against the other form.
    ZD::wlan::internal::ehtScrambleBits(zeros, 1, kept, seq);
    EXPECT_EQ(bitText(seq, 24), "000000001010000001000100");
}

class EhtDataField : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so nothing kept in the engine passes from one test
    // to the next, while all fields within a test share it.
    ZuvevuriruZedudored engine;
};

// EHT SU 20 MHz, QPSK: unit points on the 234 data tones of -122..-2, 2..122,
// the pilots at +-22, +-48, +-90, +-116 with the polarity offset of two
// EHT-SIG symbols plus 4, zero elsewhere, unit power per useful sample.
TEST_F(EhtDataField, SingleUserTwentyMhzHoldsTheRuTonesAndPilots)
{
    const ZD::d_wlanEHTMUConfig cfg = hedata::ehtSU(engine, 20, 1, 300);
    const EhtCodingParameters r = recordsOf(cfg)[0];
    array<creal_T, 2> y;
    ehtData(&engine, hedata::psduList({r.PSDULength}), cfg, states({61}), y);
    const int nsym = static_cast<int>(r.NumDataSymbols);
    ASSERT_EQ(y.size(0), nsym * 320);
    // A 256-point FFT of a signal with unit mean power has a total bin energy of 256 * 256. Spread
    // over 242 equal tones, that is a magnitude of 256 / sqrt(242), about 16.5, per tone. With
    // this scale the points come out with magnitude 1.
    const double scale = 256.0 / std::sqrt(242.0);
    for (int n = 0; n < nsym; ++n) {
        const std::vector<Complex> bins = hedata::symbolBins(y, 256, 64, n, 0, scale);
        // The 6 is the pilot polarity offset: two EHT-SIG symbols plus 4.
        const int data = hedata::checkRu242Symbol(bins, n, 6, [n](Complex v, int k) {
            EXPECT_NEAR(std::abs(v.real()), 1.0 / std::sqrt(2.0), 1e-9) << n << " " << k;
            EXPECT_NEAR(std::abs(v.imag()), 1.0 / std::sqrt(2.0), 1e-9);
        });
        // Counting the visited tones keeps the check from passing when the callback is not run for
        // some of them.
        EXPECT_EQ(data, 234);
    }
}

// The soft values of one user's data tones (in data-subcarrier order, an LDPC
// tone mapping undone per 80 MHz subblock), symbol after symbol; the
// 2x996-tone RU's subblocks are dealt back one QPSK bit each in turn.
std::vector<float> softOfUser(const array<creal_T, 2>& y, double mhz, const ZD::b_wlanEHTRU& ru,
                              const EhtCodingParameters& r, double scale)
{
    array<double, 1> dataPositions, pilotPositions, occupied;
    ZD::wlan::internal::ehtOccupiedSubcarrierIndices(nullptr, mhz, ru.Size, ru.Index, dataPositions, pilotPositions,
                                                     occupied);
    std::vector<int> data;
    // The positions count from 1 within the occupied tones, hence the - 1; the value found there
    // is the signed subcarrier index.
    for (double p : dataPositions) data.push_back(static_cast<int>(occupied[static_cast<int>(p) - 1]));
    const double total = ru.totalSize();
    // A 1992-tone RU gives 2 subblocks. At 1480 tones the division by 996 truncates to 1, so it is
    // handled as a single block here.
    const int subblocks = total >= 1480 ? static_cast<int>(total / 996) : 1;
    array<double, 1> map;
    if (r.ChannelCoding[0] == ZD::wlan::type::ChannelCoding::LDPC) {
        // With several subblocks the tone mapping works within each 996-tone subblock, so the map
        // is built for 996 tones and not for the whole RU. For BCC the map stays empty.
        ZD::wlan::internal::ehtLDPCToneMappingIndices(subblocks > 1 ? 996 : total, false, map);
    }
    // FFT size and guard grow with the bandwidth: 256 and 64 samples at 20 MHz, 2048 and 512 at
    // 160 MHz.
    return hedata::softOfDataTones(y, static_cast<int>(256 * mhz / 20), static_cast<int>(mhz * 3.2), scale,
                                   static_cast<int>(r.NumDataSymbols), data, subblocks, map,
                                   static_cast<int>(r.BitsPerSubcarrier));
}

// The descrambled bits of the data field after BCC or LDPC decoding,
// checked against the PSDU.
void expectDecodes(ZuvevuriruZedudored& engine, std::vector<float> soft, double ruSize,
                   const EhtCodingParameters& r, double state, const array<signed char, 1>& psdu)
{
    // Checked first because the padding is cut off the end below; a wrong length would shift that
    // cut and show up only as decoding errors.
    ASSERT_EQ(soft.size(), static_cast<std::size_t>(r.NumDataSymbols * r.CodedBitsPerSymbol));
    // The scrambled part of the field is 16 SERVICE bits, the PSDU and the PHY padding, in that
    // order. Its length is what the decoders' output is held against.
    const int length = 16 + psdu.numel() + static_cast<int>(r.NumPHYPadBits);
    std::vector<signed char> bits;
    if (r.ChannelCoding[0] == ZD::wlan::type::ChannelCoding::BCC) {
        bits = hedata::bccDecode(soft, ruSize, r);
        ASSERT_GE(static_cast<int>(bits.size()), length);
        // The BCC decoder may return more bits than were scrambled. The surplus is dropped here,
        // whereas the LDPC branch demands the exact length.
        bits.resize(static_cast<std::size_t>(length));
    } else {
        // Post-FEC padding is added behind the coded bits and belongs to no codeword, so it has to
        // go before the LDPC decoder splits the soft values.
        soft.resize(soft.size() - static_cast<std::size_t>(r.NumPostFECPadBits));
        ZedudoredPersistentData& pd = *engine.getStackData()->pd;
        bits = hedata::ldpcDecode(pd.ldpcCodec, soft, r);
        ASSERT_EQ(static_cast<int>(bits.size()), length);
    }
    // Adding the same sequence a second time removes it, so the scrambler doubles as descrambler
    // and works in place. The state must be the one the user was sent with.
    ZD::wlan::internal::ehtScrambleBits(bits, ZD::wlan::internal::ehtScramblerState(state), bits);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(bits[static_cast<std::size_t>(i)], 0) << "SERVICE bit " << i;
    for (int i = 0; i < psdu.numel(); ++i) ASSERT_EQ(bits[static_cast<std::size_t>(16 + i)], psdu[i]) << "bit " << i;
}

// EHT SU fields decode back to the PSDU: BCC at 20 MHz, LDPC at 20 MHz and
// at 160 MHz (two 80 MHz subblocks).
TEST_F(EhtDataField, SingleUserFieldsDecodeBackToThePsdu)
{
    struct Case {
        int mhz;
        double mcs;
        ZD::wlan::type::ChannelCoding coding;
    };
    const Case cases[] = {{20, 0, ZD::wlan::type::ChannelCoding::BCC},
                          {20, 1, ZD::wlan::type::ChannelCoding::LDPC},
                          {160, 1, ZD::wlan::type::ChannelCoding::LDPC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mhz) + " MHz MCS " + std::to_string(static_cast<int>(c.mcs)));
        const auto make = [&](double apep) {
            ZD::d_wlanEHTMUConfig cfg = hedata::ehtSU(engine, c.mhz, c.mcs, apep);
            cfg.User[0].ChannelCoding = c.coding;
            return cfg;
        };
        // Raises the APEP length from 400 until the record has post-FEC padding, so that the
        // padding path is covered in each case. The result depends on MCS, bandwidth and coding,
        // hence the search instead of a fixed length.
        double apep = 400;
        while (recordsOf(make(apep))[0].NumPostFECPadBits == 0.0) ++apep;
        const ZD::d_wlanEHTMUConfig cfg = make(apep);
        const EhtCodingParameters r = recordsOf(cfg)[0];
        const array<ZD::cell_wrap_10, 2> psdus = hedata::psduList({r.PSDULength});
        array<creal_T, 2> y;
        ehtData(&engine, psdus, cfg, states({1234}), y);
        const double tones = c.mhz == 20 ? 242 : 1992;
        // The FFT size over the root of the occupied tones: 256 / sqrt(242) at 20 MHz and 2048 /
        // sqrt(1992) at 160 MHz.
        const double scale = 256.0 * c.mhz / 20 / std::sqrt(tones);
        expectDecodes(engine, softOfUser(y, c.mhz, cfg.RU[0], r, scale), tones, r, 1234, psdus[0].f1);
    }
}

// EHT OFDMA 20 MHz with 106 + 26 + 106 tones, one scrambler state per user:
// every user decodes back to its PSDU; when the third user has APEPLength 0
// its RU's tones are empty and the other two RUs' tones are unchanged.
TEST_F(EhtDataField, MultiUserUsersDecodeAndAUserWithoutDataLeavesItsRuEmpty)
{
    const auto field = [&](double thirdApep, array<ZD::cell_wrap_10, 2>& psdus,
                           std::vector<EhtCodingParameters>& records) {
        ZD::c_wlanEHTMUConfig cfg = hedata::ehtMU(engine, {25}, 1, 200);
        // Set before the records are computed, so that the PSDU lengths and symbol count passed on
        // fit the changed user.
        cfg.User[2].APEPLength = thirdApep;
        // Written through the caller's reference: the second call of field replaces the records of
        // the first, which is why decoding is finished before it.
        records = recordsOf(cfg);
        psdus = hedata::psduList({records[0].PSDULength, records[1].PSDULength, records[2].PSDULength});
        array<creal_T, 2> y;
        ehtData(&engine, psdus, cfg, states({11, 22, 33}), y);
        return std::make_pair(cfg, y);
    };
    array<ZD::cell_wrap_10, 2> psdus;
    std::vector<EhtCodingParameters> records;
    const auto [cfg, all] = field(214, psdus, records);
    ASSERT_EQ(cfg.RU.numel(), 3);
    // The power is shared by all 238 tones of the three RUs.
    const double scale = 256.0 / std::sqrt(106.0 + 26.0 + 106.0);
    for (int u = 0; u < 3; ++u) {
        SCOPED_TRACE(u);
        // The state 11 * (u + 1) gives 11, 22 and 33, the values the field was generated with.
        expectDecodes(engine, softOfUser(all, 20, cfg.RU[u], records[static_cast<std::size_t>(u)], scale),
                      cfg.RU[u].totalSize(), records[static_cast<std::size_t>(u)], 11.0 * (u + 1), psdus[u].f1);
    }
    array<ZD::cell_wrap_10, 2> fewer;
    const auto [cfgWithout, without] = field(0, fewer, records);
    // Both fields need the same number of symbols, or the comparison symbol by symbol would pair
    // unrelated samples.
    ASSERT_EQ(without.size(0), all.size(0));
    for (int n = 0; n < without.size(0) / 320; ++n) {
        const std::vector<Complex> a = hedata::symbolBins(all, 256, 64, n, 0, scale);
        // Uses the scale of the full field on purpose: the remaining users must keep their
        // amplitude, so the power of the empty RU is not moved over to them.
        const std::vector<Complex> b = hedata::symbolBins(without, 256, 64, n, 0, scale);
        for (int k = -128; k < 128; ++k) {
            const std::size_t i = static_cast<std::size_t>(k + 128);
            // Subcarriers 17 to 122 are the 106 tones of the third RU. All others, including the
            // unused ones, are compared with the full field.
            if (k >= 17 && k <= 122) {
                EXPECT_NEAR(std::abs(b[i]), 0.0, 1e-9) << n << " " << k;
            } else {
                EXPECT_NEAR(std::abs(b[i] - a[i]), 0.0, 1e-9) << n << " " << k;
            }
        }
    }
}

// EHT DUP at 80 MHz (RU of 968 tones) and 160 MHz: the upper half of the
// RU's data tones repeats the lower half, the first half of them negated.
// A halved RU whose tone mapping does not give one position per point (996
// halved to 498 against the 468 points of the 80 MHz record) is refused with
// the reason.
TEST_F(EhtDataField, DupModeRepeatsTheLowerHalfAndRefusesAHalfWithoutToneMapping)
{
    for (int mhz : {80, 160}) {
        SCOPED_TRACE(mhz);
        const ZD::d_wlanEHTMUConfig cfg = hedata::ehtSU(engine, mhz, 0, 100, true);
        const EhtCodingParameters r = recordsOf(cfg)[0];
        ASSERT_TRUE(r.EHTDUPMode);
        array<creal_T, 2> y;
        ehtData(&engine, hedata::psduList({r.PSDULength}), cfg, states({5}), y);
        array<double, 1> dataPositions, pilotPositions, occupied;
        ZD::wlan::internal::ehtOccupiedSubcarrierIndices(nullptr, mhz, cfg.RU[0].Size, cfg.RU[0].Index,
                                                         dataPositions, pilotPositions, occupied);
        const int half = dataPositions.numel() / 2;
        // The 968-tone RU has 936 data tones and the 1992-tone RU has 1960, so the halves hold 468
        // and 980.
        ASSERT_EQ(half, mhz == 80 ? 468 : 980);
        const int nfft = 256 * mhz / 20;
        const double scale = nfft / std::sqrt(cfg.RU[0].totalSize());
        for (int n = 0; n < static_cast<int>(r.NumDataSymbols); ++n) {
            const std::vector<Complex> bins = hedata::symbolBins(y, nfft, static_cast<int>(mhz * 3.2), n, 0, scale);
            const auto tone = [&](int d) {
                // Adds nfft / 2 because subcarrier indices are signed and the bins start at the
                // lowest one: at 80 MHz, index -512 is bin 0.
                return bins[static_cast<std::size_t>(occupied[static_cast<int>(dataPositions[d]) - 1] + nfft / 2)];
            };
            for (int d = 0; d < half; ++d) {
                // At 80 MHz, tones 468 to 701 must be the negated tones 0 to 233, and tones 702 to
                // 935 plain copies of tones 234 to 467.
                const Complex expected = d < half / 2 ? -tone(d) : tone(d);
                ASSERT_NEAR(std::abs(tone(half + d) - expected), 0.0, 1e-9) << n << " " << d;
                // Without this an empty RU would pass, since zero equals its own negation.
                ASSERT_GT(std::abs(tone(d)), 0.5);
            }
        }
    }

    const ZD::d_wlanEHTMUConfig narrow = hedata::ehtSU(engine, 80, 0, 300, true);
    const EhtCodingParameters r = recordsOf(narrow)[0];
    array<signed char, 1> pad;
    // As many padding bits as the record asks for, so that the padding gives no reason to refuse
    // the call.
    pad.set_size(static_cast<int>(r.NumPostFECPadBits));
    for (signed char& b : pad) b = 0;
    // The record was made for the 968-tone RU. Passing 996 here creates the mismatch: the size is
    // halved to 498 while the record still yields 468 points.
    array<double, 2> sizes = zdtest::row({996});
    array<creal_T, 3> points;
    try {
        ZD::wlan::internal::ehtSTSPerUser(&engine, hedata::psduBits(r.PSDULength, 0), 5, pad, sizes, r, points);
        ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
        // The text is compared because other refusals throw the same exception type.
        EXPECT_NE(std::string(e.what()).find("LDPC tone mapping of the RU of 498 tones has 3920 positions for 468 "
                                             "points"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(EhtDataField, RefusesWhatCannotBeSent)
{
    // Each case starts from a valid 20 MHz configuration and spoils one thing: the configuration
    // through change, the scrambler state, or the PSDU length through extraOctets. The reason is a
    // fragment that the message must contain.
    struct Case {
        const char* reason;
        std::function<void(ZD::d_wlanEHTMUConfig&)> change;
        double state;
        double extraOctets;
    };
    const auto same = [](ZD::d_wlanEHTMUConfig&) {};
    const Case cases[] = {
        {"has no data symbols", [](ZD::d_wlanEHTMUConfig& c) { c.User[0].APEPLength = 0; }, 5, 0},
        {"initial state 0 is not in 1..2047", same, 0, 0},
        {"initial state 2048 is not in 1..2047", same, 2048, 0},
        {"are due", same, 5, 1},
        {"user-defined post-FEC padding list is empty",
         [](ZD::d_wlanEHTMUConfig& c) {
             // Source 2 selects the user-defined list, and emptying that list leaves nothing to
             // pad with.
             c.User[0].PostFECPaddingSource = 2;
             c.User[0].PostFECPaddingBits.set_size(0);
         }, 5, 0},
        {"Direct mapping of 1 streams onto 2 transmit antennas",
         [](ZD::d_wlanEHTMUConfig& c) { c.NumTransmitAntennas = 2; }, 5, 0},
        {"EHT data field user 1: 0.000000 space-time streams",
         [](ZD::d_wlanEHTMUConfig& c) { c.User[0].NumSpaceTimeStreams = 0; }, 5, 0},
        {"has no subcarriers", [](ZD::d_wlanEHTMUConfig& c) { c.RU[0].Index[0] = 9; }, 5, 0},
        {"has the power sum 0", [](ZD::d_wlanEHTMUConfig& c) { c.RU[0].PowerBoostFactor = 0; }, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ZD::d_wlanEHTMUConfig cfg = hedata::ehtSU(engine, 20, 1, 300);
        c.change(cfg);
        // The length follows the changed configuration, so a PSDU of the wrong size is not what
        // gets refused, except where extraOctets makes it one octet too long. The lower bound of 0
        // keeps the list from getting a negative size.
        const double octets = std::max(0.0, recordsOf(cfg)[0].PSDULength + c.extraOctets);
        array<creal_T, 2> y;
        // A marker size no real field has, since fields come in multiples of 320 samples. If
        // ehtData resized its output before finding the fault, the check after the call would see
        // it.
        y.set_size(3, 1);
        try {
            ehtData(&engine, hedata::psduList({octets}), cfg, states({c.state}), y);
            ADD_FAILURE() << "not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(y.size(0), 3) << "nothing written";
    }
}

}  // namespace
