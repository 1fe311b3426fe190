// The whole receive chain on one HT PPDU of the transmit road: MCS 0, one
// stream, BCC, one 100-octet MPDU, 4 us of prefix, 40 us of postfix and a
// transmit CFO of 20 kHz, as int16 samples at 20 Msample/s. Fed in one block,
// in blocks of 997, in blocks overlapping by 100 samples, and after an index
// jump, it gives one and the same result.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

#include "baseband/api/baseband_wrapper.h"
#include "receive_test_support.h"

namespace {

using rx_api_test::withFCS;
using Int16Samples = std::vector<std::complex<std::int16_t>>;
using Results = std::vector<std::shared_ptr<BasebandRxDecodingResult>>;

Int16Samples htPPDU()
{
    BasebandWrapper wrapper;
    auto p = tx_test::params(1, 0);
    p.prefixPaddingTime = 4e-6;
    p.postfixPaddingTime = 40e-6;
    p.txCFO = 20e3;
    Int16Samples wave;
    wrapper.frame2BasebandSignal(tx_test::mpdu(100), p, nullptr, &wave);
    return wave;
}

BasebandRxDecodingParameters rxParams(std::int64_t index)
{
    BasebandRxDecodingParameters p;
    p.cbw = 20;
    p.samplingRate = 20e6;
    p.firstSampleHardwareIndex = index;
    return p;
}

void collect(const Results& step, Results& out)
{
    for (const auto& r : step) {
        if (r->decodingFinished) out.push_back(r);
    }
}

// Blocks of `size` samples starting every `stride` samples, hardware index
// `first` for sample 0.
Results feed(BasebandWrapper& wrapper, const Int16Samples& x, std::size_t size, std::size_t stride, std::int64_t first)
{
    Results out;
    for (std::size_t at = 0; at < x.size(); at += stride) {
        const std::size_t n = std::min(size, x.size() - at);
        collect(wrapper.basebandSignal2Frame(x.data() + at, static_cast<std::uint32_t>(n), 1,
                                             rxParams(first + static_cast<std::int64_t>(at))),
                out);
        if (at + n == x.size()) break;
    }
    return out;
}

void expectTheHTResult(const BasebandRxDecodingResult& r, std::int64_t start)
{
    EXPECT_EQ(r.packetFormat, 1);
    EXPECT_EQ(r.mcs, std::vector<std::uint8_t>{0});
    EXPECT_EQ(r.numSTS, std::vector<std::uint8_t>{1});
    ASSERT_EQ(r.mpdus.size(), 1u);
    ASSERT_EQ(r.mpdus[0].size(), 1u);
    EXPECT_EQ(r.mpdus[0][0], withFCS(tx_test::mpdu(100)));
    EXPECT_EQ(r.mpduFailed[0], std::vector<bool>{false});
    EXPECT_NEAR(r.cfo + r.residualCFO, 20e3, 100.0);
    EXPECT_NEAR(static_cast<double>(r.packetStartHardwareIndex), static_cast<double>(start + 80), 3.0);
    EXPECT_EQ(r.legacyCSIDims, (std::array<std::uint16_t, 4>{52, 1, 1, 2}));
    ASSERT_EQ(r.csiSubcarrierIndices.size(), 1u);
    EXPECT_EQ(r.csiSubcarrierIndices[0].size(), 56u);
    EXPECT_EQ(r.csiDims[0][0], 56);
    EXPECT_EQ(r.subcarrierSpacing, 312500.0F);
    // Receive summary: device type 0x1234, bandwidth 20, format 1, packet
    // bandwidth 20, GI 800, MCS 0, one stream, no extension stream, one
    // antenna, one user, user index 0.
    const std::array<std::uint8_t, 13> expected = {20, 0, 1, 20, 0, 0x20, 0x03, 0, 1, 0, 1, 1, 0};
    EXPECT_EQ(r.rxSummary[0], 0x34);
    EXPECT_EQ(r.rxSummary[1], 0x12);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.rxSummary[24 + i], expected[i]) << "byte " << 24 + i;
    float level = 0;
    std::memcpy(&level, r.rxSummary.data() + 45, 4);
    EXPECT_LT(level, 0.0F);  // below full scale
    for (std::size_t i = 49; i < 77; ++i) EXPECT_EQ(r.rxSummary[i], 0x80) << "byte " << i;
}

TEST(ReceiveWholeChain, OneHTPPDUGivesOneResultHoweverItIsCut)
{
    const Int16Samples x = htPPDU();
    ASSERT_GT(x.size(), 880u);
    struct Cut {
        const char* name;
        std::size_t size, stride;
    };
    for (const Cut c : {Cut{"one block", x.size(), x.size()}, Cut{"blocks of 997", 997, 997},
                        Cut{"overlapping by 100", 997, 897}}) {
        SCOPED_TRACE(c.name);
        BasebandWrapper wrapper;
        const Results results = feed(wrapper, x, c.size, c.stride, 0);
        ASSERT_EQ(results.size(), 1u);
        expectTheHTResult(*results[0], 0);
    }
}

TEST(ReceiveWholeChain, AnIndexJumpBeforeThePPDURestartsTheStream)
{
    const Int16Samples x = htPPDU();
    BasebandWrapper wrapper;
    const Int16Samples idle(3000, {3, -2});
    Results results = feed(wrapper, idle, idle.size(), idle.size(), 0);
    EXPECT_TRUE(results.empty());
    results = feed(wrapper, x, x.size(), x.size(), 50000);
    ASSERT_EQ(results.size(), 1u);
    expectTheHTResult(*results[0], 50000);
}

}  // namespace
