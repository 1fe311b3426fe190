#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "baseband/api/baseband_wrapper.h"
#include "transmit_test_support.h"

namespace {

using tx_test::mpdu;
using tx_test::params;
using Octets = std::vector<std::uint8_t>;

struct LengthCase {
    const char* name;
    std::uint8_t format;
    int mpdus;
    double prefix;
    double postfix;
    std::size_t rows;
};

// Rows = the PPDU's TXTIME at 20 Msample/s plus 20 rows for each microsecond
// of prefix and postfix. Non-HT MCS 0: 400 preamble + 36 symbols of 80 for
// 104 octets; HT MCS 0: 720 preamble + 33 symbols (one MPDU of 104 octets) or
// 68 (an A-MPDU of 216); VHT MCS 0: 800 preamble + 35 symbols for 111 octets.
TEST(TransmitInterface, WaveformHasTheRowsOfItsTxTimeAndPadding)
{
    const LengthCase cases[] = {
        {"Non-HT", 0, 1, 0, 0, 3280},
        {"Non-HT prefix 4 us", 0, 1, 4e-6, 0, 3360},
        {"HT one MPDU", 1, 1, 0, 0, 3360},
        {"HT two MPDUs", 1, 2, 0, 0, 6160},
        {"HT prefix 4 us postfix 8 us", 1, 1, 4e-6, 8e-6, 3360 + 80 + 160},
        {"VHT", 2, 1, 0, 0, 3600},
        {"VHT postfix 4 us", 2, 1, 0, 4e-6, 3680},
    };
    // 30 m at 20 Msample/s: 2.0013846 samples of delay, two of them whole.
    auto distant = params(0, 0);
    distant.txDistance = 30.0;
    EXPECT_EQ(BasebandWrapper(0).frame2BasebandSignal(mpdu(100), distant, nullptr, nullptr).size(), 3282u);
    BasebandWrapper wrapper(0);
    for (const auto& c : cases) {
        auto p = params(c.format, 0);
        p.prefixPaddingTime = c.prefix;
        p.postfixPaddingTime = c.postfix;
        std::vector<Octets> mpdus(static_cast<std::size_t>(c.mpdus), mpdu(100));
        std::string refusal;
        const auto wave = wrapper.frame2BasebandSignal(mpdus, p, nullptr, nullptr, &refusal);
        EXPECT_EQ(refusal, "") << c.name;
        EXPECT_EQ(wave.size(), c.rows) << c.name;
    }
}

struct RefusalCase {
    const char* name;
    BasebandTxModulationParameters p;
    std::vector<std::vector<Octets>> users;
    const char* reasonNames;  // a word the reason has to contain
};

std::vector<RefusalCase> refusalCases()
{
    std::vector<RefusalCase> cases;
    const std::vector<std::vector<Octets>> one{{mpdu(100)}};
    auto add = [&](const char* name, BasebandTxModulationParameters p, const char* word,
                   std::vector<std::vector<Octets>> users) { cases.push_back({name, p, users, word}); };
    auto p = params(7, 0);
    add("format 7", p, "7", one);
    p = params(0, 8);
    add("Non-HT MCS 8", p, "8", one);
    p = params(0, 0);
    p.numTxAntennas = 0;
    add("no antenna", p, "antennas", one);
    p = params(0, 0);
    p.prefixPaddingTime = std::numeric_limits<double>::quiet_NaN();
    add("prefix not a number", p, "prefix", one);
    p = params(0, 0);
    p.postfixPaddingTime = -1e-6;
    add("negative postfix", p, "postfix", one);
    p = params(0, 0);
    p.fixedPowerScale = std::numeric_limits<double>::infinity();
    add("infinite power scale", p, "power scale", one);
    p = params(0, 0);
    p.txDistance = -30;
    add("negative distance", p, "distance", one);
    p = params(0, 0);
    p.txCFO = std::numeric_limits<double>::quiet_NaN();
    add("carrier offset not a number", p, "carrier", one);
    p = params(0, 0);
    add("no MPDU", p, "MPDU", {{}});
    p = params(2, 0);
    p.mcs = {0, 0};
    p.numSTS = {1, 1};
    p.coding = {0, 0};
    p.numTxAntennas = 2;
    add("VHT MU with a user of APEP length 0", p, "APEP", {{mpdu(100)}, {}});
    p = params(3, 0);
    p.cbw = 40;
    add("HE-SU BCC above 242 tones", p, "BCC", one);
    p = params(3, 10);
    add("HE-SU BCC at MCS 10", p, "BCC coding of MCS 10", one);
    p = params(3, 3);
    p.txHEExtendedRange = 1;
    add("HE extended-range SU at MCS 3", p, "MCS 0 to 2", one);
    p = params(4, 0);
    p.cbw = 40;
    p.samplingRate = 40e6;
    p.allocationIndex = {200};
    add("HE MU BCC on a 484-tone RU", p, "BCC on an RU of 484 tones", one);
    for (const std::uint16_t cbw : {40, 80}) {
        p = params(5, 3);
        p.cbw = cbw;
        p.samplingRate = cbw * 1e6;
        add(cbw == 40 ? "EHT SU BCC at 40 MHz" : "EHT SU BCC at 80 MHz", p, "BCC on an RU of", one);
    }
    p = params(1, 0);
    p.precoding = BasebandTxPrecodingParameters{};
    p.precoding->steeringMatrixDims = {56, 1, 1};
    p.precoding->steeringMatrix.assign(55, {1.0, 0.0});
    add("steering matrix of the wrong size", p, "steering matrix", one);
    return cases;
}

TEST(TransmitInterface, RefusalsGiveEmptyOutputsAndAReason)
{
    BasebandWrapper wrapper(0);
    for (const auto& c : refusalCases()) {
        std::vector<std::complex<float>> f(3);
        std::vector<std::complex<std::int16_t>> i16(3);
        std::string reason;
        const auto wave = wrapper.frame2BasebandSignal(c.users, c.p, &f, &i16, &reason);
        EXPECT_TRUE(wave.empty()) << c.name;
        EXPECT_TRUE(f.empty()) << c.name;
        EXPECT_TRUE(i16.empty()) << c.name;
        EXPECT_NE(reason.find(c.reasonNames), std::string::npos) << c.name << ": " << reason;
    }
    // A refusal leaves the engine usable, and success clears the reason.
    std::string reason = "old";
    EXPECT_EQ(wrapper.frame2BasebandSignal(mpdu(100), params(0, 0), nullptr, nullptr, &reason).size(), 3280u);
    EXPECT_EQ(reason, "");
}

// The EHT SU builders code LDPC where BCC cannot be (a 160 MHz RU, MCS above 9): the PPDU is the
// one LDPC asks for, sample for sample, and the call says that it is not what was asked. Where
// BCC can be, it is coded (another PPDU) and nothing is said.
TEST(TransmitInterface, EHTSUCodedOtherwiseThanAskedSaysSo)
{
    BasebandWrapper wrapper(0);
    struct Case {
        std::uint16_t cbw;
        std::uint8_t mcs;
        bool bccCoded;
    };
    for (const Case c : {Case{160, 0, false}, Case{20, 12, false}, Case{20, 0, true}}) {
        auto p = params(5, c.mcs);
        p.cbw = c.cbw;
        p.samplingRate = c.cbw * 1e6;
        p.ehtLTFType = 4;
        std::string refusal, note = "old";
        p.coding = {1};
        const auto ldpc = wrapper.frame2BasebandSignal(mpdu(100), p, nullptr, nullptr, &refusal, &note);
        ASSERT_FALSE(ldpc.empty()) << c.cbw << " " << refusal;
        EXPECT_EQ(note, "");
        p.coding = {0};
        const auto asked = wrapper.frame2BasebandSignal(mpdu(100), p, nullptr, nullptr, &refusal, &note);
        ASSERT_FALSE(asked.empty()) << c.cbw << " " << refusal;
        EXPECT_EQ(asked == ldpc, !c.bccCoded) << c.cbw << " MCS " << int{c.mcs};
        EXPECT_EQ(note, c.bccCoded ? ""
                                   : "EHT SU: LDPC-coded, not BCC as asked: BCC codes MCS 0 to 9 with at most 4 "
                                     "space-time streams on RUs of at most 242 tones")
            << c.cbw << " MCS " << int{c.mcs};
    }
    // A refused call says nothing of the kind.
    auto refused = params(5, 0);
    refused.cbw = 40;
    refused.samplingRate = 40e6;
    refused.ehtLTFType = 4;
    std::string refusal, note = "old";
    EXPECT_TRUE(wrapper.frame2BasebandSignal(mpdu(100), refused, nullptr, nullptr, &refusal, &note).empty());
    EXPECT_NE(refusal, "");
    EXPECT_EQ(note, "");
}

TEST(TransmitInterface, OverloadsAgreeAndTheCopiesHoldTheSameSamples)
{
    const auto p = params(1, 3);
    const Octets m = mpdu(300);
    const auto one = BasebandWrapper(0).frame2BasebandSignal(m, p, nullptr, nullptr);
    const auto two = BasebandWrapper(0).frame2BasebandSignal(std::vector<Octets>{m}, p, nullptr, nullptr);
    std::vector<std::complex<float>> f;
    std::vector<std::complex<std::int16_t>> i16;
    const auto three =
        BasebandWrapper(0).frame2BasebandSignal(std::vector<std::vector<Octets>>{{m}}, p, &f, &i16);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, two);
    EXPECT_EQ(one, three);
    ASSERT_EQ(f.size(), one.size());
    ASSERT_EQ(i16.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(f[i], std::complex<float>(static_cast<float>(one[i].real()), static_cast<float>(one[i].imag())));
        EXPECT_EQ(i16[i].real(), static_cast<std::int16_t>(std::lround(one[i].real() * 32767.0)));
        EXPECT_EQ(i16[i].imag(), static_cast<std::int16_t>(std::lround(one[i].imag() * 32767.0)));
    }
}

