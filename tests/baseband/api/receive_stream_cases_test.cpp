// Streams around the PPDUs: two PPDUs 50 us apart, a long stretch of noise
// before one, large carrier offsets, a sampling offset over a long PPDU and
// input at twice the nominal rate. Each PPDU must come back whole, in order.
#include <gtest/gtest.h>

#include <cmath>

#include "receive_test_support.h"

namespace {

using namespace rx_api_test;

// Checks the receiver against streams whose content is known in full. A PPDU is built and scaled,
// placed between stretches of idle noise, and the stream is fed to a fresh receiver in consecutive
// blocks. The octets that come back are compared as a whole list with the sent MPDUs plus FCS, so
// a lost, extra or swapped MPDU fails the test.
struct Sent {
    std::vector<std::uint8_t> mpdu;
    std::vector<cf> wave;
};

Sent send(BasebandWrapper& w, std::uint8_t format, std::uint8_t mcs, int octets, std::uint8_t first,
          double txSFO = 0.0)
{
    auto p = tx_test::params(format, mcs);
    p.txSFO = txSFO;
    Sent s{tx_test::mpdu(octets, first), {}};
    w.frame2BasebandSignal(s.mpdu, p, &s.wave, nullptr);
    for (cf& v : s.wave) v *= kPeak;
    return s;
}

// The MPDUs decoded, in order, each with its FCS passing.
std::vector<std::vector<std::uint8_t>> decodedMPDUs(const std::vector<cf>& x, const BasebandRxDecodingParameters& p,
                                                    std::vector<float>* sfo = nullptr)
{
    BasebandWrapper rx;
    std::vector<std::vector<std::uint8_t>> out;
    // One receiver takes the stream in blocks of 100000 samples, the last one shorter, so a PPDU
    // that crosses a boundary has to be completed from state kept between calls.
    for (std::size_t at = 0; at < x.size(); at += 100000) {
        const std::size_t n = std::min<std::size_t>(100000, x.size() - at);
        BasebandRxDecodingParameters q = p;
        // Replaces the caller's index with the block's position in the stream, which keeps
        // consecutive blocks contiguous.
        q.firstSampleHardwareIndex = static_cast<std::int64_t>(at);
        for (const auto& r : rx.basebandSignal2Frame(x.data() + at, static_cast<std::uint32_t>(n), 1, q)) {
            if (!r->decodingFinished) continue;
            for (std::size_t j = 0; j < r->mpdus[0].size(); ++j) {
                // MPDUs flagged as failed are dropped, so they show up as missing in the caller's
                // comparison.
                if (!r->mpduFailed[0][j]) out.push_back(r->mpdus[0][j]);
            }
            // Added once per decoded PPDU, even if its MPDU failed.
            if (sfo != nullptr) sfo->push_back(r->sfo);
        }
    }
    return out;
}

TEST(ReceiveStreamCases, TwoPPDUs50usApartComeBackInOrder)
{
    BasebandWrapper w;
    // Different lengths and first arguments keep the two MPDUs distinguishable, so a swap is
    // noticed.
    const Sent a = send(w, 0, 4, 300, 1), b = send(w, 1, 2, 200, 2);
    Stream s;
    s.idle(800);
    s.ppdu(a.wave);
    s.idle(1000);  // 50 us
    s.ppdu(b.wave);
    s.idle(1500);
    EXPECT_EQ(decodedMPDUs(s.samples, rxParams(20, 0)),
              (std::vector<std::vector<std::uint8_t>>{withFCS(a.mpdu), withFCS(b.mpdu)}));
}

TEST(ReceiveStreamCases, APPDUAfter2Point1MillionNoiseSamples)
{
    BasebandWrapper w;
    const Sent a = send(w, 2, 3, 400, 3);
    Stream s;
    // 2100000 is 21 whole blocks, so the PPDU starts on the first sample of the 22nd call.
    s.idle(2100000);
    s.ppdu(a.wave);
    s.idle(1500);
    EXPECT_EQ(decodedMPDUs(s.samples, rxParams(20, 0)), std::vector<std::vector<std::uint8_t>>{withFCS(a.mpdu)});
}

TEST(ReceiveStreamCases, LargeCarrierOffsets)
{
    BasebandWrapper w;
    const Sent a = send(w, 0, 3, 200, 4);
    // Against the 312.5 kHz subcarrier spacing, 125 kHz is 0.4 of a spacing and 600 kHz about 1.9,
    // so the larger pair moves tones past their neighbours.
    for (const double cfo : {125e3, -125e3, 600e3, -600e3}) {
        SCOPED_TRACE(cfo);
        Stream s;
        s.idle(700);
        s.ppdu(a.wave);
        s.idle(1500);
        s.offset(cfo, 20e6);
        EXPECT_EQ(decodedMPDUs(s.samples, rxParams(20, 0)), std::vector<std::vector<std::uint8_t>>{withFCS(a.mpdu)});
    }
}

TEST(ReceiveStreamCases, SamplingOffsetOverALongPPDUIsMeasured)
{
    BasebandWrapper w;
    // 6 Mbit/s, 1000 octets: 335 data symbols.
    const Sent a = send(w, 0, 0, 1000, 5, 40e-6 * 20e6);
    Stream s;
    s.idle(700);
    s.ppdu(a.wave);
    s.idle(1500);
    std::vector<float> sfo;
    EXPECT_EQ(decodedMPDUs(s.samples, rxParams(20, 0), &sfo), std::vector<std::vector<std::uint8_t>>{withFCS(a.mpdu)});
    ASSERT_EQ(sfo.size(), 1u);
    // The magnitude is compared, in ppm, so 35 to 45 passes with either sign.
    EXPECT_NEAR(std::abs(sfo[0]), 40.0F, 5.0F);
}

TEST(ReceiveStreamCases, InputAtTwiceTheNominalRate)
{
    BasebandWrapper w;
    auto p = tx_test::params(1, 3);
    p.samplingRate = 40e6;
    p.resampleRatio = 2.0;
    const std::vector<std::uint8_t> mpdu = tx_test::mpdu(300, 6);
    std::vector<cf> wave;
    std::string refusal;
    w.frame2BasebandSignal(mpdu, p, &wave, nullptr, &refusal);
    ASSERT_EQ(refusal, "");
    for (cf& v : wave) v *= kPeak;
    Stream s;
    s.idle(1400);
    s.ppdu(wave);
    s.idle(3000);
    BasebandRxDecodingParameters rx = rxParams(20, 0);
    rx.samplingRate = 40e6;
    // The receive ratio is nominal over input rate, 20 / 40, the inverse of the 2.0 used to
    // transmit.
    rx.resampleRatio = 0.5;
    EXPECT_EQ(decodedMPDUs(s.samples, rx), std::vector<std::vector<std::uint8_t>>{withFCS(mpdu)});
}

}  // namespace
