/*
 * Feeds synthetic channels with known magnitude and phase through the CSI preprocessing and checks
 * the dense subcarrier grid, the unwrapped phases and the fitted phase lines that come out. `run`
 * calls the preprocessor directly on a value block, while the tests built on `flatHT20CSI` go
 * through the CSI object, which must end up with matching dimensions or, on failure, as it was.
 * The phase expectations rest on two steps: a cyclic shift per stream is removed, and the
 * unwrapped curve is then placed by a tone near DC. Timing offsets are checked on their own.
 */
#include "frame/csi.h"
#include "frame/csi_preprocessor.h"
#include "frame/csi_subcarrier_index.h"
#include "frame/csi_timing_offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using PF = PacketFormatEnum;
using CBW = ChannelBandwidthEnum;
constexpr double kPi = std::numbers::pi;

// Keeps the result together with its grid length, which is needed to find a stream inside the flat
// phase vector.
struct Preprocessed {
    CSIPreprocessingResult out;
    std::size_t gridLength = 0;
    // `firstTone` must be the first grid tone and `k` must not lie below it, or the cast to size_t
    // wraps. On a 57-tone grid from -28, stream 1 at k = 0 is element 28 + 57 = 85. One chain is
    // assumed.
    float phase(std::size_t stream, int k, int firstTone) const
    {
        return out.phases[static_cast<std::size_t>(k - firstTone) + gridLength * stream];
    }
};

// Builds a [tones, streams, 1, 1] block from `value(stream, k)` and preprocesses it.
Preprocessed run(const std::vector<int16_t>& tones, int streams, PF format, CBW cbw,
                 const std::function<std::complex<float>(int, int)>& value)
{
    CSIValueBlock block;
    block.dims = {tones.size(), static_cast<std::size_t>(streams), 1, 1};
    // The stream loop is outside and the tone loop inside, because the block is column-major with
    // the tone as its first dimension.
    for (int s = 0; s < streams; ++s)
        for (int16_t k : tones) block.values.push_back(value(s, k));
    Preprocessed p;
    // The preprocessor takes format and bandwidth as plain doubles, so the enums are converted
    // through integer types first.
    CSIPreprocessor().InterpolateCSIAndRemoveCSD(block, tones, streams, 1, 1, static_cast<double>(static_cast<int8_t>(format)),
                                                 static_cast<double>(static_cast<uint16_t>(cbw)), 1, p.out);
    p.gridLength = p.out.subcarriers.size();
    return p;
}

std::vector<int16_t> toneList(PF format, CBW cbw) { return CSISubcarrierIndex::getAllSubcarrierIndices(format, cbw); }

TEST(CSIPreprocessingTest, TimingOffsetsArePreambleLengthsInSamples)
{
    // Preamble in front of the (first) long training field: 8 us Non-HT,
    // 32 us + 4 us per further stream HT, 32 us VHT, 36 us HE-SU.
    struct Case {
        PF format;
        CBW cbw;
        uint8_t streams;
        std::vector<uint32_t> expected;
    };
    // An offset is the preamble time multiplied by the bandwidth in MHz: HT at 40 MHz gives 32 *
    // 40 = 1280 and then 4 * 40 = 160 more for the next stream. HT alone returns an entry per
    // stream; Non-HT with four streams still has one. Zero streams and formats without a rule give
    // an empty list.
    const std::vector<Case> cases = {
        {PF::PacketFormat_NonHT, CBW::CBW_20, 1, {160}},
        {PF::PacketFormat_NonHT, CBW::CBW_160, 4, {1280}},
        {PF::PacketFormat_HT, CBW::CBW_40, 3, {1280, 1440, 1600}},
        {PF::PacketFormat_HT, CBW::CBW_20, 0, {}},
        {PF::PacketFormat_VHT, CBW::CBW_80, 1, {2560}},
        {PF::PacketFormat_HESU, CBW::CBW_20, 1, {720}},
        {PF::PacketFormat_HESU, CBW::CBW_160, 2, {5760}},
        {PF::PacketFormat_HEMU, CBW::CBW_20, 1, {}},
        {PF::PacketFormat_EHTSU, CBW::CBW_20, 1, {}},
        {PF::PacketFormat_Unknown, CBW::CBW_20, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + "/" + std::to_string(static_cast<int>(c.cbw)));
        EXPECT_EQ(computeTimingOffsetPreEHT(c.format, c.cbw, c.streams), c.expected);
    }
}

