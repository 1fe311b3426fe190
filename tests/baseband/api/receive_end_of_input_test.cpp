// The end of the input: a stream whose last PPDU is followed by 0, 1 or 100
// idle samples, decoded with the end of input marked, reports every PPDU with
// the MPDU it was sent and a good FCS, for every format the transmit road
// builds at 20 MHz and a wide bandwidth of VHT, HE and EHT. Without the mark
// the last PPDU waits for samples past its end, and once a later call brings
// them it is decoded as in a stream that had them all along.
//
// Outside anchor: the 802.11 FCS (CRC-32 over the MPDU, sent least
// significant octet first) of every reported MPDU is checked against the
// reference CRC of the tests, and its body against the octets sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "receive_test_support.h"

namespace {

using rx_api_test::cf;
using Results = std::vector<std::shared_ptr<BasebandRxDecodingResult>>;

struct LastPPDUCase {
    const char* name;
    std::uint8_t format;  // 0 Non-HT .. 6 EHT MU
    std::uint16_t cbw;
    std::vector<std::uint8_t> mcs;         // per user
    std::vector<std::uint8_t> allocation;  // MU formats
    bool extendedRange = false;
    int octets = 40;         // of every user's MPDU before its FCS
    double inputRate = 0;    // Hz, resampled to the bandwidth's; 0: the bandwidth's own
};

double inputRateOf(const LastPPDUCase& c) { return c.inputRate != 0 ? c.inputRate : c.cbw * 1e6; }

// Input samples between a PPDU's first sample and the start reported: the
// transmit road's resampling filter delays a resampled PPDU by a few.
double startTolerance(const LastPPDUCase& c) { return c.inputRate != 0 ? 8.0 : 3.0; }

void PrintTo(const LastPPDUCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::uint8_t> bodyOf(std::size_t user, int octets)
{
    return tx_test::mpdu(octets, static_cast<std::uint8_t>(17 * user + 5));
}

std::vector<cf> wave(const LastPPDUCase& c)
{
    BasebandTxModulationParameters p = tx_test::params(c.format, c.mcs[0]);
    const std::size_t users = c.mcs.size();
    p.cbw = c.cbw;
    p.samplingRate = inputRateOf(c);
    p.resampleRatio = inputRateOf(c) / (c.cbw * 1e6);
    p.mcs = c.mcs;
    p.numSTS.assign(users, 1);
    // LDPC from HE on: BCC does not carry RUs above 242 tones.
    p.coding.assign(users, c.format >= 3 ? 1 : 0);
    p.allocationIndex = c.allocation;
    p.txHEExtendedRange = c.extendedRange ? 1 : 0;
    if (c.format >= 5) p.ehtLTFType = 4;
    std::vector<std::vector<std::vector<std::uint8_t>>> mpdus;
    for (std::size_t u = 0; u < users; ++u) mpdus.push_back({bodyOf(u, c.octets)});
    BasebandWrapper w;
    std::vector<cf> x;
    std::string refusal;
    w.frame2BasebandSignal(mpdus, p, &x, nullptr, &refusal);
    EXPECT_TRUE(refusal.empty()) << refusal;
    for (cf& v : x) v *= rx_api_test::kPeak;
    return x;
}

// Idle, the PPDU, idle, the PPDU again and a long idle tail; the streams of
// the tests are its first samples, up to some idle samples after the second
// PPDU (the stream's noise is drawn in order, so every prefix is the same).
rx_api_test::Stream twoPPDUs(const LastPPDUCase& c)
{
    const std::vector<cf> x = wave(c);
    // 20 us: the five symbols the data stages read past a PPDU's end.
    const auto gap = static_cast<std::size_t>(std::lround(20e-6 * inputRateOf(c)));
    rx_api_test::Stream s;
    s.idle(gap);
    s.ppdu(x);
    s.idle(gap);
    s.ppdu(x);
    s.idle(2 * gap);
    return s;
}

std::size_t endOf(const rx_api_test::Stream& s, std::size_t ppdu) { return s.starts[ppdu] + s.lengths[ppdu]; }

constexpr std::size_t kTails[] = {0, 1, 100};

// What a decoded PPDU reported, field by field.
void expectSameReport(const BasebandRxDecodingResult& a, const BasebandRxDecodingResult& b)
{
    EXPECT_EQ(a.packetFormat, b.packetFormat);
    EXPECT_EQ(a.packetStartHardwareIndex, b.packetStartHardwareIndex);
    EXPECT_EQ(a.ppduLength, b.ppduLength);
    EXPECT_EQ(a.mpdus, b.mpdus);
    EXPECT_EQ(a.mpduFailed, b.mpduFailed);
    EXPECT_EQ(a.evm, b.evm);
    EXPECT_EQ(a.cfo, b.cfo);
    EXPECT_EQ(a.residualCFO, b.residualCFO);
    EXPECT_EQ(a.sfo, b.sfo);
    EXPECT_EQ(a.csi, b.csi);
    EXPECT_EQ(a.legacyCSI, b.legacyCSI);
}

BasebandRxDecodingParameters params(const LastPPDUCase& c, std::size_t first, bool end)
{
    BasebandRxDecodingParameters p = rx_api_test::rxParams(c.cbw, static_cast<std::int64_t>(first));
    p.samplingRate = inputRateOf(c);
    p.resampleRatio = c.cbw * 1e6 / inputRateOf(c);
    p.endOfInput = end ? 1 : 0;
    return p;
}

// Samples [first, first + count) of the stream in one call.
Results run(BasebandWrapper& w, const rx_api_test::Stream& s, const LastPPDUCase& c, std::size_t first,
            std::size_t count, bool end)
{
    return w.basebandSignal2Frame(s.samples.data() + first, static_cast<std::uint32_t>(count), 1,
                                  params(c, first, end));
}

Results joined(Results a, const Results& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class EndOfInput : public ::testing::TestWithParam<LastPPDUCase> {
protected:
    void SetUp() override { stream = twoPPDUs(GetParam()); }

    // Every user of the PPDU reported with its MPDU, its FCS good.
    void expectSent(const BasebandRxDecodingResult& r, std::size_t ppdu) const
    {
        const LastPPDUCase& c = GetParam();
        EXPECT_TRUE(r.decodingFinished);
        EXPECT_EQ(r.packetFormat, c.format);
        EXPECT_NEAR(static_cast<double>(r.packetStartHardwareIndex), static_cast<double>(stream.starts[ppdu]),
                    startTolerance(c));
        ASSERT_EQ(r.numUsers, c.mcs.size());
        for (std::size_t u = 0; u < c.mcs.size(); ++u) {
            ASSERT_EQ(r.mpdus[u].size(), 1U) << "user " << u;
            const std::vector<std::uint8_t>& m = r.mpdus[u][0];
            EXPECT_TRUE(rx_api_test::fcsMatches(m)) << "user " << u;
            EXPECT_FALSE(r.mpduFailed[u][0]) << "user " << u;
            const std::vector<std::uint8_t> sent = bodyOf(u, c.octets);
            ASSERT_EQ(m.size(), sent.size() + 4) << "user " << u;
            EXPECT_TRUE(std::equal(sent.begin(), sent.end(), m.begin())) << "user " << u;
        }
    }

    // The whole stream, its last PPDU followed by more idle samples than any
    // stage reads past it.
    Results reference() const
    {
        BasebandWrapper w;
        return rx_api_test::reported(run(w, stream, GetParam(), 0, stream.samples.size(), false));
    }

    rx_api_test::Stream stream;
};

TEST_P(EndOfInput, EveryPPDUDecodesHoweverFewSamplesFollowTheLast)
{
    const LastPPDUCase& c = GetParam();
    const Results whole = reference();
    ASSERT_EQ(whole.size(), 2U);
    for (const std::size_t tail : kTails) {
        SCOPED_TRACE(::testing::Message() << tail << " idle samples after the last PPDU");
        const std::size_t n = endOf(stream, 1) + tail;
        // The end marked with the last samples, and by a call of its own.
        BasebandWrapper withSamples, alone;
        const Results marked = run(withSamples, stream, c, 0, n, true);
        EXPECT_FALSE(marked.back()->hasSignalsRemain);
        const Results samples = run(alone, stream, c, 0, n, false);
        const Results last = joined(samples, run(alone, stream, c, n, 0, true));
        for (const Results& all : {marked, last}) {
            const Results r = rx_api_test::reported(all);
            ASSERT_EQ(r.size(), 2U);
            expectSent(*r[0], 0);
            expectSent(*r[1], 1);
            // The first PPDU has every sample the stages read past it.
            expectSameReport(*r[0], *whole[0]);
        }
        expectSameReport(*rx_api_test::reported(marked)[1], *rx_api_test::reported(last)[1]);
    }
}

TEST_P(EndOfInput, WithoutTheEndTheLastPPDUWaitsForTheSamplesPastIt)
{
    const LastPPDUCase& c = GetParam();
    const Results whole = reference();
    ASSERT_EQ(whole.size(), 2U);
    expectSent(*whole[0], 0);
    expectSent(*whole[1], 1);
    for (const std::size_t tail : kTails) {
        SCOPED_TRACE(::testing::Message() << tail << " idle samples after the last PPDU");
        const std::size_t n = endOf(stream, 1) + tail;
        BasebandWrapper w;
        const Results first = run(w, stream, c, 0, n, false);
        const Results before = rx_api_test::reported(first);
        ASSERT_EQ(before.size(), 1U);
        expectSameReport(*before[0], *whole[0]);
        EXPECT_FALSE(first.back()->hasSignalsRemain);
        // The last PPDU is found, and waits (a short one before its format is
        // known).
        EXPECT_NEAR(static_cast<double>(first.back()->packetStartHardwareIndex),
                    static_cast<double>(stream.starts[1]), startTolerance(c));
        const Results after = rx_api_test::reported(run(w, stream, c, n, stream.samples.size() - n, false));
        ASSERT_EQ(after.size(), 1U);
        expectSameReport(*after[0], *whole[1]);
    }
}

const LastPPDUCase kNonHT = {"NonHT", 0, 20, {0}, {}};

// The same samples heard again after the end, from hardware index 0 again:
// a new stream, which finds both PPDUs again.
TEST(EndOfInputStream, SamplesAfterTheEndBeginANewStream)
{
    const rx_api_test::Stream s = twoPPDUs(kNonHT);
    const std::size_t n = endOf(s, 1);
    BasebandWrapper w;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const Results r = rx_api_test::reported(run(w, s, kNonHT, 0, n, true));
        ASSERT_EQ(r.size(), 2U);
        EXPECT_EQ(r[0]->packetStartHardwareIndex, static_cast<std::int64_t>(s.starts[0]));
        EXPECT_EQ(r[1]->packetStartHardwareIndex, static_cast<std::int64_t>(s.starts[1]));
        EXPECT_EQ(r[1]->mpduFailed, std::vector<std::vector<bool>>{{false}});
    }
}

// A PPDU cut short is not decoded with the rows it lacks made up: the call
// returns with the first PPDU and no input left, a symbol or half a symbol
// short.
TEST(EndOfInputStream, APPDUCutShortIsNotDecoded)
{
    const rx_api_test::Stream s = twoPPDUs(kNonHT);
    for (const std::size_t missing : {std::size_t{80}, std::size_t{40}}) {
        SCOPED_TRACE(::testing::Message() << missing << " samples missing");
        BasebandWrapper w;
        const Results all = run(w, s, kNonHT, 0, endOf(s, 1) - missing, true);
        const Results r = rx_api_test::reported(all);
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0]->packetStartHardwareIndex, static_cast<std::int64_t>(s.starts[0]));
        EXPECT_FALSE(all.back()->hasSignalsRemain);
        EXPECT_FALSE(all.back()->decodingFinished);
    }
}

