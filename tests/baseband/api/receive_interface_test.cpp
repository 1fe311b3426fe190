#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "baseband/api/receive_call.h"
#include "receive_test_support.h"

namespace {

using namespace rx_api_test;

using Results = std::vector<std::shared_ptr<BasebandRxDecodingResult>>;

Results decodeWhole(BasebandWrapper& w, const std::vector<cf>& x, const BasebandRxDecodingParameters& p)
{
    return w.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, p);
}

// The L-SIG gives every format's duration: Non-HT by its rate and LENGTH,
// HT and VHT by LENGTH at 6 Mbit/s, which the transmitter sets so that
// 20 us + 4 us x ceil((LENGTH + 3) / 3) is the PPDU's TXTIME. A reported PPDU
// therefore spans exactly the transmitted waveform.
struct FormatCase {
    const char* name;
    PPDUSpec ppdu;
};

class ReceiveFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReceiveFormats, PPDUInIdleStreamIsFoundWithItsFormatStartAndLength)
{
    const FormatCase& c = GetParam();
    BasebandWrapper w;
    const std::vector<cf> x = transmit(w, c.ppdu);
    ASSERT_FALSE(x.empty());
    Stream s;
    s.idle(3000);
    s.ppdu(x);
    s.idle(4000);  // the data window ends five symbols after the PPDU
    const std::int64_t hw = 1000000;
    const Results results = decodeWhole(w, s.samples, rxParams(c.ppdu.cbw, hw));
    const Results found = reported(results);
    ASSERT_EQ(found.size(), 1u);
    const auto& r = *found[0];
    EXPECT_EQ(r.packetFormat, c.ppdu.format);
    EXPECT_NEAR(double(r.packetStartHardwareIndex), double(hw + 3000), 1.0);
    EXPECT_EQ(r.ppduLength, static_cast<std::int64_t>(x.size()));
    EXPECT_EQ(r.ppduEndHardwareIndex, r.packetStartHardwareIndex + static_cast<std::int64_t>(x.size()) - 1);
    EXPECT_NEAR(r.cfo, 0.0, 2e3);
    EXPECT_FALSE(results.back()->hasSignalsRemain);
    EXPECT_EQ(results.back()->expectedInputIndex, hw + static_cast<std::int64_t>(s.samples.size()));
}

