// A PPDU of every format at each lead over one step of packet detection (one
// symbol: successive detection windows lie that far apart), alone in idle
// noise, and again behind a short periodic burst 60 samples ahead of it that
// raises a few flags of the detectors' metric, as the noise of a real capture
// can: with either detector each PPDU is decoded with the MPDU sent, starting
// within the cyclic prefix of where it was placed (not late, at most 0.8 us
// early).
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "receive_test_support.h"

namespace {

using rx_api_test::cf;

constexpr std::uint16_t kCbw = 20;
constexpr int kStep = 4 * kCbw;           // one symbol: the detection windows' step
constexpr int kCyclicPrefix = 16;         // 0.8 us
constexpr std::size_t kBaseLead = 400;    // idle samples before the first lead
constexpr std::size_t kBurstLength = 32;  // two L-STF periods
constexpr std::size_t kBurstAhead = 60;

struct SweepCase {
    tx_test::SingleUserPPDU ppdu;
    const char* name;
    bool burst;
    bool standardDetector;
};

std::string nameOf(const SweepCase& c)
{
    return std::string(c.name) + (c.burst ? "_Burst" : "_Clean") + (c.standardDetector ? "_Standard" : "_Fast");
}

std::string caseName(const ::testing::TestParamInfo<SweepCase>& info) { return nameOf(info.param); }

void PrintTo(const SweepCase& c, std::ostream* out) { *out << nameOf(c); }

class DetectionStepSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(DetectionStepSweep, EveryLeadIsDecodedAndStartedWithinTheCyclicPrefix)
{
    const SweepCase& c = GetParam();
    const std::vector<std::uint8_t> sent = tx_test::mpdu(300, 5);
    std::string refusal;
    std::vector<cf> wave = tx_test::singleUserWave(c.ppdu, sent, refusal);
    ASSERT_TRUE(refusal.empty()) << refusal;
    for (cf& v : wave) v *= rx_api_test::kPeak;
    // The burst: the L-STF's first two periods at a thirtieth of the PPDU's
    // level, 30 dB over the idle noise.
    std::vector<cf> burst(wave.begin(), wave.begin() + kBurstLength);
    for (cf& v : burst) v /= 30.0F;
    for (int k = 0; k < kStep; ++k) {
        const std::size_t lead = kBaseLead + static_cast<std::size_t>(k);
        rx_api_test::Stream s;
        s.idle(lead);
        if (c.burst) {
            for (std::size_t i = 0; i < kBurstLength; ++i) s.samples[lead - kBurstAhead + i] += burst[i];
        }
        s.ppdu(wave);
        s.idle(400);
        BasebandRxDecodingParameters p = rx_api_test::rxParams(kCbw, 0);
        p.useStandardPacketDetector = c.standardDetector ? 1 : 0;
        BasebandWrapper rx;
        const auto r = rx_api_test::reported(
            rx.basebandSignal2Frame(s.samples.data(), static_cast<std::uint32_t>(s.samples.size()), 1, p));
        ASSERT_EQ(r.size(), 1U) << "lead " << lead;
        const auto start = static_cast<std::int64_t>(lead);
        EXPECT_LE(r[0]->packetStartHardwareIndex, start) << "lead " << lead;
        EXPECT_GE(r[0]->packetStartHardwareIndex, start - kCyclicPrefix) << "lead " << lead;
        ASSERT_TRUE(r[0]->decodingFinished && !r[0]->mpdus.empty() && r[0]->mpdus[0].size() == 1) << "lead " << lead;
        EXPECT_FALSE(r[0]->mpduFailed[0][0]) << "lead " << lead;
        const std::vector<std::uint8_t>& got = r[0]->mpdus[0][0];
        EXPECT_TRUE(rx_api_test::fcsMatches(got) && std::vector<std::uint8_t>(got.begin(), got.end() - 4) == sent)
            << "lead " << lead;
    }
}

std::vector<SweepCase> sweepCases()
{
    const struct {
        tx_test::SingleUserPPDU ppdu;
        const char* name;
    } formats[] = {
        {{0, kCbw, 7, 0, {}}, "NonHT54"},  {{1, kCbw, 7, 0, {}}, "HTMCS7"},       {{2, kCbw, 8, 0, {}}, "VHTMCS8"},
        {{3, kCbw, 11, 1, {}}, "HESUMCS11"}, {{4, kCbw, 7, 0, {192}}, "HEMU242"}, {{5, kCbw, 13, 1, {}}, "EHTSUMCS13"},
        {{6, kCbw, 7, 1, {64}}, "EHTMU242"},
    };
    std::vector<SweepCase> out;
    for (const auto& f : formats) {
        for (bool burst : {false, true}) {
            for (bool standard : {true, false}) out.push_back({f.ppdu, f.name, burst, standard});
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Formats, DetectionStepSweep, ::testing::ValuesIn(sweepCases()), caseName);

}  // namespace