// The stream cut anywhere in its last PPDU, the end marked: every call
// returns with the first PPDU decoded; the last one is decoded when it is
// whole, never when it lacks a symbol, and whatever is reported good in
// between is what was sent.
TEST(EndOfInputStream, ACutAnywhereInTheLastPPDUReportsOnlyWhatWasSent)
{
    const rx_api_test::Stream s = twoPPDUs(kNonHT);
    const std::size_t end = endOf(s, 1);
    for (std::size_t cut = s.starts[1]; cut <= end; cut += cut + 29 < end ? 29 : 1) {
        SCOPED_TRACE(::testing::Message() << "cut " << end - cut << " samples before the end");
        BasebandWrapper w;
        const Results r = rx_api_test::reported(run(w, s, kNonHT, 0, cut, true));
        ASSERT_GE(r.size(), 1U);
        ASSERT_LE(r.size(), 2U);
        EXPECT_EQ(r[0]->mpduFailed, std::vector<std::vector<bool>>{{false}});
        if (cut == end) {
            EXPECT_EQ(r.size(), 2U);
        }
        if (cut + 80 <= end) {
            EXPECT_EQ(r.size(), 1U);
        }
        // The same PPDU was sent twice.
        if (r.size() == 2 && !r[1]->mpduFailed[0][0]) {
            EXPECT_EQ(r[1]->mpdus, r[0]->mpdus);
        }
    }
}

