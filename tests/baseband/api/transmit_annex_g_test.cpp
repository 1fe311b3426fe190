// The standard's worked example of one Non-HT packet (IEEE 802.11a Annex G):
// 36 Mbit/s, 20 MHz, scrambler state 1011101, no prefix, one idle sample or
// more (the window's last sample lies there), at the example's amplitude.
//
// Table G.1 closes the 96 octets of its MAC frame with the octets DA 57 99 ED,
// and tables G.14 to G.24 carry those; the CRC-32 of the 96 octets is
// 67 33 21 B6. The table's own 100 octets therefore give every sample of G.24,
// and the road's FCS changes only the last DATA symbol.
#include <gtest/gtest.h>

#include <cmath>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/transmit_call.h"
#include "tests/baseband/tx/data/annex_g_tables.h"
#include "transmit_test_support.h"

namespace {

using Octets = std::vector<std::uint8_t>;
using Samples = std::vector<std::complex<double>>;

Octets tableG1Octets()
{
    const auto bits = annex_g::readBitTable("G1.txt");  // most significant bit first
    Octets octets(bits.size() / 8);
    for (std::size_t i = 0; i < octets.size(); ++i) {
        int v = 0;
        for (int b = 0; b < 8; ++b) v = (v << 1) | bits[8 * i + static_cast<std::size_t>(b)];
        octets[i] = static_cast<std::uint8_t>(v);
    }
    return octets;
}

BasebandTxModulationParameters exampleParameters()
{
    auto p = tx_test::params(0, 5);  // 36 Mbit/s
    p.scramblerSeed = 0b1011101;
    p.postfixPaddingTime = 1e-6;
    p.fixedPowerScale = std::sqrt(52.0) / 64.0;  // the example's amplitude
    return p;
}

// The road on an engine, with MPDUs that already end with their FCS.
Samples transmitWithFcsIncluded(const Octets& psdu)
{
    TxRoadCall call;
    const TxUserMpdus user(&psdu, 1);
    EXPECT_EQ(buildTxRoadCall(std::span<const TxUserMpdus>(&user, 1), exampleParameters(), false, false, call), "");
    ZuvevuriruZedudored engine;
    TxConfigurationSet configurations;
    engine.Frame2PPDUSignal(call.mpdus, &call.parameters, true, call.waveform, call.waveformSingle,
                            call.waveformInt16, &configurations);
    EXPECT_EQ(configurations.nonHT.PSDULength, 100.0);
    std::string refusal;
    return deliverTxRoadCall(call, nullptr, nullptr, refusal);
}

// Samples [first, last) against table G.24 at its rounding.
void expectTableG24(const Samples& wave, std::size_t first, std::size_t last)
{
    const auto expected = annex_g::readComplexTable("G24.txt");
    ASSERT_EQ(expected.size(), 881u);
    ASSERT_GE(wave.size(), last);
    for (std::size_t i = first; i < last; ++i) {
        EXPECT_NEAR(wave[i].real(), expected[i].real(), 0.002) << "sample " << i;
        EXPECT_NEAR(wave[i].imag(), expected[i].imag(), 0.002) << "sample " << i;
    }
}

TEST(TransmitAnnexG, TheTablesPsduGivesEverySampleOfTheExamplePacket)
{
    const auto wave = transmitWithFcsIncluded(tableG1Octets());
    ASSERT_EQ(wave.size(), 880u + 20u);  // 400 preamble, 80 SIGNAL, 6 x 80 DATA, 1 us idle
    expectTableG24(wave, 0, 881);
    for (std::size_t i = 881; i < wave.size(); ++i) EXPECT_EQ(wave[i], 0.0) << "idle sample " << i;
}

TEST(TransmitAnnexG, TheRoadClosesTheMacFrameWithItsCrc32)
{
    const Octets psdu = tableG1Octets();
    ASSERT_EQ(psdu.size(), 100u);
    ASSERT_EQ(Octets(psdu.end() - 4, psdu.end()), (Octets{0xDA, 0x57, 0x99, 0xED}));
    const Octets macFrame(psdu.begin(), psdu.end() - 4);

    BasebandWrapper wrapper(0);
    std::string refusal = "not written";
    const auto wave = wrapper.frame2BasebandSignal(macFrame, exampleParameters(), nullptr, nullptr, &refusal);
    EXPECT_EQ(refusal, "");

    Octets withCrc32 = macFrame;
    withCrc32.insert(withCrc32.end(), {0x67, 0x33, 0x21, 0xB6});
    EXPECT_EQ(wave, transmitWithFcsIncluded(withCrc32));
    // Preamble, SIGNAL and the DATA symbols before the one that carries the FCS.
    expectTableG24(wave, 0, 800);
}

}  // namespace
