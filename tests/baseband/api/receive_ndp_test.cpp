// Sounding packets without data (NDPs) of every format the transmitter
// builds, received through a known channel: a decoded result without MPDU
// that carries the CSI of every stream and receive antenna, and the CSI
// follows the channel. The channel, written out here: transmit antenna 0
// reaches receive antenna 0 with gain 1 and receive antenna 1 with 0.3 j,
// each path with an echo of gain g three samples late, so that tone k of an
// N-point FFT sees 1 + g e^(-j 2 pi 3 k / N) (N = 64 for HT and VHT, 256 for
// HE and EHT at 20 MHz). The HT sounding PPDU with an extension stream
// sends its space-time stream and its extension stream both from antenna 0.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "baseband/config/formats/config_ht.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/waveform/waveform_generator.h"
#include "receive_test_support.h"

namespace {

using rx_api_test::cf;
using cd = std::complex<double>;

constexpr double kEcho = 0.4;
constexpr int kEchoDelay = 3;

struct NDPCase {
    const char* name;
    std::uint8_t format;
    std::uint8_t extensionStreams;
    int fft;
    int txAntennas;  // of the waveform the transmitter builds
    int octets = 0;  // 0: no MPDU; -1: the HT NDP of the waveform generator
};

// The channel of tone k from transmit antenna 0 to receive antenna r.
cd channelOf(int k, int fft, int r)
{
    const cd path = r == 0 ? cd(1.0) : cd(0.0, 0.3);
    return path * (1.0 + kEcho * std::polar(1.0, -2.0 * M_PI * kEchoDelay * k / fft));
}

std::vector<cf> sent(const NDPCase& c)
{
    BasebandWrapper wrapper;
    BasebandTxModulationParameters p = tx_test::params(c.format, 0);
    p.numESS = c.extensionStreams;
    p.forceSounding = 1;
    p.heLTFType = 4;
    p.ehtLTFType = 4;
    std::vector<cf> wave;
    std::string refusal;
    std::vector<std::vector<std::vector<std::uint8_t>>> users{{}};
    if (c.octets > 0) users[0].push_back(tx_test::mpdu(c.octets));
    wrapper.frame2BasebandSignal(users, p, &wave, nullptr, &refusal);
    EXPECT_EQ(refusal, "") << c.name;
    return wave;
}

std::vector<std::shared_ptr<BasebandRxDecodingResult>> received(const std::vector<cf>& wave, int txAntennas)
{
    rx_api_test::ChannelSpec ch;
    ch.txAntennas = txAntennas;
    ch.rxAntennas = 2;
    ch.echoGain = kEcho;
    ch.echoDelay = kEchoDelay;
    std::mt19937 rng(5);
    const std::vector<cf> x = rx_api_test::channel(ch, wave, rng);
    BasebandWrapper wrapper;
    return rx_api_test::reported(wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size() / 2), 2,
                                                              rx_api_test::rxParams(20, 0)));
}

// An HT NDP (PSDU length 0) of one space-time stream from the waveform
// generator (the transmit road sends no HT PPDU without an MPDU); with
// extension streams on four chains, the stream and every extension stream
// sent from antenna 0, the transmit road's layout. The chains one after the
// other.
std::vector<cf> htNDP(int extensionStreams)
{
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.set_PSDULength(0);
    if (extensionStreams > 0) {
        cfg.set_NumExtensionStreams(extensionStreams);
        cfg.set_NumTransmitAntennas(4);
        cfg.c_set_SpatialMapping();
        ZD::coder::array<creal_T, 3> mapping;
        mapping.set_size(1 + extensionStreams, 4, 1);
        for (creal_T& v : mapping) v = {0.0, 0.0};
        for (int row = 0; row <= extensionStreams; ++row) mapping[row] = {1.0, 0.0};
        cfg.set_SpatialMappingMatrix(mapping);
    }
    ZuvevuriruZedudored engine;
    ZD::coder::array<creal_T, 2> y;
    ZD::wlanWaveformGenerator(&engine, ZD::coder::array<signed char, 1>(), cfg, 0.0, 93.0, y);
    std::vector<cf> wave;
    for (int i = 0; i < y.numel(); ++i) wave.emplace_back(static_cast<float>(y[i].re), static_cast<float>(y[i].im));
    return wave;
}

