#include <gtest/gtest.h>

#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "receive_test_support.h"

namespace {

using namespace rx_api_test;

using Results = std::vector<std::shared_ptr<BasebandRxDecodingResult>>;

// What the engine's stream state holds when the first PPDU is reported.
struct FirstPPDU {
    std::int8_t format = -1;
    double rateIndex = -1;
    double length = -1;
    std::int64_t start = 0;
};

FirstPPDU firstPPDU(const std::vector<cf>& x, const BasebandRxDecodingParameters& b)
{
    ZuvevuriruZedudored engine;
    RxDecodingParameters p;
    buildRxDecodingParameters(b, p);
    // Every PPDU is reported once its signalling is known, before its data.
    p.skipLongPPDUs = 1;
    p.maxPPDUDuration = 0;
    RxDecodingResults r;
    coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(const_cast<cf*>(x.data())), static_cast<int>(x.size()), 1);
    engine.PPDUSignal2Frame(block, &p, &r);
    coder::array<creal32_T, 2> none;
    none.set_size(0, 1);
    FirstPPDU found;
    for (int step = 0; step < 20 && r.ppduLength < 1 && r.hasSignalsRemain; ++step) {
        engine.PPDUSignal2Frame(none, &p, &r);
    }
    if (r.ppduLength >= 1) {
        const RxStateHolder& h = rxStreamState(&engine).holder;
        found = {r.packetFormat, h.lsigRate, h.lsigLength, r.packetStartHardwareIndex};
    }
    return found;
}

// L-SIG of each format, per the standard: Non-HT carries its rate (index 0..7
// for 6..54 Mbit/s) and PSDU length (MPDU + 4 FCS octets); HT and VHT carry
// 6 Mbit/s and LENGTH = 3 ceil((TXTIME - 20 us) / 4 us) - 3.
TEST(ReceivePreamble, LSIGOfTransmitRoadPPDUsIsRecovered)
{
    struct Case {
        const char* name;
        PPDUSpec ppdu;
        double rateIndex;
        double length;  // -1: from TXTIME
    } cases[] = {
        {"Non-HT 6", {0, 0, 20, 100}, 0, 104},
        {"Non-HT 54", {0, 7, 20, 300}, 7, 304},
        {"Non-HT 18 at 40 MHz", {0, 3, 40, 64}, 3, 68},
        {"HT", {1, 2, 20, 200}, 0, -1},
        {"VHT 80 MHz", {2, 4, 80, 500}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasebandWrapper w;
        const std::vector<cf> x = transmit(w, c.ppdu);
        Stream s;
        s.idle(2000);
        s.ppdu(x);
        s.idle(1000);
        const FirstPPDU f = firstPPDU(s.samples, rxParams(c.ppdu.cbw, 0));
        EXPECT_EQ(f.format, c.ppdu.format);
        EXPECT_EQ(f.rateIndex, c.rateIndex);
        const double txtimeUs = double(x.size()) / c.ppdu.cbw;
        EXPECT_EQ(f.length, c.length >= 0 ? c.length : 3 * std::ceil((txtimeUs - 20) / 4) - 3);
    }
}

// The standard packet detector fires up to half an L-STF period early; the
// fine timing's window reaches far enough to find the same start.
TEST(ReceivePreamble, DetectorsAndTimingRefinementFindTheSameStart)
{
    BasebandWrapper w;
    Stream s;
    s.idle(2345);
    s.ppdu(transmit(w, {0, 0, 20, 100}));
    s.idle(700);
    s.ppdu(transmit(w, {2, 0, 20, 100}));
    s.idle(700);
    s.offset(80e3, 20e6);
    const Results fast = reported(w.basebandSignal2Frame(s.samples.data(), std::uint32_t(s.samples.size()), 1,
                                                         rxParams(20, 0)));
    ASSERT_EQ(fast.size(), 2u);
    struct Case {
        const char* name;
        std::uint8_t standard, refine;
    } cases[] = {{"standard", 1, 0}, {"refined", 0, 1}, {"standard refined", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasebandWrapper rx;
        BasebandRxDecodingParameters p = rxParams(20, 0);
        p.useStandardPacketDetector = c.standard;
        p.fineTimingRefinement = c.refine;
        const Results other = reported(rx.basebandSignal2Frame(s.samples.data(), std::uint32_t(s.samples.size()), 1, p));
        ASSERT_EQ(other.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(other[i]->packetFormat, fast[i]->packetFormat);
            EXPECT_NEAR(double(other[i]->packetStartHardwareIndex), double(fast[i]->packetStartHardwareIndex), 1.0);
            EXPECT_NEAR(other[i]->cfo, 80e3, 1e3);
        }
    }
}

// Stopping after detection gives one summary with the format alone; the next
// step carries on with the same PPDU and reports its length. Both carry the
// packet start's hardware index and time.
TEST(ReceivePreamble, ReturnAfterDetectionReportsTheFormatThenCarriesOn)
{
    BasebandWrapper w;
    Stream s;
    s.idle(3000);
    s.ppdu(transmit(w, {1, 1, 20, 80}));
    s.idle(500);
    BasebandRxDecodingParameters p = rxParams(20, 40000);
    p.firstSampleHardwareTime = 2.5;
    p.returnAfterDetection = 1;
    const Results results = w.basebandSignal2Frame(s.samples.data(), std::uint32_t(s.samples.size()), 1, p);
    std::vector<const BasebandRxDecodingResult*> found;
    for (const auto& r : results) {
        if (r->packetFormat != -1) found.push_back(r.get());
    }
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0]->packetDetectedOnly);
    EXPECT_EQ(found[0]->ppduLength, -1);
    EXPECT_EQ(found[0]->packetFormat, 1);
    EXPECT_FALSE(found[1]->packetDetectedOnly);
    EXPECT_EQ(found[1]->packetFormat, 1);
    EXPECT_GE(found[1]->ppduLength, 1);
    for (const BasebandRxDecodingResult* r : found) {
        EXPECT_NEAR(double(r->packetStartHardwareIndex), 43000.0, 1.0);
        EXPECT_NEAR(r->packetStartHardwareTime, 2.5 + 3000 / 20e6, 1.0 / 20e6);
    }
}

}  // namespace
