// The length limit of the receive options: with skipLongPPDUs a PPDU longer
// than maxPPDUDuration (every PPDU for a limit of 0) is first reported with
// its length, undecoded, and the next step decodes it; an absent limit is no
// limit.
#include <gtest/gtest.h>

#include "receive_test_support.h"

namespace {

using namespace rx_api_test;

struct Counts {
    int longSkipped = 0;
    int decoded = 0;
};

Counts run(std::optional<float> limit)
{
    BasebandWrapper w;
    Stream s;
    s.idle(1000);
    s.ppdu(transmit(w, {0, 2, 20, 200}));
    s.idle(1500);
    s.ppdu(transmit(w, {1, 3, 20, 200}));
    s.idle(1500);
    BasebandRxDecodingParameters p = rxParams(20, 0);
    p.skipLongPPDUs = 1;
    p.maxPPDUDuration = limit;
    Counts c;
    for (const auto& r : w.basebandSignal2Frame(s.samples.data(), static_cast<std::uint32_t>(s.samples.size()), 1, p)) {
        c.longSkipped += r->longPacketSkipped ? 1 : 0;
        c.decoded += r->decodingFinished ? 1 : 0;
        if (r->longPacketSkipped) {
            EXPECT_GT(r->ppduLength, 400);
        }
    }
    return c;
}

TEST(ReceiveLengthLimit, LongPPDUsAreReportedOnceThenDecoded)
{
    const Counts zero = run(0.0F);
    EXPECT_EQ(zero.longSkipped, 2);
    EXPECT_EQ(zero.decoded, 2);
    const Counts shortLimit = run(20e-6F);  // both PPDUs last longer than 20 us
    EXPECT_EQ(shortLimit.longSkipped, 2);
    EXPECT_EQ(shortLimit.decoded, 2);
    const Counts none = run(std::nullopt);
    EXPECT_EQ(none.longSkipped, 0);
    EXPECT_EQ(none.decoded, 2);
    const Counts generous = run(1e-3F);
    EXPECT_EQ(generous.longSkipped, 0);
    EXPECT_EQ(generous.decoded, 2);
}

}  // namespace