TEST(TransmitInterface, PeakNormalisedUnlessAFixedScaleIsGiven)
{
    BasebandWrapper wrapper(0);
    auto p = params(0, 4);
    const auto normalised = wrapper.frame2BasebandSignal(mpdu(200), p, nullptr, nullptr);
    double peak = 0.0;
    for (const auto& s : normalised) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 1.0, 1e-12);

    p.fixedPowerScale = 1.0;
    const auto unit = wrapper.frame2BasebandSignal(mpdu(200), p, nullptr, nullptr);
    p.fixedPowerScale = 0.25;
    const auto quarter = wrapper.frame2BasebandSignal(mpdu(200), p, nullptr, nullptr);
    ASSERT_EQ(unit.size(), quarter.size());
    double unitPeak = 0.0;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        EXPECT_EQ(quarter[i], unit[i] * 0.25);
        unitPeak = std::max(unitPeak, std::abs(unit[i]));
    }
    for (std::size_t i = 0; i < unit.size(); ++i) EXPECT_NEAR(std::abs(normalised[i] - unit[i] / unitPeak), 0.0, 1e-12);
}

TEST(TransmitInterface, RandomPrefixSamplesHaveMagnitude1Point3)
{
    BasebandWrapper wrapper(0);
    auto p = params(0, 0);
    p.fixedPowerScale = 1.0;
    p.prefixPaddingTime = 4e-6;
    p.randomPrefixPadding = 1;
    const auto wave = wrapper.frame2BasebandSignal(mpdu(100), p, nullptr, nullptr);
    ASSERT_EQ(wave.size(), 3360u);
    double spread = 0.0;
    for (std::size_t i = 0; i < 80; ++i) {
        EXPECT_NEAR(std::abs(wave[i]), 1.3, 1e-12);
        spread = std::max(spread, std::abs(wave[i] - wave[0]));
    }
    EXPECT_GT(spread, 0.5);  // random phases, not one value
}

