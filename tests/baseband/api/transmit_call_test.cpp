/*
 * Checks how public transmit parameters and MPDUs become a TxRoadCall, and how a finished call
 * becomes the samples handed to the caller. The first tests only build a call and read its fields.
 * The later ones follow a waveform through two routes, one where the road divides by the peak
 * itself and one where it records the peak in the call and deliverTxRoadCall divides, and demand
 * equal outputs. Errors come back as a refusal text, where an empty string means success, so a
 * build is checked against "" before its fields are read.
 */
#include "baseband/api/transmit_call.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "baseband/tx/road/waveform_conditioning.h"

#include "transmit_test_support.h"

namespace {

// The call built from lists of MPDUs per user, each list read in place.
std::string build(const std::vector<std::vector<std::vector<std::uint8_t>>>& users,
                  const BasebandTxModulationParameters& p, bool floatRequested, TxRoadCall& call)
{
    const std::vector<TxUserMpdus> lists(users.begin(), users.end());
    return buildTxRoadCall(lists, p, floatRequested, false, call);
}

TEST(TransmitCall, PublicParametersBecomeTheRoadsRecord)
{
    // The MCS passed here is replaced below by a list with one entry per user, as is the coding.
    auto p = tx_test::params(2, 9);
    p.mcs = {9, 3};
    p.coding = {0, 7};
    p.fixedPowerScale = 0.5;
    p.guardInterval = 400;
    TxRoadCall call;
    // The second user has no MPDUs. That is accepted, and the user keeps its place with an empty
    // list, so user indices still line up with the mcs and coding entries.
    ASSERT_EQ(build({{tx_test::mpdu(3), tx_test::mpdu(2)}, {}}, p, true, call), "");
    const TxParameters& t = call.parameters;
    ASSERT_EQ(t.mcs.numel(), 2);
    EXPECT_EQ(t.mcs[1], 3.0);
    EXPECT_EQ(static_cast<int>(t.coding[1]), 7);  // any value but 0 is LDPC
    // A fixed scale takes the place of peak normalisation, so giving one must switch the other
    // off.
    EXPECT_FALSE(t.normalizePeakPower);
    EXPECT_EQ(t.fixedPowerScale, 0.5);
    EXPECT_EQ(t.guardInterval, GIEnum::GI400);
    EXPECT_EQ(t.sigBMCS, 0.0);
    EXPECT_TRUE(t.floatOutputRequested);
    EXPECT_FALSE(t.int16OutputRequested);
    ASSERT_EQ(call.mpdus.size(0), 2);
    EXPECT_EQ(call.mpdus[0].f1.numel(), 2);
    EXPECT_EQ(call.mpdus[0].f1[1].f1.numel(), 2);
    EXPECT_EQ(call.mpdus[1].f1.numel(), 0);
}

TEST(TransmitCall, PrecodingTakesTheFirstSourceGivenAndAlwaysTheDistance)
{
    // The same p and call serve every step below, so each build also has to replace what the
    // previous one left in the call's precoding record.
    auto p = tx_test::params(1, 0);
    TxRoadCall call;
    p.precoding = BasebandTxPrecodingParameters{};
    p.precoding->simulatedDistance = 5.0;
    ASSERT_EQ(build({{tx_test::mpdu(3)}}, p, false, call), "");
    EXPECT_EQ(call.parameters.precoding.txDistance, 5.0);
    EXPECT_EQ(call.parameters.precoding.steeringMatrix.numel(), 0);
    EXPECT_EQ(call.parameters.precoding.csi.numel(), 0);
    EXPECT_EQ(call.parameters.precoding.antennaPositions.numel(), 0);

    // The first three dimensions ask for 2 x 1 x 2 = 4 entries, which is what the matrix holds.
    // CSI is supplied as well, to show that the steering matrix wins and the CSI stays out of the
    // call.
    p.precoding->steeringMatrixDims = {2, 1, 2, 9};  // entries after the third are ignored
    p.precoding->steeringMatrix = {{1, 0}, {2, 0}, {3, 0}, {4, -1}};
    p.precoding->csiDims = {1, 1, 1};
    p.precoding->csi = {{1, 1}};
    ASSERT_EQ(build({{tx_test::mpdu(3)}}, p, false, call), "");
    const auto& m = call.parameters.precoding.steeringMatrix;
    ASSERT_EQ(m.size(0), 2);
    ASSERT_EQ(m.size(2), 2);
    EXPECT_EQ(m[3].im, -1.0);
    EXPECT_EQ(call.parameters.precoding.csi.numel(), 0);

    // Only the values are cleared while steeringMatrixDims stays set, so the choice of source must
    // go by the presence of values and not by the dimensions.
    p.precoding->steeringMatrix.clear();
    p.precoding->csiParameter = 2;
    ASSERT_EQ(build({{tx_test::mpdu(3)}}, p, false, call), "");
    EXPECT_EQ(call.parameters.precoding.csi.numel(), 1);
    EXPECT_EQ(call.parameters.precoding.numStreams, 2.0);

    // With matrix and CSI both empty, the antenna positions are next in turn, although csiDims
    // still reads 1 x 1 x 1.
    p.precoding->csi.clear();
    p.precoding->antennaPositions = {{0, 0, 0}, {0.1, 0.2, 0.3}};
    p.precoding->steeringAngle = 30;
    ASSERT_EQ(build({{tx_test::mpdu(3)}}, p, false, call), "");
    const auto& pos = call.parameters.precoding.antennaPositions;
    ASSERT_EQ(pos.size(0), 3);
    ASSERT_EQ(pos.size(1), 2);
    // The array is 3 x 2 and stored column by column, so index 5 = 2 + 3 * 1 is the third
    // coordinate of the second point.
    EXPECT_EQ(pos[5], 0.3);  // column 2 is point 2
    EXPECT_EQ(call.parameters.precoding.steeringAngle, 30.0);

    // Dimensions with a product of 4 stand against a single value. The build must refuse, with a
    // text that names the CSI, even though usable antenna positions are still present.
    p.precoding->csiDims = {4, 1};
    p.precoding->csi = {{1, 0}};
    EXPECT_NE(build({{tx_test::mpdu(3)}}, p, false, call).find("CSI"), std::string::npos);
}

// The outputs of a waveform whose division by the peak the road left to the
// delivery: the double samples bit for bit, the single-precision and 16-bit
// copies as the road itself makes them when it divides in place, with the
// repair of samples that are not numbers and the refusal of infinite ones.
// Lengths cross the vector steps of the division, and stale outputs of an
// earlier call must be replaced or emptied.
TEST(TransmitCall, DeliveryDividesByTheLeftPeakAsTheRoadDividesInPlace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int samples;
        std::vector<std::pair<int, creal_T>> set;  // samples replaced after the sine
        bool zeros;
    };
    // The lengths are chosen around a block of 64 samples: 63 stays just below one, and 200 is
    // three blocks with 8 samples left over. Samples 70 and 71 fall inside the second block, so
    // the repair is exercised away from the start as well as at sample 0.
    const Case cases[] = {
        {"none", 0, {}, false},
        {"shorter than a block", 5, {}, false},
        {"a block less one", 63, {}, false},
        {"blocks and a tail", 200, {}, false},
        {"not numbers, leading and inside", 150, {{0, {nan, 0.1}}, {70, {0.2, nan}}, {71, {nan, nan}}}, false},
        {"all zeros", 130, {}, true},
        {"an infinite part is refused", 100, {{66, {inf, 0.0}}}, false},
        {"one huge part", 90, {{3, {1e300, 0.0}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZD::coder::array<creal_T, 2> samples;
        samples.set_size(c.samples, 1);
        for (int i = 0; i < c.samples; ++i) {
            // Amplitudes of 3 and 2.5 keep the peak away from 1, so a division that was skipped
            // would show up in the comparison.
            samples[i] = c.zeros ? creal_T{0.0, 0.0} : creal_T{3.0 * std::cos(0.37 * i), -2.5 * std::sin(0.11 * i)};
        }
        for (const auto& [at, value] : c.set) samples[at] = value;

        ZuvevuriruZedudored engine;
        TxParameters p;  // peak normalised, nothing else in the chain
        TxConfigurationSet filter;
        TxRoadScratch scratch;
        // The reference route works on a copy, because conditioning overwrites its array and the
        // second route must start from the same untouched samples.
        ZD::coder::array<creal_T, 2> inPlace = samples;
        ZD::coder::array<cint16_T, 2> expected16;
        // The return value tells whether the 16-bit copy was already made during conditioning. If
        // not, the finiteness check and the conversion are done here as separate steps, and the
        // text of the exception becomes the refusal expected from the delivery.
        const bool converted = conditionWaveform(&engine, p, 0.0, filter, inPlace, scratch, &expected16);
        std::string expectedRefusal;
        try {
            if (!converted) requireFiniteSamples(inPlace.data(), inPlace.numel());
        } catch (const std::invalid_argument& e) {
            expectedRefusal = e.what();
        }
        if (!converted) convertToInt16(inPlace, expected16);

        TxRoadCall call;
        call.waveform = samples;
        double peak = -1.0;
        // Passing a place for the peak leaves the samples undivided and reports the divisor, which
        // then travels to the delivery in call.peakLeft.
        conditionWaveform(&engine, p, 0.0, filter, call.waveform, scratch, nullptr, &peak);
        call.peakLeft = peak;
        // The stale outputs have 3 and 500 entries, so one must grow for the longer cases and the
        // other must shrink for every case.
        std::vector<std::complex<float>> single(3, {9.0f, 9.0f});
        std::vector<std::complex<std::int16_t>> int16(500, {9, 9});
        std::string refusal;
        const auto out = deliverTxRoadCall(call, &single, &int16, refusal);

        EXPECT_EQ(refusal, expectedRefusal);
        // A refused waveform must leave nothing usable behind: the returned samples and both
        // copies are empty, and there is nothing further to compare.
        if (!expectedRefusal.empty()) {
            EXPECT_TRUE(out.empty());
            EXPECT_TRUE(single.empty());
            EXPECT_TRUE(int16.empty());
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(c.samples);
        ASSERT_EQ(out.size(), n);
        ASSERT_EQ(single.size(), n);
        ASSERT_EQ(int16.size(), n);
        // Comparing bytes also tells 0.0 from -0.0, which == would not. The test for n == 0 keeps
        // memcmp away from pointers that may be null for empty arrays.
        EXPECT_TRUE(n == 0 || std::memcmp(out.data(), inPlace.data(), n * sizeof(creal_T)) == 0);
        for (std::size_t i = 0; i < n; ++i) {
            const creal_T& d = inPlace[static_cast<int>(i)];
            // The expected value is the divided double narrowed afterwards. Narrowing first and
            // dividing in single precision could round differently.
            EXPECT_EQ(single[i], std::complex<float>(static_cast<float>(d.re), static_cast<float>(d.im))) << i;
            EXPECT_EQ(int16[i].real(), expected16[static_cast<int>(i)].re) << i;
            EXPECT_EQ(int16[i].imag(), expected16[static_cast<int>(i)].im) << i;
        }
    }
}

// The wrapper's road leaves the division to the delivery, the engine's own
// callers do not: both give the same outputs for a whole PPDU.
TEST(TransmitCall, LeftDivisionGivesThePpduOfTheRoadsOwn)
{
    const auto p = tx_test::params(1, 7);
    TxRoadCall left;
    const std::vector<std::vector<std::uint8_t>> mpdus{tx_test::mpdu(700)};
    const TxUserMpdus user(mpdus);
    ASSERT_EQ(buildTxRoadCall(std::span<const TxUserMpdus>(&user, 1), p, true, true, left), "");
    // Copied before either run, since running fills the call's waveform and, on the wrapper's
    // route, its peakLeft.
    TxRoadCall own = left;
    ZuvevuriruZedudored engine;
    ASSERT_EQ(runTxRoadCall(&engine, left), "");
    ASSERT_TRUE(left.peakLeft.has_value());
    // Runs on the engine that has just left a peak to its caller, so the check below also shows
    // that the earlier peak does not linger into a run that divides for itself.
    engine.Frame2PPDUSignal(own.mpdus, &own.parameters, false, own.waveform, own.waveformSingle, own.waveformInt16,
                            nullptr);
    ASSERT_FALSE(peakLeftToCaller(&engine).has_value());
    std::string refusal;
    std::vector<std::complex<float>> singleLeft, singleOwn;
    std::vector<std::complex<std::int16_t>> int16Left, int16Own;
    const auto waveLeft = deliverTxRoadCall(left, &singleLeft, &int16Left, refusal);
    const auto waveOwn = deliverTxRoadCall(own, &singleOwn, &int16Own, refusal);
    EXPECT_EQ(refusal, "");
    // Guards the comparisons that follow, which two empty waveforms would pass.
    ASSERT_GT(waveOwn.size(), 1000u);
    ASSERT_EQ(waveLeft.size(), waveOwn.size());
    EXPECT_EQ(std::memcmp(waveLeft.data(), waveOwn.data(), waveOwn.size() * sizeof(waveOwn[0])), 0);
    EXPECT_EQ(singleLeft, singleOwn);
    EXPECT_EQ(int16Left, int16Own);
}

}  // namespace