// A block longer than one decoding step is taken in pieces: only its last
// piece ends the stream, so a PPDU across the pieces' seam is decoded whole,
// as without the end.
TEST(EndOfInputStream, OnlyTheLastPieceOfALongBlockEndsTheStream)
{
    const std::vector<cf> x = wave(kNonHT);
    const BasebandRxDecodingParameters p = rx_api_test::rxParams(20, 0);
    const std::size_t seam = BasebandWrapper::rowsPerDecodingStep(p, 1);
    ASSERT_GT(seam, x.size());
    rx_api_test::Stream s;
    s.idle(seam - x.size() / 2);
    s.ppdu(x);
    s.idle(400);
    s.ppdu(x);
    BasebandWrapper withEnd, without;
    const Results ended = rx_api_test::reported(run(withEnd, s, kNonHT, 0, s.samples.size(), true));
    s.idle(800);
    const Results whole = rx_api_test::reported(run(without, s, kNonHT, 0, s.samples.size(), false));
    ASSERT_EQ(whole.size(), 2U);
    ASSERT_EQ(ended.size(), 2U);
    expectSameReport(*ended[0], *whole[0]);
    EXPECT_EQ(ended[1]->mpdus, whole[1]->mpdus);
}

// 20 MHz: every format; a Non-HT PPDU of one data symbol ends before the
// four symbols of the format window do. One wide bandwidth of VHT, HE and
// EHT (160 MHz: at 320 MHz the transmit road holds only the 1x EHT-LTF,
// which an EHT PPDU cannot signal).
const LastPPDUCase kCases[] = {
    {"NonHT", 0, 20, {0}, {}},
    {"NonHTOneDataSymbol", 0, 20, {7}, {}, false, 10},
    {"HT", 1, 20, {2}, {}},
    {"VHT", 2, 20, {3}, {}},
    {"HESU", 3, 20, {4}, {}},
    {"HEExtendedRangeSU", 3, 20, {0}, {}, true},
    {"HEMUTwo106ToneRUs", 4, 20, {4, 7}, {96}},
    {"EHTSU", 5, 20, {5}, {}},
    {"EHTMU106Plus26And106", 6, 20, {4, 6}, {48}},
    {"VHT80", 2, 80, {4}, {}},
    {"HESU160", 3, 160, {5}, {}},
    {"EHTSU160", 5, 160, {6}, {}},
    // At a rate the bandwidth's is not a whole fraction of, the PPDU is timed
    // a few input samples late.
    {"NonHTFrom30_72MHz", 0, 20, {0}, {}, false, 40, 30.72e6},
    {"HESUFrom30_72MHz", 3, 20, {4}, {}, false, 40, 30.72e6},
};

INSTANTIATE_TEST_SUITE_P(Formats, EndOfInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LastPPDUCase>& info) { return std::string(info.param.name); });

}  // namespace
