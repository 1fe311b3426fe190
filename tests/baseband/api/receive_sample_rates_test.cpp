// Input at sample rates other than the channel bandwidth: the transmit road
// builds the PPDU at the rate, the receive road brings it back to the nominal
// rate and must find its timing whatever the ratio, including ratios for which
// no timing reference is kept ready. Each PPDU comes back once, its FCS (the
// CRC-32 computed here from the standard's definition) passing.
#include <gtest/gtest.h>

#include <string>

#include "receive_test_support.h"

namespace {

using namespace rx_api_test;

struct RateCase {
    std::uint8_t format;
    std::uint8_t mcs;
    std::uint16_t cbw;
    double inputRate;  // samples per second
};

// Every ratio outside the kept set (1, 0.8, 2/3, 0.5, 0.4, ...) takes a
// timing reference built on the spot; at 24, 26, 32, 36 and 61.44 Msample/s
// the L-STF period is no whole number of input samples either.
const RateCase kCases[] = {
    {0, 4, 20, 24e6},    {1, 3, 20, 25e6}, {0, 2, 20, 26e6}, {1, 5, 20, 30e6},
    {0, 4, 20, 32e6},    {1, 2, 20, 36e6}, {0, 6, 20, 61.44e6},
    // 1.25 and 0.8 times the rate of 40 and 80 MHz; at 0.8 times the edge
    // tones of the band lie beyond the input's reach, which MCS 0 rides out.
    {2, 3, 40, 50e6},    {2, 0, 40, 32e6}, {2, 2, 80, 100e6}, {2, 0, 80, 64e6},
};

TEST(ReceiveSampleRates, APPDUIsFoundAndDecodedAtEveryInputRate)
{
    for (const RateCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.cbw) + " MHz at " + std::to_string(c.inputRate / 1e6) + " Msample/s");
        BasebandWrapper w;
        auto p = tx_test::params(c.format, c.mcs);
        p.cbw = c.cbw;
        p.samplingRate = c.inputRate;
        p.resampleRatio = c.inputRate / (c.cbw * 1e6);
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(200, c.mcs);
        std::vector<cf> wave;
        std::string refusal;
        w.frame2BasebandSignal(mpdu, p, &wave, nullptr, &refusal);
        ASSERT_EQ(refusal, "");
        for (cf& v : wave) v *= kPeak;
        const auto lead = static_cast<std::size_t>(20e-6 * c.inputRate);
        Stream s;
        s.idle(lead);
        s.ppdu(wave);
        s.idle(2 * lead);
        BasebandRxDecodingParameters rx = rxParams(c.cbw, 0);
        rx.samplingRate = c.inputRate;
        rx.resampleRatio = c.cbw * 1e6 / c.inputRate;
        BasebandWrapper receiver;
        const auto results = reported(receiver.basebandSignal2Frame(
            s.samples.data(), static_cast<std::uint32_t>(s.samples.size()), 1, rx));
        ASSERT_EQ(results.size(), 1U);
        const auto& r = *results[0];
        EXPECT_EQ(r.packetFormat, c.format);
        ASSERT_EQ(r.mpdus.size(), 1U);
        ASSERT_EQ(r.mpdus[0].size(), 1U);
        EXPECT_FALSE(r.mpduFailed[0][0]);
        EXPECT_TRUE(fcsMatches(r.mpdus[0][0]));
        EXPECT_EQ(r.mpdus[0][0], withFCS(mpdu));
    }
}

}  // namespace
