#include "baseband/api/transmit_call.h"

#include <gtest/gtest.h>

#include <vector>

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
    auto p = tx_test::params(2, 9);
    p.mcs = {9, 3};
    p.coding = {0, 7};
    p.fixedPowerScale = 0.5;
    p.guardInterval = 400;
    TxRoadCall call;
    ASSERT_EQ(build({{tx_test::mpdu(3), tx_test::mpdu(2)}, {}}, p, true, call), "");
    const TxParameters& t = call.parameters;
    ASSERT_EQ(t.mcs.numel(), 2);
    EXPECT_EQ(t.mcs[1], 3.0);
    EXPECT_EQ(static_cast<int>(t.coding[1]), 7);  // any value but 0 is LDPC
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
    auto p = tx_test::params(1, 0);
    TxRoadCall call;
    p.precoding = BasebandTxPrecodingParameters{};
    p.precoding->simulatedDistance = 5.0;
    ASSERT_EQ(build({{tx_test::mpdu(3)}}, p, false, call), "");
    EXPECT_EQ(call.parameters.precoding.txDistance, 5.0);
    EXPECT_EQ(call.parameters.precoding.steeringMatrix.numel(), 0);
    EXPECT_EQ(call.parameters.precoding.csi.numel(), 0);
    EXPECT_EQ(call.parameters.precoding.antennaPositions.numel(), 0);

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

    p.precoding->steeringMatrix.clear();
    p.precoding->csiParameter = 2;
    ASSERT_EQ(build({{tx_test::mpdu(3)}}, p, false, call), "");
    EXPECT_EQ(call.parameters.precoding.csi.numel(), 1);
    EXPECT_EQ(call.parameters.precoding.numStreams, 2.0);

    p.precoding->csi.clear();
    p.precoding->antennaPositions = {{0, 0, 0}, {0.1, 0.2, 0.3}};
    p.precoding->steeringAngle = 30;
    ASSERT_EQ(build({{tx_test::mpdu(3)}}, p, false, call), "");
    const auto& pos = call.parameters.precoding.antennaPositions;
    ASSERT_EQ(pos.size(0), 3);
    ASSERT_EQ(pos.size(1), 2);
    EXPECT_EQ(pos[5], 0.3);  // column 2 is point 2
    EXPECT_EQ(call.parameters.precoding.steeringAngle, 30.0);

    p.precoding->csiDims = {4, 1};
    p.precoding->csi = {{1, 0}};
    EXPECT_NE(build({{tx_test::mpdu(3)}}, p, false, call).find("CSI"), std::string::npos);
}

}  // namespace
