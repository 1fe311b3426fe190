#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "baseband/tx/road/tx_road_state.h"
#include "baseband/tx/road/waveform_conditioning.h"
#include "baseband/tx/waveform/iq_imbalance.h"
#include "tests/baseband/tx/road/transmit_road_test_support.h"

namespace {

// The two arrays' first n bytes are equal; empty arrays (whose data may be
// null) are equal.
bool sameBytes(const void* a, const void* b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

using ZD::coder::array;

using txtest::RoadRun;
using txtest::run;

TxParameters basicParameters(std::uint8_t format) { return txtest::roadParameters(format, 1, 0, CodingSchemeEnum::BCC); }

array<ZD::cell_wrap_2, 1> oneUser(int mpdus, int octets) { return txtest::mpduLists(1, mpdus, octets, 1); }

TEST(TransmitRoad, FcsIsAppendedUnlessTheMpdusCarryIt)
{
    ZuvevuriruZedudored engine;
    const auto p = basicParameters(0);
    EXPECT_EQ(run(engine, oneUser(1, 100), p).configurations.nonHT.PSDULength, 104.0);
    EXPECT_EQ(run(engine, oneUser(1, 100), p, true).configurations.nonHT.PSDULength, 100.0);
}

// PSDU lengths of the formats that aggregate: HT only when there are two MPDUs
// or more (delimiter and padding per subframe, the last one unpadded); VHT
// always, padded up to the PSDU length of its symbol count.
TEST(TransmitRoad, AggregationFeedsThePsduLengthOfTheConfiguration)
{
    ZuvevuriruZedudored engine;
    EXPECT_EQ(run(engine, oneUser(1, 100), basicParameters(1)).configurations.ht.PSDULength, 104.0);
    const auto ht = run(engine, oneUser(2, 100), basicParameters(1));
    EXPECT_TRUE(ht.configurations.ht.AggregatedMPDU);
    EXPECT_EQ(ht.configurations.ht.PSDULength, 216.0);

    const auto vht = run(engine, oneUser(1, 100), basicParameters(2));
    ASSERT_EQ(vht.refusal, "");
    ASSERT_EQ(vht.configurations.vht.APEPLength.numel(), 1);
    EXPECT_EQ(vht.configurations.vht.APEPLength[0], 108.0);
    array<double, 2> psdu;
    vht.configurations.vht.get_PSDULength(psdu);
    ASSERT_EQ(psdu.numel(), 1);
    EXPECT_EQ(psdu[0], 111.0);
    EXPECT_EQ(vht.waveform.size(0), 3600);
}

// A caller that wants no configurations gets the same waveforms to the bit,
// over requests of several formats taking turns on one engine (each format
// built again from its template after another request of it or of another
// format, aggregated or not, refused or not); the single-precision and 16-bit
// copies, asked for in turns, are there exactly when asked for.
TEST(TransmitRoad, WaveformsAreTheSameWhenNoConfigurationsAreWanted)
{
    struct Request {
        std::uint8_t format;
        double mcs;
        int mpdus;
        int octets;
    };
    const Request requests[] = {{0, 7, 1, 300}, {1, 7, 2, 100}, {1, 3, 1, 250}, {0, 0, 1, 40}, {2, 5, 1, 120},
                                {9, 0, 1, 10},  {1, 7, 1, 100}, {3, 4, 1, 90},  {0, 7, 1, 300}, {1, 7, 2, 100}};
    ZuvevuriruZedudored withConfigurations;
    ZuvevuriruZedudored without;
    int turn = 0;
    for (const Request& r : requests) {
        SCOPED_TRACE(::testing::Message() << "format " << int{r.format} << " MCS " << r.mcs << " MPDUs " << r.mpdus);
        auto p = txtest::roadParameters(r.format, 1, r.mcs, CodingSchemeEnum::BCC);
        p.int16OutputRequested = turn % 3 != 1;
        p.floatOutputRequested = turn % 2 == 0;
        ++turn;
        const auto mpdus = oneUser(r.mpdus, r.octets);
        const RoadRun expected = run(withConfigurations, mpdus, p);
        RoadRun got;
        without.Frame2PPDUSignal(mpdus, &p, false, got.waveform, got.single, got.int16, nullptr);
        EXPECT_EQ(lastTransmitRefusal(&without), expected.refusal);
        ASSERT_EQ(got.waveform.size(0), expected.waveform.size(0));
        ASSERT_EQ(got.waveform.size(1), expected.waveform.size(1));
        ASSERT_EQ(got.int16.numel(), expected.int16.numel());
        EXPECT_TRUE(sameBytes(got.waveform.data(), expected.waveform.data(),
                              sizeof(creal_T) * static_cast<std::size_t>(got.waveform.numel())));
        EXPECT_TRUE(sameBytes(got.int16.data(), expected.int16.data(),
                              sizeof(cint16_T) * static_cast<std::size_t>(got.int16.numel())));
        ASSERT_EQ(got.single.numel(), expected.single.numel());
        EXPECT_TRUE(sameBytes(got.single.data(), expected.single.data(),
                              sizeof(creal32_T) * static_cast<std::size_t>(got.single.numel())));
        const bool sent = expected.refusal.empty();
        EXPECT_EQ(got.int16.numel(), sent && p.int16OutputRequested ? got.waveform.numel() : 0);
        EXPECT_EQ(got.single.numel(), sent && p.floatOutputRequested ? got.waveform.numel() : 0);
    }
}

TEST(TransmitRoad, ARefusalEmptiesEveryOutputAndNamesTheValue)
{
    ZuvevuriruZedudored engine;
    auto p = basicParameters(9);
    p.floatOutputRequested = true;
    p.int16OutputRequested = true;
    const auto r = run(engine, oneUser(1, 100), p);
    EXPECT_EQ(r.waveform.numel(), 0);
    EXPECT_EQ(r.single.numel(), 0);
    EXPECT_EQ(r.int16.numel(), 0);
    EXPECT_NE(r.refusal.find("9"), std::string::npos) << r.refusal;
    // The next transmission succeeds and clears the reason.
    p.frameFormat = 0;
    const auto ok = run(engine, oneUser(1, 100), p);
    EXPECT_EQ(ok.refusal, "");
    EXPECT_EQ(ok.single.numel(), ok.waveform.numel());
    EXPECT_EQ(ok.int16.numel(), ok.waveform.numel());
}

// The split filter is designed for the occupied band's edge: Non-HT tones -26
// to 26 of 64 give max(26 / 64, 0.5 - 1 / 64) = 0.484375. A configuration set
// receives the templates as they stand before the call's own redesign.
TEST(TransmitRoad, ChannelSplitDesignsItsFilterForTheOccupiedBandOnce)
{
    ZuvevuriruZedudored engine;
    auto p = basicParameters(0);
    p.splitChannels = true;
    const auto first = run(engine, oneUser(1, 100), p);
    ASSERT_EQ(first.refusal, "");
    EXPECT_EQ(first.configurations.splitFilterCutoff, 0.0);
    EXPECT_EQ(first.configurations.splitFilterOrder, 50.0);
    EXPECT_EQ(first.configurations.splitFilterCoefficients.numel(), 10);
    EXPECT_EQ(first.waveform.size(0), 1640);
    EXPECT_EQ(first.waveform.size(1), 2);
    const auto second = run(engine, oneUser(1, 100), p);
    EXPECT_EQ(second.configurations.splitFilterCutoff, 0.484375);
    EXPECT_EQ(second.configurations.splitFilterCoefficients.numel(), 51);
}

array<creal_T, 2> column(std::initializer_list<creal_T> samples)
{
    array<creal_T, 2> w;
    w.set_size(static_cast<int>(samples.size()), 1);
    int i = 0;
    for (const auto& s : samples) w[i++] = s;
    return w;
}

TEST(WaveformConditioning, NotANumberTakesThePreviousSampleAndALeadingOneBecomesZero)
{
    ZuvevuriruZedudored engine;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto p = basicParameters(0);
    p.normalizePeakPower = false;
    p.fixedPowerScale = 1.0;
    auto w = column({{nan, 1.0}, {0.5, 0.25}, {nan, 0.0}, {0.0, nan}, {-0.5, 0.5}});
    TxConfigurationSet filter;
    TxRoadScratch scratch;
    conditionWaveform(&engine, p, 0.4, filter, w, scratch);
    const creal_T expected[] = {{0, 0}, {0.5, 0.25}, {0.5, 0.25}, {0.5, 0.25}, {-0.5, 0.5}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w[i].re, expected[i].re) << i;
        EXPECT_EQ(w[i].im, expected[i].im) << i;
    }
}

TEST(WaveformConditioning, PeakNormalisationOfZerosGivesZeros)
{
    ZuvevuriruZedudored engine;
    auto p = basicParameters(0);
    auto w = column({{0, 0}, {0, 0}, {0, 0}});
    TxConfigurationSet filter;
    TxRoadScratch scratch;
    conditionWaveform(&engine, p, 0.4, filter, w, scratch);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w[i].re, 0.0);
        EXPECT_EQ(w[i].im, 0.0);
    }
    w = column({{0.0, -4.0}, {3.0, 0.0}, {3.0, 4.0}});
    conditionWaveform(&engine, p, 0.4, filter, w, scratch);
    EXPECT_EQ(w[0].re, 0.0);
    EXPECT_EQ(w[0].im, -0.8);
    EXPECT_EQ(w[1].re, 0.6);
    EXPECT_EQ(w[2].im, 0.8);
}