INSTANTIATE_TEST_SUITE_P(
    TransmitRoad, ReceiveFormats,
    ::testing::Values(FormatCase{"NonHT6", {0, 0, 20, 100}}, FormatCase{"NonHT54", {0, 7, 20, 300}},
                      FormatCase{"HT20", {1, 3, 20, 200}}, FormatCase{"HT40", {1, 5, 40, 200}},
                      FormatCase{"VHT20", {2, 4, 20, 200}}, FormatCase{"VHT40", {2, 7, 40, 300}},
                      FormatCase{"VHT80", {2, 2, 80, 400}}, FormatCase{"VHT160", {2, 0, 160, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 100-octet MPDU travels as a 104-octet PSDU (FCS appended). Its L-SIG, per
// the standard: RATE 6 Mbit/s, LENGTH 104, so 36 data symbols after the 20 us
// preamble and L-SIG: 400 + 36 x 80 = 3280 samples.
TEST(ReceiveInterface, NonHTLengthFollowsTheStandardsLSIG)
{
    BasebandWrapper w;
    Stream s;
    s.idle(1500);
    s.ppdu(transmit(w, {0, 0, 20, 100}));
    s.idle(500);
    const Results found = reported(decodeWhole(w, s.samples, rxParams(20, 0)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->ppduLength, 3280);
}

TEST(ReceiveInterface, CarrierOffsetIsMeasured)
{
    BasebandWrapper w;
    Stream s;
    s.idle(2000);
    s.ppdu(transmit(w, {0, 0, 20, 100}));
    s.idle(500);
    s.offset(-150e3, 20e6);
    const Results found = reported(decodeWhole(w, s.samples, rxParams(20, 5)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0]->cfo, -150e3, 1e3);
}

// Blocks of random sizes with consecutive hardware indices (or none) give the
// stage results of the whole stream in one block.
class ReceiveStreaming : public ::testing::TestWithParam<bool> {};

TEST_P(ReceiveStreaming, RandomBlockSizesGiveTheResultsOfOneBlock)
{
    const bool knownIndex = GetParam();
    BasebandWrapper tx;
    Stream s;
    s.idle(2500);
    s.ppdu(transmit(tx, {0, 5, 20, 200}));
    s.idle(4000);
    s.ppdu(transmit(tx, {2, 1, 20, 150}));
    s.idle(3000);
    s.ppdu(transmit(tx, {1, 0, 20, 60}));
    s.idle(1200);
    s.offset(37e3, 20e6);
    const std::int64_t base = knownIndex ? 777 : -1;

    BasebandWrapper one;
    const Results whole = reported(decodeWhole(one, s.samples, rxParams(20, base)));
    ASSERT_EQ(whole.size(), 3u);

    BasebandWrapper streamed;
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> size(1, 5000);
    Results pieces;
    for (std::size_t at = 0; at < s.samples.size();) {
        const std::size_t n = std::min(size(rng), s.samples.size() - at);
        BasebandRxDecodingParameters p = rxParams(20, knownIndex ? base + std::int64_t(at) : -1);
        const Results r = streamed.basebandSignal2Frame(s.samples.data() + at, std::uint32_t(n), 1, p);
        pieces.insert(pieces.end(), r.begin(), r.end());
        at += n;
    }
    const Results parts = reported(pieces);
    ASSERT_EQ(parts.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(parts[i]->packetFormat, whole[i]->packetFormat) << i;
        EXPECT_EQ(parts[i]->packetStartHardwareIndex, whole[i]->packetStartHardwareIndex) << i;
        EXPECT_EQ(parts[i]->ppduLength, whole[i]->ppduLength) << i;
        EXPECT_EQ(parts[i]->cfo, whole[i]->cfo) << i;
        EXPECT_EQ(parts[i]->noiseFloor, whole[i]->noiseFloor) << i;
    }
}

// Past the end of the sample history (2,000,000 samples at 20 MHz) the
// stream wraps round; PPDUs on both sides of the wrap are found alike in
// small random blocks and in large ones.
TEST(ReceiveInterface, StreamAcrossTheHistoryWrapGivesTheSameResults)
{
    BasebandWrapper tx;
    Stream s;
    s.idle(1998000);
    s.ppdu(transmit(tx, {0, 0, 20, 100}));
    s.idle(3000);
    s.ppdu(transmit(tx, {2, 2, 20, 100}));
    s.idle(1000);
    auto run = [&](std::size_t smallest, std::size_t largest) {
        BasebandWrapper rx;
        std::mt19937 rng(5);
        std::uniform_int_distribution<std::size_t> size(smallest, largest);
        Results all;
        for (std::size_t at = 0; at < s.samples.size();) {
            const std::size_t n = std::min(size(rng), s.samples.size() - at);
            const Results r = rx.basebandSignal2Frame(s.samples.data() + at, std::uint32_t(n), 1,
                                                      rxParams(20, std::int64_t(at)));
            all.insert(all.end(), r.begin(), r.end());
            at += n;
        }
        return reported(all);
    };
    const Results large = run(200000, 200000);
    const Results small = run(1, 5000);
    ASSERT_EQ(large.size(), 2u);
    ASSERT_EQ(small.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(small[i]->packetFormat, large[i]->packetFormat);
        EXPECT_EQ(small[i]->packetStartHardwareIndex, large[i]->packetStartHardwareIndex);
        EXPECT_EQ(small[i]->ppduLength, large[i]->ppduLength);
        EXPECT_EQ(small[i]->cfo, large[i]->cfo);
    }
    EXPECT_NEAR(double(large[0]->packetStartHardwareIndex), double(s.starts[0]), 1.0);
    EXPECT_NEAR(double(large[1]->packetStartHardwareIndex), double(s.starts[1]), 1.0);
}

// A block longer than the receive history (2,000,000 samples at 20 MHz) is
// decoded whole: 42 PPDUs over 2.6 million samples, three of them across the
// places where the block is cut into steps, each found once at its start with
// its MPDU passing the FCS. One decoding step refuses such a block, naming it.
TEST(ReceiveInterface, BlockLongerThanTheHistoryIsDecodedWhole)
{
    BasebandWrapper w;
    const std::vector<cf> wave = transmit(w, {1, 7, 20, 100});
    std::vector<std::size_t> targets = {499700, 999700, 1499700};
    for (std::size_t at = 1000; at < 2590000; at += 65000) targets.push_back(at);
    std::sort(targets.begin(), targets.end());
    Stream s;
    for (const std::size_t at : targets) {
        s.idle(at - s.samples.size());
        s.ppdu(wave);
    }
    s.idle(2600000 - s.samples.size());
    const auto p = rxParams(20, 0);
    ASSERT_GT(s.samples.size(), BasebandWrapper::inputRowsHeld(p, 1));
    EXPECT_EQ(BasebandWrapper::inputRowsHeld(p, 1), 2000000u);

    const Results found = reported(decodeWhole(w, s.samples, p));
    ASSERT_EQ(found.size(), targets.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(double(found[i]->packetStartHardwareIndex), double(s.starts[i]), 1.0);
        ASSERT_EQ(found[i]->mpdus.size(), 1u);
        ASSERT_EQ(found[i]->mpdus[0].size(), 1u);
        EXPECT_TRUE(fcsMatches(found[i]->mpdus[0][0]));
    }

    BasebandWrapper once;
    try {
        once.basebandSignal2FrameOnce(s.samples.data(), static_cast<std::uint32_t>(s.samples.size()), 1, p);
        ADD_FAILURE() << "a block longer than the history was taken in one step";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "a block of 2600000 samples is longer than the receive history of 2000000 samples; "
                               "basebandSignal2Frame takes it in steps");
    }
}

INSTANTIATE_TEST_SUITE_P(HardwareIndex, ReceiveStreaming, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Known" : "Unknown"; });

// Every call ends, and a block is taken in once: without hardware indices the
// engine cannot recognise a block it has seen, so the repeated steps must not
// hand it in again (it would be found again on every step).
TEST(ReceiveInterface, BlockWithoutHardwareIndexIsTakenInOnce)
{
    BasebandWrapper w;
    Stream s;
    s.idle(1000);
    s.ppdu(transmit(w, {0, 0, 20, 100}));
    s.idle(1000);
    const Results results = decodeWhole(w, s.samples, rxParams(20, -1));
    EXPECT_EQ(reported(results).size(), 1u);
    EXPECT_LT(results.size(), 10u);
    for (std::size_t i = 0; i + 1 < results.size(); ++i) EXPECT_TRUE(results[i]->hasSignalsRemain);
    EXPECT_FALSE(results.back()->hasSignalsRemain);
}

// A timing adjustment that places every start far before the detection must
// not send the search back to the same PPDU for ever.
TEST(ReceiveInterface, LargeNegativeTimingAdjustmentStillEnds)
{
    BasebandWrapper w;
    Stream s;
    s.idle(3000);
    s.ppdu(transmit(w, {0, 0, 20, 100}));
    s.idle(3000);
    BasebandRxDecodingParameters p = rxParams(20, -1);
    p.symbolTimingAdjustment = -2000;
    const Results results = decodeWhole(w, s.samples, p);
    EXPECT_FALSE(results.back()->hasSignalsRemain);
}

// Each changed field reaches the engine on the step that carries it, even
// with the session, decoder, reset flag, sample rate and hardware index
// unchanged.
TEST(ReceiveInterface, ChangedFieldTakesEffectOnTheNextStep)
{
    struct Case {
        const char* name;
        void (*change)(BasebandRxDecodingParameters&);
        void (*check)(const Results&);
    };
    const Case cases[] = {
        {"fixed CFO", [](BasebandRxDecodingParameters& p) { p.useFixedCFO = 1, p.fixedCFO = 1234.0F; },
         [](const Results& r) {
             ASSERT_EQ(reported(r).size(), 1u);
             EXPECT_EQ(reported(r)[0]->cfo, 1234.0F);
         }},
        {"sensitivity", [](BasebandRxDecodingParameters& p) { p.rxSensitivity = 200.0; },
         [](const Results& r) { EXPECT_TRUE(reported(r).empty()); }},
        {"stop after detection", [](BasebandRxDecodingParameters& p) { p.returnAfterDetection = 1; },
         [](const Results& r) {
             int detected = 0;
             for (const auto& x : r) detected += x->packetDetectedOnly;
             EXPECT_EQ(detected, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasebandWrapper w;
        Stream s;
        s.idle(1000);
        s.ppdu(transmit(w, {0, 0, 20, 100}));
        s.idle(1000);
        BasebandRxDecodingParameters p = rxParams(20, -1);
        ASSERT_EQ(reported(decodeWhole(w, s.samples, p)).size(), 1u);
        c.change(p);
        c.check(decodeWhole(w, s.samples, p));
    }
}

TEST(ReceiveInterface, RefusesDecoderOutsideTheInstancesAndUnknownBandwidths)
{
    BasebandWrapper w(2);
    const std::vector<cf> x(100);
    BasebandRxDecodingParameters p = rxParams(20, 0);
    p.rxDecoderId = 2;
    EXPECT_THROW(w.basebandSignal2FrameOnce(x.data(), 100, 1, p), std::out_of_range);
    EXPECT_THROW(w.basebandSignal2Frame(x.data(), 100, 1, p), std::out_of_range);
    p.rxDecoderId = 1;
    EXPECT_NO_THROW(w.basebandSignal2FrameOnce(x.data(), 100, 1, p));
    for (std::uint16_t cbw : {0, 5, 10, 60, 640}) {
        p.cbw = cbw;
        EXPECT_THROW(w.basebandSignal2FrameOnce(x.data(), 100, 1, p), std::invalid_argument) << cbw;
    }
    BasebandWrapper none(0);
    p = rxParams(20, 0);
    EXPECT_THROW(none.basebandSignal2FrameOnce(x.data(), 100, 1, p), std::out_of_range);
}

// int16 and float input on the int16 scale are the same stream.
TEST(ReceiveInterface, Int16InputGivesTheFloatResults)
{
    BasebandWrapper w;
    Stream s;
    s.idle(1500);
    s.ppdu(transmit(w, {2, 3, 20, 120}));
    s.idle(800);
    std::vector<std::complex<std::int16_t>> q(s.samples.size());
    std::vector<cf> rounded(s.samples.size());
    for (std::size_t i = 0; i < q.size(); ++i) {
        q[i] = {std::int16_t(std::lround(s.samples[i].real())), std::int16_t(std::lround(s.samples[i].imag()))};
        rounded[i] = {float(q[i].real()), float(q[i].imag())};
    }
    BasebandWrapper a, b;
    const Results fromInt = reported(a.basebandSignal2Frame(q.data(), std::uint32_t(q.size()), 1, rxParams(20, 9)));
    const Results fromFloat = reported(decodeWhole(b, rounded, rxParams(20, 9)));
    ASSERT_EQ(fromInt.size(), 1u);
    ASSERT_EQ(fromFloat.size(), 1u);
    EXPECT_EQ(fromInt[0]->packetStartHardwareIndex, fromFloat[0]->packetStartHardwareIndex);
    EXPECT_EQ(fromInt[0]->cfo, fromFloat[0]->cfo);
}

// int16 blocks after the first are converted straight into the history where
// they can be (around the caches when long), and the step reads their own rows
// from the caller's parts: cut into short and long blocks, with rows sent
// twice, a DC offset that the tracker takes off from some point on, and a
// restart, they give every result of the same float blocks to the bit.
TEST(ReceiveInterface, Int16BlocksGiveTheFloatBlocksResults)
{
    BasebandWrapper w;
    Stream s;
    s.idle(30000);
    s.ppdu(transmit(w, {2, 3, 20, 120}));
    s.idle(5000);
    s.ppdu(transmit(w, {0, 0, 20, 200}));
    s.idle(3000);
    std::vector<std::complex<std::int16_t>> q(s.samples.size());
    std::vector<cf> rounded(s.samples.size());
    for (std::size_t i = 0; i < q.size(); ++i) {
        // An offset of 30 + 20j from the middle of the first idle stretch on.
        const cf dc = i >= 12000 ? cf(30.0F, 20.0F) : cf(0.0F, 0.0F);
        const cf v = s.samples[i] + dc;
        q[i] = {std::int16_t(std::lround(v.real())), std::int16_t(std::lround(v.imag()))};
        rounded[i] = {float(q[i].real()), float(q[i].imag())};
    }
    const auto both = [&](BasebandWrapper& a, BasebandWrapper& b, std::size_t first, std::size_t n,
                          const BasebandRxDecodingParameters& p) {
        const Results fromInt = a.basebandSignal2Frame(q.data() + first, std::uint32_t(n), 1, p);
        const Results fromFloat = b.basebandSignal2Frame(rounded.data() + first, std::uint32_t(n), 1, p);
        const auto text = [](const Results& results) {
            std::ostringstream o;
            o << std::hexfloat;
            for (const auto& r : results) {
                o << *r << r->noiseFloor << ' ' << r->cfo << ' ' << r->ppduEndHardwareIndex;
                // The summary without its system time (octets 10 to 17).
                for (std::size_t k = 0; k < r->rxSummary.size(); ++k)
                    if (k < 10 || k > 17) o << ' ' << int{r->rxSummary[k]};
                for (const auto& user : r->mpdus)
                    for (const auto& mpdu : user) o << ' ' << std::string(mpdu.begin(), mpdu.end());
                for (const auto& user : r->csi)
                    for (const auto& v : user) o << ' ' << v;
                for (const auto& v : r->legacyCSI) o << ' ' << v;
                o << '\n';
            }
            return o.str();
        };
        EXPECT_EQ(text(fromInt), text(fromFloat)) << "rows " << first << " .. " << first + n - 1;
        return reported(fromInt).size();
    };
    for (const std::size_t rows : {1700, 9000}) {
        BasebandWrapper a, b;
        std::size_t found = 0;
        for (std::size_t first = 0; first < q.size(); first += rows) {
            const std::size_t n = std::min(rows, q.size() - first);
            found += both(a, b, first, n, rxParams(20, 9 + std::int64_t(first)));
            if (first == 2 * rows) found += both(a, b, first, n, rxParams(20, 9 + std::int64_t(first)));  // seen before
        }
        EXPECT_EQ(found, 2u) << rows << " rows a block";
        BasebandRxDecodingParameters restart = rxParams(20, 0);
        restart.resetDecoderState = 1;
        EXPECT_EQ(both(a, b, 0, q.size(), restart), 2u) << rows << " rows a block";
    }
}

TEST(ReceiveInterface, ThreadKeepsItsLastValidLDPCMethod)
{
    std::thread([] {
        EXPECT_EQ(selectThreadLDPCMethod(0), "layered-bp");
        EXPECT_EQ(selectThreadLDPCMethod(3), "norm-min-sum");
        EXPECT_EQ(selectThreadLDPCMethod(0), "norm-min-sum");
        EXPECT_EQ(selectThreadLDPCMethod(9), "norm-min-sum");
        EXPECT_EQ(selectThreadLDPCMethod(1), "bp");
        EXPECT_EQ(selectThreadLDPCMethod(4), "offset-min-sum");
        EXPECT_EQ(selectThreadLDPCMethod(2), "layered-bp");
    }).join();
    std::thread([] { EXPECT_EQ(selectThreadLDPCMethod(0), "layered-bp"); }).join();
}

TEST(ReceiveInterface, EmptyResultPrintsItsHeader)
{
    std::ostringstream out;
    out << BasebandRxDecodingResult(false);
    EXPECT_EQ(out.str(),
              "[decodingFinished=0 packetFormat=-1 hasSignalsRemain=0 expectedInputIndex=0 "
              "packetStartHardwareIndex=0 rxDecoderId=0]");
}

}  // namespace
