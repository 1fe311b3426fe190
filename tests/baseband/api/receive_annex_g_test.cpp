// The standard's worked example of one Non-HT packet received: the 881
// samples of table G.24 on the int16 scale, idle samples around them. The
// example's MAC frame (table G.1) ends with the octets DA 57 99 ED, which are
// not the CRC-32 of its 96 octets (67 33 21 B6): its PSDU is reported whole,
// flagged as failing its FCS. The same frame closed with the right CRC passes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "baseband/api/baseband_wrapper.h"
#include "tests/baseband/tx/data/annex_g_tables.h"
#include "tests/baseband/support/drawn_complex.h"
#include "transmit_test_support.h"

namespace {

using Octets = std::vector<std::uint8_t>;
using Int16Samples = std::vector<std::complex<std::int16_t>>;

constexpr double kScale = 30000.0;  // the example's peak near a quarter of full scale

// The 100 octets of table G.1, from their bits (least significant first).
Octets tableG1Octets()
{
    const std::vector<signed char> bits = annex_g::psduBits();
    Octets octets(bits.size() / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) octets[i / 8] |= static_cast<std::uint8_t>(bits[i] << (i % 8));
    return octets;
}

// Idle noise, the packet, idle noise; int16 scale.
Int16Samples onTheAir(const std::vector<std::complex<double>>& packet, double scale)
{
    std::mt19937 rng(11);
    std::normal_distribution<double> g(0.0, 4.0);
    Int16Samples out;
    auto put = [&](std::complex<double> v) {
        const std::complex<double> n = drawn::complexOf<double>(g, rng);
        out.emplace_back(static_cast<std::int16_t>(std::lround(v.real() * scale + n.real())),
                         static_cast<std::int16_t>(std::lround(v.imag() * scale + n.imag())));
    };
    for (int i = 0; i < 500; ++i) put({});
    for (const auto& v : packet) put(v);
    for (int i = 0; i < 1200; ++i) put({});
    return out;
}

BasebandRxDecodingParameters rxParams()
{
    BasebandRxDecodingParameters p;
    p.cbw = 20;
    p.samplingRate = 20e6;
    p.firstSampleHardwareIndex = 0;
    return p;
}

std::vector<std::shared_ptr<BasebandRxDecodingResult>> decoded(const Int16Samples& x)
{
    BasebandWrapper wrapper;
    std::vector<std::shared_ptr<BasebandRxDecodingResult>> out;
    for (const auto& r : wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, rxParams())) {
        if (r->decodingFinished) out.push_back(r);
    }
    return out;
}

void expectExampleResult(const BasebandRxDecodingResult& r, const Octets& psdu, bool fcsFails)
{
    EXPECT_EQ(r.packetFormat, 0);
    EXPECT_EQ(r.numUsers, 1);
    ASSERT_EQ(r.mcs.size(), 1u);
    EXPECT_EQ(r.mcs[0], 5);  // 36 Mbit/s
    ASSERT_EQ(r.scramblerInitialState.size(), 1u);
    EXPECT_EQ(r.scramblerInitialState[0], 0b1011101);
    ASSERT_EQ(r.mpdus.size(), 1u);
    ASSERT_EQ(r.mpdus[0].size(), 1u);
    EXPECT_EQ(r.mpdus[0][0], psdu);  // LENGTH 100
    ASSERT_EQ(r.mpduFailed[0].size(), 1u);
    EXPECT_EQ(r.mpduFailed[0][0], fcsFails);
    ASSERT_EQ(r.csiDims.size(), 1u);
    EXPECT_EQ(r.csiDims[0], (std::array<std::uint16_t, 4>{52, 1, 1, 1}));
    EXPECT_EQ(r.legacyCSIDims, (std::array<std::uint16_t, 4>{52, 1, 1, 2}));
    // The 52 subcarriers of the L-LTF, -26 to 26 without 0, for both CSIs.
    std::vector<std::int16_t> tones;
    for (int k = -26; k <= 26; ++k) {
        if (k != 0) tones.push_back(static_cast<std::int16_t>(k));
    }
    EXPECT_EQ(r.csiSubcarrierIndices[0], tones);
    EXPECT_EQ(r.legacyCSISubcarrierIndices, tones);
    EXPECT_EQ(r.subcarrierSpacing, 312500.0F);
    EXPECT_NEAR(r.cfo, 0.0F, 500.0F);
    // The receive summary: device type, format, 20 MHz, 800 ns, MCS 5, one
    // stream, one antenna, one user.
    EXPECT_EQ(r.rxSummary[0], 0x34);
    EXPECT_EQ(r.rxSummary[1], 0x12);
    EXPECT_EQ(r.rxSummary[24], 20);
    EXPECT_EQ(r.rxSummary[26], 0);
    EXPECT_EQ(r.rxSummary[29] | r.rxSummary[30] << 8, 800);
    EXPECT_EQ(r.rxSummary[31], 5);
    EXPECT_EQ(r.rxSummary[32], 1);
    EXPECT_EQ(r.rxSummary[34], 1);
    EXPECT_EQ(r.rxSummary[35], 1);
}

TEST(ReceiveAnnexG, TableG24DecodesToTheExamplePSDU)
{
    const auto packet = annex_g::readComplexTable("G24.txt");
    ASSERT_EQ(packet.size(), 881u);
    const auto results = decoded(onTheAir(packet, kScale));
    ASSERT_EQ(results.size(), 1u);
    expectExampleResult(*results[0], tableG1Octets(), true);
}

// The transmit road's waveform of the same frame, at the same level.
std::vector<std::complex<double>> transmitted(const Octets& psdu, bool closeWithFCS)
{
    BasebandWrapper wrapper;
    auto p = tx_test::params(0, 5);
    p.scramblerSeed = 0b1011101;
    std::vector<std::complex<float>> wave;
    const Octets body(psdu.begin(), psdu.end() - (closeWithFCS ? 4 : 0));
    wrapper.frame2BasebandSignal({body}, p, &wave, nullptr);
    std::vector<std::complex<double>> out;
    // Peak-normalised: brought to the example's level (its peak is near 0.25).
    for (const auto& v : wave) out.emplace_back(std::complex<double>(v) * 0.25);
    return out;
}

TEST(ReceiveAnnexG, TheTransmitRoadsFrameDecodesTheSame)
{
    const Octets g1 = tableG1Octets();
    Octets closed = g1;
    const Octets crc = {0x67, 0x33, 0x21, 0xB6};  // CRC-32 of the 96 octets, low octet first
    std::copy(crc.begin(), crc.end(), closed.end() - 4);
    const auto results = decoded(onTheAir(transmitted(g1, true), kScale));
    ASSERT_EQ(results.size(), 1u);
    expectExampleResult(*results[0], closed, false);
}

}  // namespace