TEST(WaveformConditioning, Int16PartsAreRoundedHalfAwayAndSaturated)
{
    const auto w = column({{0.5, 0.25}, {-0.5, 1.0}, {1.5, -2.0}, {0.5 / 32767.0, -0.5 / 32767.0}});
    array<cint16_T, 2> out;
    convertToInt16(w, out);
    const cint16_T expected[] = {{16384, 8192}, {-16384, 32767}, {32767, -32768}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].re, expected[i].re) << i;
        EXPECT_EQ(out[i].im, expected[i].im) << i;
    }
}

TEST(WaveformConditioning, CarrierOffsetTurnsEachSampleByItsPhase)
{
    const auto w = column({{1, 0}, {1, 0}, {1, 0}, {0, 1}});
    array<creal_T, 2> y;
    frequencyShift(w, 4.0, 1.0, y);  // a quarter turn per sample
    const creal_T expected[] = {{1, 0}, {0, 1}, {-1, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(y[i].re, expected[i].re, 1e-15) << i;
        EXPECT_NEAR(y[i].im, expected[i].im, 1e-15) << i;
    }
}

}  // namespace

// The phase imbalance of the transmit parameters is given in degrees: 3 of
// them turn the quadrature branch as the imbalance routine's pi/60 radians do.
TEST(WaveformConditioning, IqPhaseImbalanceIsReadInDegrees)
{
    ZuvevuriruZedudored engine;
    array<creal_T, 2> clean;
    clean.set_size(64, 1);
    for (int i = 0; i < 64; ++i) clean[i] = {std::cos(0.3 * i), std::sin(0.7 * i)};

    TxParameters p = basicParameters(0);
    p.txIQAmplitudeImbalance = 1.0;
    p.txIQPhaseImbalance = 3.0;
    TxConfigurationSet filter;
    TxRoadScratch scratch;
    array<creal_T, 2> conditioned = clean;
    conditionWaveform(&engine, p, 0.0, filter, conditioned, scratch);

    array<creal_T, 2> expected;
    applyIQImbalance2BasebandSignal(clean, 1.0, std::acos(-1.0) / 60.0, expected);
    TxParameters noImpairment = basicParameters(0);
    conditionWaveform(&engine, noImpairment, 0.0, filter, expected, scratch);
    ASSERT_EQ(conditioned.numel(), expected.numel());
    for (int i = 0; i < conditioned.numel(); ++i) {
        EXPECT_NEAR(conditioned[i].re, expected[i].re, 1e-12) << i;
        EXPECT_NEAR(conditioned[i].im, expected[i].im, 1e-12) << i;
    }
}