TEST(TransmitInterface, ChannelSplitHalvesTheRowsIntoTwoChannels)
{
    BasebandWrapper wrapper(0);
    auto p = params(0, 0);
    const auto whole = wrapper.frame2BasebandSignal(mpdu(100), p, nullptr, nullptr);
    p.splitChannels = 1;
    const auto split = wrapper.frame2BasebandSignal(mpdu(100), p, nullptr, nullptr);
    EXPECT_EQ(split.size(), 2 * ((whole.size() + 1) / 2));
    const auto again = wrapper.frame2BasebandSignal(mpdu(100), p, nullptr, nullptr);
    EXPECT_EQ(again, split);  // the filter is reused
}

TEST(TransmitInterface, CallsFromTwoThreadsNeverOverlapOnTheTransmitEngine)
{
    BasebandWrapper wrapper(0);
    const auto p = params(0, 7);
    const auto reference = wrapper.frame2BasebandSignal(mpdu(1500), p, nullptr, nullptr);
    ASSERT_FALSE(reference.empty());
    int mismatches[2] = {0, 0};
    auto run = [&](int t) {
        for (int k = 0; k < 15; ++k) {
            if (wrapper.frame2BasebandSignal(mpdu(1500), p, nullptr, nullptr) != reference) ++mismatches[t];
        }
    };
    std::thread a(run, 0);
    std::thread b(run, 1);
    a.join();
    b.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

TEST(BasebandWrapperObject, DecodingInstancesGrowAndShrinkAndTheSharedInstanceIsOne)
{
    BasebandWrapper transmitOnly(0);
    EXPECT_EQ(transmitOnly.numDecodingInstances(), 0u);
    EXPECT_EQ(transmitOnly.frame2BasebandSignal(mpdu(100), params(0, 0), nullptr, nullptr).size(), 3280u);
    BasebandWrapper w;
    EXPECT_EQ(w.numDecodingInstances(), 1u);
    w.setNumDecodingInstances(3);
    EXPECT_EQ(w.numDecodingInstances(), 3u);
    w.setNumDecodingInstances(1);
    EXPECT_EQ(w.numDecodingInstances(), 1u);
    const auto a = BasebandWrapper::getSharedInstance();
    const auto b = BasebandWrapper::getSharedInstance();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->numDecodingInstances(), 1u);
}

}  // namespace
