// Restarts of the receive road on a fresh preamble inside a waiting PPDU's
// span: they end (fuzzer inputs on which a PPDU once restarted on its own
// L-LTF for ever, the timing refinement having moved its start before it),
// and a PPDU given up for one is reported, undecoded, with its start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/rx_decode_input.h"
#include "receive_test_support.h"

namespace {

using namespace std::chrono_literals;
using namespace rx_api_test;

std::vector<std::uint8_t> hangInput(const std::string& name)
{
    std::ifstream in(std::string(ZUV_TEST_DATA_DIR) + "/rx-hang/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What decoding one input took: the input rows, the results, those of PPDUs
// given up for a fresh preamble (one per restart), and the wall time.
struct Decoding {
    std::size_t rows = 0;
    std::size_t results = 0;
    std::size_t restarts = 0;
    std::chrono::duration<double> seconds{};
};

// Decodes the input as the receive fuzzer does, the refinement on or off, on
// a thread of its own; nothing when it has not ended by the deadline (the
// thread is then left to the end of the process).
std::optional<Decoding> decodeWithin(const std::vector<std::uint8_t>& bytes, bool refine,
                                     std::chrono::seconds deadline)
{
    auto data = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    std::promise<Decoding> done;
    std::future<Decoding> result = done.get_future();
    std::thread([data, refine, done = std::move(done)]() mutable {
        rx_decode_input::Input input = rx_decode_input::readInput(data->data(), data->size());
        input.parameters.fineTimingRefinement = refine ? 1 : 0;
        BasebandWrapper wrapper;
        Decoding d;
        const auto start = std::chrono::steady_clock::now();
        d.rows = rx_decode_input::decodeBlocks(input, wrapper, [&d](const BasebandRxDecodingResult& r) {
            ++d.results;
            d.restarts += r.cutByFreshPreamble ? 1 : 0;
        });
        d.seconds = std::chrono::steady_clock::now() - start;
        done.set_value(d);
    }).detach();
    if (result.wait_for(deadline) != std::future_status::ready) return std::nullopt;
    return result.get();
}

class HangInput : public ::testing::TestWithParam<const char*> {};

// With the refinement off each input decodes in milliseconds (tens of them in
// a sanitised build); the deadline only stops a call that never returns.
TEST_P(HangInput, EveryCallReturnsWithTheRefinementOnAsOff)
{
    const std::vector<std::uint8_t> bytes = hangInput(GetParam());
    ASSERT_GT(bytes.size(), 16U);
    const std::optional<Decoding> off = decodeWithin(bytes, false, 60s);
    ASSERT_TRUE(off.has_value()) << "with the refinement off a call did not return";
    const std::optional<Decoding> on = decodeWithin(bytes, true, 60s);
    ASSERT_TRUE(on.has_value()) << "with the refinement on a call did not return";
    EXPECT_LE(on->seconds.count(), 10 * off->seconds.count() + 2.0);
    // One restart per symbol of input at most (a symbol is 4 us).
    const std::size_t symbol = 4 * rx_decode_input::readInput(bytes.data(), bytes.size()).parameters.cbw;
    for (const Decoding* d : {&*off, &*on}) {
        EXPECT_LE(d->restarts, d->rows / symbol);
        EXPECT_GE(d->results, 1U);
    }
}

INSTANTIATE_TEST_SUITE_P(RxHang, HangInput,
                         ::testing::Values("rx_decode_hang_min.bin", "rx_decode_hang_min40.bin",
                                           "rx_decode_hang_59297c05.bin", "rx_decode_hang_9bd62feb.bin",
                                           "rx_decode_hang_fa9159e2.bin", "rx_decode_hang_72538a6c.bin",
                                           "rx_decode_hang_f95b3172.bin"));

struct CutCase {
    const char* name;
    PPDUSpec ppdu;
    double cut;  // the share of the first PPDU's samples sent before the second
    std::uint8_t refine;
    bool lengthLimit = false;  // skipLongPPDUs with a limit of 1 s, which both PPDUs keep
};

class CutPPDU : public ::testing::TestWithParam<CutCase> {};

// A PPDU cut short and followed at once by a whole one, handed over in blocks
// of 1000 samples: the first waits for the span its L-SIG claims and gives way
// to the second's preamble found inside it. It is reported undecoded, with
// its start, its format and the length its L-SIG gives (the whole
// waveform's); the second decodes with a passing FCS. Nothing else is
// reported.
TEST_P(CutPPDU, IsReportedUndecodedWithItsStartAndTheNextOneDecodes)
{
    const CutCase& c = GetParam();
    BasebandWrapper tx;
    const std::vector<cf> x = transmit(tx, c.ppdu);
    ASSERT_GT(x.size(), 4000U);
    Stream s;
    s.idle(700);
    s.ppdu(std::vector<cf>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(c.cut * double(x.size()))));
    s.ppdu(x);
    s.idle(1000);

    BasebandWrapper rx;
    std::vector<std::shared_ptr<BasebandRxDecodingResult>> cut, decoded;
    constexpr std::size_t kBlock = 1000;
    constexpr std::int64_t kFirstIndex = 5000;
    for (std::size_t at = 0; at < s.samples.size(); at += kBlock) {
        BasebandRxDecodingParameters p = rxParams(c.ppdu.cbw, kFirstIndex + static_cast<std::int64_t>(at));
        p.fineTimingRefinement = c.refine;
        p.skipLongPPDUs = c.lengthLimit ? 1 : 0;
        if (c.lengthLimit) p.maxPPDUDuration = 1.0F;
        const auto n = static_cast<std::uint32_t>(std::min(kBlock, s.samples.size() - at));
        for (const auto& r : rx.basebandSignal2Frame(s.samples.data() + at, n, 1, p)) {
            if (r->cutByFreshPreamble) cut.push_back(r);
            if (r->decodingFinished) decoded.push_back(r);
        }
    }
    ASSERT_EQ(cut.size(), 1U);
    const BasebandRxDecodingResult& first = *cut[0];
    EXPECT_FALSE(first.decodingFinished);
    EXPECT_FALSE(first.longPacketSkipped);
    EXPECT_TRUE(first.hasSignalsRemain);
    EXPECT_EQ(first.packetFormat, c.ppdu.format);
    EXPECT_NEAR(double(first.packetStartHardwareIndex), double(kFirstIndex + std::int64_t(s.starts[0])), 4.0);
    EXPECT_EQ(first.ppduLength, static_cast<std::int64_t>(x.size()));
    EXPECT_EQ(first.ppduEndHardwareIndex, first.packetStartHardwareIndex + first.ppduLength - 1);

    ASSERT_EQ(decoded.size(), 1U);
    const BasebandRxDecodingResult& second = *decoded[0];
    EXPECT_FALSE(second.cutByFreshPreamble);
    EXPECT_NEAR(double(second.packetStartHardwareIndex), double(kFirstIndex + std::int64_t(s.starts[1])), 4.0);
    ASSERT_EQ(second.mpdus.size(), 1U);
    ASSERT_EQ(second.mpdus[0].size(), 1U);
    EXPECT_TRUE(fcsMatches(second.mpdus[0][0]));
}

INSTANTIATE_TEST_SUITE_P(
    FreshPreamble, CutPPDU,
    ::testing::Values(CutCase{"NonHT6MbitHalf", {0, 0, 20, 400}, 0.5, 0},
                      CutCase{"NonHT6MbitHalfRefined", {0, 0, 20, 400}, 0.5, 1},
                      CutCase{"HTMCS3ThreeQuartersRefined", {1, 3, 20, 1500}, 0.75, 1},
                      CutCase{"VHT40MHzMCS2Half", {2, 2, 40, 1500}, 0.5, 0},
                      CutCase{"NonHT6MbitHalfUnderALengthLimit", {0, 0, 20, 400}, 0.5, 0, true}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

}  // namespace
