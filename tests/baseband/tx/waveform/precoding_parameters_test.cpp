// Steering matrices of the precoding request: the order of the sources, the
// distance phase ramp, CSI steered by its right singular vectors, and a
// phased array steered to an azimuth.
#include "baseband/tx/waveform/precoding_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

array<double, 1> indices(std::initializer_list<double> v)
{
    array<double, 1> a;
    a.set_size(static_cast<int>(v.size()));
    int i = 0;
    for (double x : v) a[i++] = x;
    return a;
}

array<creal_T, 3> csiOf(int s, int tx, int rx)
{
    array<creal_T, 3> h;
    h.set_size(s, tx, rx);
    for (int i = 0; i < h.numel(); ++i) h[i] = {std::cos(1.3 * i + 0.4), std::sin(0.7 * i + 1.1)};
    return h;
}

TEST(PrecodingParameters, SourcesAreTriedInOrder)
{
    PrecodingParameters p;
    EXPECT_FALSE(p.isActivated());
    p.txDistance = -1.0;  // a negative distance is a distance too
    EXPECT_TRUE(p.isActivated());

    PrecodingParameters q;
    q.steeringMatrix.set_size(1, 0, 2);  // has an empty dimension: ignored
    q.csi = csiOf(3, 2, 1);
    q.numStreams = 1.0;
    ASSERT_TRUE(q.isActivated());
    array<creal_T, 3> out;
    q.produceSteeringMatrix(out);
    EXPECT_EQ(out.size(0), 3);
    EXPECT_EQ(out.size(1), 1);
    EXPECT_EQ(out.size(2), 2);

    PrecodingParameters r;
    r.steeringMatrix.set_size(2, 1, 2);
    for (int i = 0; i < 4; ++i) r.steeringMatrix[i] = {1.0 + i, -1.0 * i};
    r.txDistance = 10.0;
    r.produceSteeringMatrix(out);
    ASSERT_EQ(out.numel(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i].re, 1.0 + i);

    PrecodingParameters s;
    s.antennaPositions.set_size(1, 2);
    EXPECT_TRUE(s.isActivated());
}

TEST(PrecodingParameters, DistanceGivesThePhaseOfThePathAtEachSubcarrier)
{
    PrecodingParameters p;
    p.txDistance = 239.8339664;  // a quarter of c / 312.5 kHz
    p.subcarrierSpacing = 312500.0;
    p.subcarrierIndices = indices({-1.0, 1.0});
    p.numTxAntennas = 2.0;
    array<creal_T, 3> out;
    p.produceSteeringMatrix(out);
    ASSERT_EQ(out.size(0), 2);
    ASSERT_EQ(out.size(1), 1);
    ASSERT_EQ(out.size(2), 2);
    for (int a = 0; a < 2; ++a) {
        EXPECT_NEAR(out.at(0, 0, a).re, 0.0, 1e-7);
        EXPECT_NEAR(out.at(0, 0, a).im, -1.0, 1e-7);
        EXPECT_NEAR(out.at(1, 0, a).im, 1.0, 1e-7);
    }
    p.txDistance = 959.3358656;  // c / 312.5 kHz: a whole turn per subcarrier
    p.subcarrierIndices = indices({-28, -3, 5, 28});
    p.produceSteeringMatrix(out);
    for (int i = 0; i < out.numel(); ++i) EXPECT_NEAR(out[i].re, 1.0, 1e-6);
}

TEST(PrecodingParameters, CsiSteersAlongTheRightSingularVectors)
{
    // One receive antenna: the vector is the conjugate channel over its norm,
    // up to a common phase.
    PrecodingParameters p;
    p.csi = csiOf(4, 2, 1);
    p.numStreams = 1.0;
    array<creal_T, 3> out;
    p.produceSteeringMatrix(out);
    ASSERT_EQ(out.size(1), 1);
    ASSERT_EQ(out.size(2), 2);
    for (int s = 0; s < 4; ++s) {
        const cd h0(p.csi.at(s, 0, 0).re, p.csi.at(s, 0, 0).im);
        const cd h1(p.csi.at(s, 1, 0).re, p.csi.at(s, 1, 0).im);
        const double norm = std::sqrt(std::norm(h0) + std::norm(h1));
        const cd v0(out.at(s, 0, 0).re, out.at(s, 0, 0).im);
        const cd v1(out.at(s, 0, 1).re, out.at(s, 0, 1).im);
        // |h . v| is the full channel gain exactly when v is its matched direction.
        EXPECT_NEAR(std::abs(h0 * v0 + h1 * v1), norm, 1e-12);
        EXPECT_NEAR(std::norm(v0) + std::norm(v1), 1.0, 1e-12);
    }
    p.csi = csiOf(3, 4, 2);
    p.numStreams = 0.5;
    p.produceSteeringMatrix(out);
    EXPECT_EQ(out.size(0), 3);
    EXPECT_EQ(out.size(1), 0);
    EXPECT_EQ(out.size(2), 4);
    p.numStreams = 2.9;
    p.produceSteeringMatrix(out);
    EXPECT_EQ(out.size(1), 2);
    EXPECT_EQ(out.size(2), 4);
}

TEST(PrecodingParameters, CsiWithMoreReceiveThanTransmitAntennasSteersOnlyTheVectorsThatExist)
{
    PrecodingParameters p;
    p.csi = csiOf(2, 2, 3);  // V has two columns
    p.numStreams = 2.0;
    array<creal_T, 3> out;
    p.produceSteeringMatrix(out);
    EXPECT_EQ(out.size(1), 2);
    EXPECT_EQ(out.size(2), 2);
    p.numStreams = 3.0;  // a third singular vector does not exist
    EXPECT_THROW(p.produceSteeringMatrix(out), std::invalid_argument);
}

TEST(PrecodingParameters, PhasedArraySteersTowardTheAzimuth)
{
    const double fc = 5.18e9;
    PrecodingParameters p;
    p.antennaPositions.set_size(1, 2);
    p.antennaPositions[1] = 299792458.0 / (2.0 * fc);  // half a wavelength along y
    p.carrierFrequency = fc;
    p.subcarrierSpacing = 312500.0;
    p.subcarrierIndices = indices({0.0});
    array<creal_T, 3> out;
    p.steeringAngle = 0.0;
    p.produceSteeringMatrix(out);
    ASSERT_EQ(out.size(0), 1);
    ASSERT_EQ(out.size(2), 2);
    EXPECT_NEAR(out.at(0, 0, 1).re, 1.0, 1e-9);
    p.steeringAngle = 90.0;
    p.produceSteeringMatrix(out);
    EXPECT_NEAR(out.at(0, 0, 0).re, 1.0, 1e-9);
    EXPECT_NEAR(out.at(0, 0, 1).re, -1.0, 1e-9);
    // Three rows: at 0 degrees only x matters, at 90 only y.
    p.antennaPositions.set_size(3, 2);
    for (int i = 0; i < 6; ++i) p.antennaPositions[i] = 0.0;
    p.antennaPositions.at(0, 1) = 299792458.0 / (4.0 * fc);  // a quarter wavelength along x
    p.steeringAngle = 0.0;
    p.produceSteeringMatrix(out);
    EXPECT_NEAR(out.at(0, 0, 1).im, -1.0, 1e-9);  // conjugate of exp(+j pi / 2)
    p.steeringAngle = 90.0;
    p.produceSteeringMatrix(out);
    EXPECT_NEAR(out.at(0, 0, 1).re, 1.0, 1e-9);
}

}  // namespace