// Every stream's estimate on both receive antennas follows the channel up to
// one common factor.
void expectCSIOfTheChannel(const BasebandRxDecodingResult& r, int fft, int streams)
{
    ASSERT_EQ(r.csiDims.size(), 1U);
    const auto dims = r.csiDims[0];
    const std::size_t tones = dims[0];
    EXPECT_EQ(static_cast<int>(dims[1]) * dims[3], streams);
    ASSERT_EQ(dims[2], 2);
    ASSERT_EQ(r.csiSubcarrierIndices[0].size(), tones);
    const std::vector<std::complex<float>>& csi = r.csi[0];
    ASSERT_EQ(csi.size(), tones * dims[1] * dims[2] * dims[3]);
    for (std::size_t page = 0; page < static_cast<std::size_t>(dims[1]) * dims[3]; ++page) {
        SCOPED_TRACE("stream " + std::to_string(page));
        // page runs over the streams of a block, then the blocks; the antennas
        // are the middle of the three indices of a block.
        const std::size_t block = page / dims[1], stream = page % dims[1];
        auto at = [&](std::size_t k, int rx) {
            return cd(csi[block * tones * dims[1] * 2 + (static_cast<std::size_t>(rx) * dims[1] + stream) * tones + k]);
        };
        // The common factor from the first tone of antenna 0.
        const int k0 = r.csiSubcarrierIndices[0][0];
        const cd scale = at(0, 0) / channelOf(k0, fft, 0);
        double worst = 0.0;
        for (std::size_t k = 0; k < tones; ++k) {
            for (int rx = 0; rx < 2; ++rx) {
                const cd want = scale * channelOf(r.csiSubcarrierIndices[0][k], fft, rx);
                worst = std::max(worst, std::abs(at(k, rx) - want) / std::abs(scale));
            }
        }
        EXPECT_LT(worst, 0.05);
    }
}

TEST(ReceiveNDP, EveryFormatGivesItsCSIWithoutMPDU)
{
    const NDPCase cases[] = {
        {"VHT", 2, 0, 64, 1},
        {"HE SU", 3, 0, 256, 1},
        {"EHT SU", 5, 0, 256, 1},
        {"HT NDP", 1, 0, 64, 1, -1},
        {"HT NDP with an extension stream", 1, 1, 64, 4, -1},
        {"HT sounding with an extension stream", 1, 1, 64, 1, 40},
    };
    for (const NDPCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<cf> wave = c.octets < 0 ? htNDP(c.extensionStreams) : sent(c);
        ASSERT_FALSE(wave.empty());
        const auto results = received(wave, c.txAntennas);
        ASSERT_EQ(results.size(), 1U);
        const BasebandRxDecodingResult& r = *results[0];
        ASSERT_TRUE(r.decodingFinished);
        EXPECT_EQ(r.packetFormat, c.format);
        EXPECT_EQ(r.numMPDUs, std::vector<std::int16_t>{static_cast<std::int16_t>(c.octets > 0 ? 1 : 0)});
        expectCSIOfTheChannel(r, c.fft, 1 + c.extensionStreams);
    }
}

// A sounding exchange: a VHT NDP Announcement (a control frame of subtype
// 0101, frame control 0x54 0x00, then duration, receiver and transmitter
// addresses, the sounding dialog token and one STA Info field) in a Non-HT
// PPDU, a short interframe space of 16 us, then the VHT NDP. Both come back,
// the announcement with its FCS passing and the NDP with its CSI.
TEST(ReceiveNDP, AnnouncementThenNDPGiveBoth)
{
    const std::vector<std::uint8_t> announcement = {0x54, 0x00, 0x2c, 0x00, 0x02, 0x11, 0x22, 0x33, 0x44, 0x55,
                                                    0x02, 0x66, 0x77, 0x88, 0x99, 0xaa, 0x04, 0x01, 0x00};
    BasebandWrapper wrapper;
    std::vector<cf> first;
    std::string refusal;
    wrapper.frame2BasebandSignal(announcement, tx_test::params(0, 0), &first, nullptr, &refusal);
    ASSERT_EQ(refusal, "");
    const std::vector<cf> ndp = sent({"VHT", 2, 0, 64, 1});
    ASSERT_FALSE(ndp.empty());
    rx_api_test::Stream s;
    auto scaled = [](std::vector<cf> x) {
        for (cf& v : x) v *= rx_api_test::kPeak;
        return x;
    };
    s.idle(400);
    s.ppdu(scaled(first));
    s.idle(16 * 20);
    s.ppdu(scaled(ndp));
    s.idle(400);
    const auto results = rx_api_test::reported(wrapper.basebandSignal2Frame(
        s.samples.data(), static_cast<std::uint32_t>(s.samples.size()), 1, rx_api_test::rxParams(20, 0)));
    ASSERT_EQ(results.size(), 2U);
    ASSERT_TRUE(results[0]->decodingFinished);
    EXPECT_EQ(results[0]->packetFormat, 0);
    ASSERT_EQ(results[0]->mpdus.size(), 1U);
    EXPECT_EQ(results[0]->mpdus[0], std::vector<std::vector<std::uint8_t>>{rx_api_test::withFCS(announcement)});
    ASSERT_TRUE(results[1]->decodingFinished);
    EXPECT_EQ(results[1]->packetFormat, 2);
    EXPECT_EQ(results[1]->numMPDUs, std::vector<std::int16_t>{0});
    ASSERT_EQ(results[1]->csiDims.size(), 1U);
    EXPECT_EQ(results[1]->csiDims[0][0], 56);
    EXPECT_EQ(results[1]->csiDims[0][2], 1);
    EXPECT_EQ(results[1]->packetStartHardwareIndex, static_cast<std::int64_t>(s.starts[1]));
}

}  // namespace