TEST(CSIPreprocessingTest, GridFillsEveryIntegerBetweenTheBandEdges)
{
    struct Case {
        const char* name;
        std::vector<int16_t> tones;
        PF format;
        CBW cbw;
        std::size_t expectedTones;
    };
    // The expected size is last tone - first tone + 1, not the number of reported tones. A list
    // from -28 to 28 gives 57 and one from -122 to 122 gives 245, with DC and the missing tones
    // filled in.
    const std::vector<Case> cases = {
        {"IWL5300 20", CSISubcarrierIndex::getIWL5300Subcarriers(CBW::CBW_20), PF::PacketFormat_HT, CBW::CBW_20, 57},
        {"IWL5300 40", CSISubcarrierIndex::getIWL5300Subcarriers(CBW::CBW_40), PF::PacketFormat_HT, CBW::CBW_40, 117},
        {"NonHT", toneList(PF::PacketFormat_NonHT, CBW::CBW_20), PF::PacketFormat_NonHT, CBW::CBW_20, 53},
        {"HT20", toneList(PF::PacketFormat_HT, CBW::CBW_20), PF::PacketFormat_HT, CBW::CBW_20, 57},
        {"HT40", toneList(PF::PacketFormat_HT, CBW::CBW_40), PF::PacketFormat_HT, CBW::CBW_40, 117},
        {"VHT80", toneList(PF::PacketFormat_VHT, CBW::CBW_80), PF::PacketFormat_VHT, CBW::CBW_80, 245},
        {"VHT160", toneList(PF::PacketFormat_VHT, CBW::CBW_160), PF::PacketFormat_VHT, CBW::CBW_160, 501},
        {"HE20", toneList(PF::PacketFormat_HESU, CBW::CBW_20), PF::PacketFormat_HESU, CBW::CBW_20, 245},
        {"HE160", toneList(PF::PacketFormat_HESU, CBW::CBW_160), PF::PacketFormat_HESU, CBW::CBW_160, 2025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Preprocessed p = run(c.tones, 1, c.format, c.cbw, [](int, int) { return std::complex<float>(1, 0); });
        ASSERT_EQ(p.out.subcarriers.size(), c.expectedTones);
        // The grid begins at the first reported tone and advances by one, which is what lets
        // `phase` turn a subcarrier into an index by subtraction.
        for (std::size_t j = 0; j < p.gridLength; ++j)
            ASSERT_EQ(p.out.subcarriers[j], c.tones.front() + static_cast<int>(j));
        EXPECT_EQ(p.out.subcarriers.back(), c.tones.back());
        EXPECT_EQ(p.out.values.size(), c.expectedTones);
        EXPECT_EQ(p.out.magnitudes.size(), c.expectedTones);
        EXPECT_EQ(p.out.phases.size(), c.expectedTones);
        ASSERT_EQ(p.out.phaseSlopes.size(), 1U);
        // A flat unit channel stays flat.
        for (std::size_t j = 0; j < p.gridLength; ++j) {
            ASSERT_FLOAT_EQ(p.out.magnitudes[j], 1.0F);
            ASSERT_NEAR(p.out.phases[j], 0.0F, 1e-6);
            ASSERT_NEAR(p.out.values[j].real(), 1.0F, 1e-6);
            ASSERT_NEAR(p.out.values[j].imag(), 0.0F, 1e-6);
        }
        EXPECT_NEAR(p.out.phaseSlopes[0], 0.0F, 1e-6);
        EXPECT_NEAR(p.out.phaseIntercepts[0], 0.0F, 1e-6);
    }
}

TEST(CSIPreprocessingTest, CyclicShiftOfTheSecondStreamIsRemoved)
{
    // The second HT stream is sent with a cyclic shift of -400 ns: -8 samples
    // of the 64-point FFT at 20 MHz, a phase ramp of exp(-j*2*pi*k*8/64).
    // A channel that shows exactly that ramp's inverse is flat once the
    // shift is removed; a flat channel gets the ramp -pi*k/4.
    const auto tones = toneList(PF::PacketFormat_HT, CBW::CBW_20);
    // Stream 0 is flat in both runs and acts as the control: no shift may be applied to it. Stream
    // 1 has the ramp here and is flat in the second run, so the correction is seen once cancelling
    // and once alone.
    const Preprocessed carried = run(tones, 2, PF::PacketFormat_HT, CBW::CBW_20, [](int s, int k) {
        return s == 0 ? std::complex<float>(1, 0) : std::complex<float>(std::polar(1.0, kPi * k / 4.0));
    });
    const Preprocessed flat = run(tones, 2, PF::PacketFormat_HT, CBW::CBW_20, [](int, int) { return std::complex<float>(1, 0); });
    for (int k = -28; k <= 28; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(carried.phase(0, k, -28), 0.0, 1e-5);
        EXPECT_NEAR(carried.phase(1, k, -28), 0.0, 1e-5);
        EXPECT_NEAR(flat.phase(0, k, -28), 0.0, 1e-5);
        // Phases are returned unwrapped: at k = 28 the expected value is -7 pi, far outside one
        // turn. Reducing them to a single turn would break this check and the line fit.
        EXPECT_NEAR(flat.phase(1, k, -28), -kPi * k / 4.0, 1e-4);
    }
    EXPECT_NEAR(carried.out.phaseSlopes[1], 0.0, 1e-6);
    // The slope is in radians per subcarrier and the intercept is the value at DC, where the ramp
    // passes through zero.
    EXPECT_NEAR(flat.out.phaseSlopes[1], -kPi / 4.0, 1e-5);
    EXPECT_NEAR(flat.out.phaseIntercepts[1], 0.0, 1e-4);
}

TEST(CSIPreprocessingTest, HEFormatsUseAFourTimesLongerFFT)
{
    // HE symbols have a 256-point FFT at 20 MHz: the same -8 sample shift
    // is a ramp of -pi*k/16.
    const auto tones = toneList(PF::PacketFormat_HESU, CBW::CBW_20);
    const Preprocessed p = run(tones, 2, PF::PacketFormat_HESU, CBW::CBW_20, [](int, int) { return std::complex<float>(1, 0); });
    EXPECT_NEAR(p.out.phaseSlopes[1], -kPi / 16.0, 1e-5);
    // The samples take in both edges and DC. At k = 122 the ramp has reached -122 / 16 pi = -7.625
    // pi, so a slip of one turn anywhere between DC and the edge would show.
    for (int k : {-122, -50, -2, 0, 2, 77, 122}) EXPECT_NEAR(p.phase(1, k, -122), -kPi * k / 16.0, 1e-4) << k;
}

TEST(CSIPreprocessingTest, ReportedTonesKeepTheirValuesAndTheGapsAreLinear)
{
    // Sparse tones with magnitudes and a phase ramp that wraps several times.
    const auto tones = CSISubcarrierIndex::getIWL5300Subcarriers(CBW::CBW_20);
    // Linear in k, from 1.0 at -28 to 3.8 at 28, so linear interpolation has to reproduce it at
    // the unreported tones as well.
    const auto magnitude = [](int k) { return 1.0 + 0.05 * (k + 28); };
    // Neighbouring reported tones are at most two apart, a step of 1.8 rad. Unwrapping is
    // unambiguous as long as this step stays below pi; a slope of 1.6 would already give 3.2 and
    // break it.
    const auto phase = [](int k) { return 0.9 * k + 0.3; };
    const Preprocessed p = run(tones, 1, PF::PacketFormat_HT, CBW::CBW_20, [&](int, int k) {
        return std::complex<float>(std::polar(magnitude(k), phase(k)));
    });
    // Reference tone -1 keeps its measured phase; the curve is the unwrapped ramp.
    for (int k = -28; k <= 28; ++k) {
        SCOPED_TRACE(k);
        const std::size_t j = static_cast<std::size_t>(k + 28);
        EXPECT_NEAR(p.out.magnitudes[j], magnitude(k), 1e-5);
        // No turn is added or removed here: the ramp is -0.6 at the reference tone -1 and 0.3 at
        // DC, both inside -pi..pi.
        EXPECT_NEAR(p.out.phases[j], phase(k), 2e-5);
        const auto v = p.out.values[j];
        // Only the magnitude of the complex value is compared, against the same line as the
        // magnitude array.
        EXPECT_NEAR(std::abs(v), magnitude(k), 1e-5);
    }
    EXPECT_NEAR(p.out.phaseSlopes[0], 0.9, 1e-5);
    EXPECT_NEAR(p.out.phaseIntercepts[0], 0.3, 1e-4);
}

TEST(CSIPreprocessingTest, PhaseAtDCIsBroughtIntoTheCircle)
{
    // Measured phase 3.0 at subcarrier -1 and slope 0.5: the aligned curve
    // reaches 3.5 > pi at DC and is moved down by one turn.
    const auto tones = toneList(PF::PacketFormat_HT, CBW::CBW_20);
    const Preprocessed p = run(tones, 1, PF::PacketFormat_HT, CBW::CBW_20, [](int, int k) {
        return std::complex<float>(std::polar(1.0, 3.0 + 0.5 * (k + 1)));
    });
    const double dc = p.phase(0, 0, -28);
    EXPECT_GE(dc, -kPi);
    EXPECT_LE(dc, kPi);
    // The whole curve moves by the same turn, so its shape is kept. Tone -1, measured at 3.0, now
    // reads 3.0 - 2 pi = -3.28 and lies outside the circle itself; DC is the one tone guaranteed
    // to be inside.
    for (int k : {-28, -1, 0, 1, 28}) EXPECT_NEAR(p.phase(0, k, -28), 3.0 + 0.5 * (k + 1) - 2 * kPi, 1e-4) << k;
    EXPECT_NEAR(p.out.phaseSlopes[0], 0.5, 1e-5);
    // The intercept follows the moved curve: 3.5 - 2 pi, about -2.78.
    EXPECT_NEAR(p.out.phaseIntercepts[0], 3.5 - 2 * kPi, 1e-4);
}

TEST(CSIPreprocessingTest, ReferenceToneKeepsItsPhaseWhenDCIsOffTheGrid)
{
    // The grid runs from 3 to 12 and has ten tones, none of them DC. The widest gap, 5 to 9, turns
    // the phase by 1.6 rad, still below pi.
    const std::vector<int16_t> tones = {3, 5, 9, 12};
    const Preprocessed p = run(tones, 1, PF::PacketFormat_HT, CBW::CBW_20, [](int, int k) {
        return std::complex<float>(std::polar(2.0, 2.5 + 0.4 * k));
    });
    ASSERT_EQ(p.gridLength, 10U);
    // Tone 3 is the nearest to DC; its measured phase wraps to 3.7 - 2 pi.
    EXPECT_NEAR(p.out.phases[0], 3.7 - 2 * kPi, 1e-5);
    EXPECT_NEAR(p.out.phaseSlopes[0], 0.4, 1e-5);
}

TEST(CSIPreprocessingTest, DescendingToneListYieldsAnEmptyGrid)
{
    // A strictly descending list is accepted and yields nothing, unlike the zig-zag and repeated
    // lists of the next test, which throw.
    const std::vector<int16_t> tones = {4, 2, -1, -3};
    const Preprocessed p = run(tones, 2, PF::PacketFormat_HT, CBW::CBW_20, [](int, int) { return std::complex<float>(1, 1); });
    EXPECT_TRUE(p.out.values.empty());
    EXPECT_TRUE(p.out.magnitudes.empty());
    EXPECT_TRUE(p.out.phases.empty());
    EXPECT_TRUE(p.out.subcarriers.empty());
    // The line arrays keep an entry per stream, filled with zeros, even though no grid exists.
    EXPECT_EQ(p.out.phaseSlopes, std::vector<float>(2, 0.0F));
    EXPECT_EQ(p.out.phaseIntercepts, std::vector<float>(2, 0.0F));
}

TEST(CSIPreprocessingTest, InputsOutsideTheLimitsAreRefusedUntouched)
{
    struct Case {
        const char* name;
        std::vector<int16_t> tones;
        std::array<std::size_t, 4> dims;
        std::size_t values;
    };
    // Most entries break one link between tone list, dimensions and value count. For example, {4,
    // 2, 1, 1} calls for 8 values and gets 7. In the last entry the product of the dimensions is 0
    // and agrees with the empty value list, so an empty stream dimension has to be refused by
    // itself.
    const std::vector<Case> cases = {
        {"one tone", {0}, {1, 1, 1, 1}, 1},
        {"no tone", {}, {0, 1, 1, 1}, 0},
        {"repeated tone", {1, 2, 2, 3}, {4, 1, 1, 1}, 4},
        {"zig-zag", {1, 3, 2, 4}, {4, 1, 1, 1}, 4},
        {"tone list longer than the array", {1, 2, 3, 4, 5}, {4, 1, 1, 1}, 4},
        {"too few values", {1, 2, 3, 4}, {4, 2, 1, 1}, 7},
        {"too many values", {1, 2, 3, 4}, {4, 1, 1, 1}, 5},
        {"no stream column", {1, 2, 3, 4}, {4, 0, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSIValueBlock block;
        block.dims = c.dims;
        block.values.assign(c.values, {1.0F, 2.0F});
        CSIPreprocessingResult out;
        EXPECT_THROW(CSIPreprocessor().InterpolateCSIAndRemoveCSD(block, c.tones, 2, 1, 1, 1, 20, 1, out),
                     std::invalid_argument);
        // The block is filled with a known value beforehand, so a change made before the throw
        // would be noticed.
        for (const auto& v : block.values) EXPECT_EQ(v, std::complex<float>(1.0F, 2.0F));
    }
}

// A 20 MHz HT CSI of `streams` streams and one chain, flat unit channel.
std::shared_ptr<CSI> flatHT20CSI(uint8_t streams)
{
    auto csi = std::make_shared<CSI>();
    csi->deviceType = ZuvevuriruDeviceType::USRP;
    csi->packetFormat = PF::PacketFormat_HT;
    csi->cbw = CBW::CBW_20;
    csi->subcarrierIndices = toneList(PF::PacketFormat_HT, CBW::CBW_20);
    // The tone count is taken from the list, 56 for HT20, so that counts, list and array agree.
    // Tests that want a mismatch break one of them afterwards.
    csi->numTones = static_cast<uint16_t>(csi->subcarrierIndices.size());
    csi->numTx = streams;
    csi->numRx = 1;
    csi->numCSI = 1;
    // The offsets and the raw bytes are recognisable values that preprocessing must hand through
    // unchanged.
    csi->timingOffsets = {640, 720};
    csi->rawCSIData = {1, 2, 3};
    csi->CSIArray = SignalMatrix<std::complex<float>>(
        std::vector<std::complex<float>>(csi->numTones * streams, {1.0F, 0.0F}),
        std::vector<int64_t>{csi->numTones, streams, 1, 1}, SignalMatrixStorageMajority::ColumnMajor);
    return csi;
}

TEST(CSIPreprocessingTest, CSIInPlaceGetsTheGridAndItsArrays)
{
    auto csi = flatHT20CSI(2);
    csi->removeCSDAndInterpolateCSI();
    // The 56 reported tones become 57 because DC joins the grid, so numTones has to be updated
    // along with the arrays.
    EXPECT_EQ(csi->numTones, 57);
    ASSERT_EQ(csi->subcarrierIndices.size(), 57U);
    EXPECT_EQ(csi->subcarrierIndices.front(), -28);
    EXPECT_EQ(csi->subcarrierIndices.back(), 28);
    const std::vector<int64_t> dims = {57, 2, 1, 1};
    // Slope and intercept have no tone dimension: one line is fitted for a stream, chain and CSI,
    // which leaves the last three dimensions.
    const std::vector<int64_t> lineDims = {2, 1, 1};
    EXPECT_EQ(csi->CSIArray.dimensions, dims);
    EXPECT_EQ(csi->CSIArray.majority, SignalMatrixStorageMajority::ColumnMajor);
    EXPECT_EQ(csi->magnitudeArray.dimensions, dims);
    EXPECT_EQ(csi->phaseArray.dimensions, dims);
    EXPECT_EQ(csi->phaseSlopeArray.dimensions, lineDims);
    EXPECT_EQ(csi->phaseInterceptArray.dimensions, lineDims);
    EXPECT_EQ(csi->magnitudeArray.majority, SignalMatrixStorageMajority::Undefined);
    EXPECT_EQ(csi->timingOffsets, (std::vector<uint32_t>{640, 720}));
    EXPECT_EQ(csi->rawCSIData, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(csi->numTx, 2);
    // DC is on the grid now, so the CSI answers there.
    ASSERT_TRUE(csi->getPhase(0, 1, 0, 0));
    // Subcarrier -2 of stream 1: -pi * (-2) / 4 = pi / 2. The lookup goes by subcarrier number,
    // not by array position.
    EXPECT_NEAR(*csi->getPhase(-2, 1, 0, 0), kPi / 2, 1e-5);  // the ramp -pi*k/4 that the CSD removal leaves
    EXPECT_NEAR(csi->phaseSlopeArray.values[1], -kPi / 4, 1e-5);
}

// Preprocessing keeps no mark that it has run. With several streams a second call takes the shift
// off again and doubles the slope from -pi/4 to -pi/2, so callers should run it once per CSI.
TEST(CSIPreprocessingTest, SecondCallRemovesTheRampAgain)
{
    auto two = flatHT20CSI(2);
    two->removeCSDAndInterpolateCSI();
    two->removeCSDAndInterpolateCSI();
    EXPECT_NEAR(two->phaseSlopeArray.values[1], -kPi / 2, 1e-4);

    // A single stream has no shift to remove, and its grid is already complete after the first
    // call, so a repeat reproduces the phases.
    auto one = flatHT20CSI(1);
    one->removeCSDAndInterpolateCSI();
    const auto first = one->phaseArray.values;
    one->removeCSDAndInterpolateCSI();
    ASSERT_EQ(one->phaseArray.values.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(one->phaseArray.values[i], first[i], 1e-6);
}

TEST(CSIPreprocessingTest, CSIWhoseShapeDisagreesIsLeftUnchanged)
{
    auto noTones = flatHT20CSI(1);
    noTones->subcarrierIndices.clear();  // e.g. an Intel 5300 CSI at 80 MHz
    // The shape is checked before anything is written, so a caller may catch the exception and go
    // on using the decoded values.
    EXPECT_THROW(noTones->removeCSDAndInterpolateCSI(), std::invalid_argument);
    EXPECT_EQ(noTones->numTones, 56);
    EXPECT_EQ(noTones->CSIArray.values.size(), 56U);

    auto extraChain = flatHT20CSI(1);
    // The array still has one chain column, so the declared count of two contradicts its
    // dimensions.
    extraChain->numRx = 2;
    EXPECT_THROW(extraChain->removeCSDAndInterpolateCSI(), std::invalid_argument);
    EXPECT_TRUE(extraChain->magnitudeArray.values.empty());
}

}  // namespace
