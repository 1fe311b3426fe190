// The HE training fields' RU plan of a single-user PPDU takes the RU's rows of
// a per-subcarrier mapping matrix: the upper 106-tone RU (17..122) of an
// extended-range PPDU is at positions 137..242 of the 20 MHz occupied
// subcarriers -122..-2, 2..122.
#include "baseband/tx/fields_he/he_training_rus.h"

#include <gtest/gtest.h>

#include "tests/baseband/config/config_test_util.h"

namespace {

using zdtest::text;

ZD::wlanHESUConfig extendedRangeCustom(bool upper106, int rows)
{
    ZD::wlanHESUConfig cfg;
    cfg.init();
    cfg.ChannelBandwidth = text("CBW20");
    cfg.ExtendedRange = true;
    cfg.Upper106ToneRU = upper106;
    cfg.SpatialMapping = text("Custom");
    cfg.SpatialMappingMatrix.set_size(rows, 1, 1);
    for (int r = 0; r < rows; ++r) cfg.SpatialMappingMatrix[r] = {r + 1.0, 0.0};
    return cfg;
}

TEST(HeTrainingRUMatrix, SingleUserPlanKeepsTheRowsOfItsRU)
{
    struct Case {
        bool upper106;
        int rows;
        int firstRow1;  // 1-based row of the configured matrix that the RU's first tone uses
        int tones;
    };
    for (const Case& c : {Case{true, 242, 137, 106}, Case{false, 484, 1, 242}, Case{false, 242, 1, 242}}) {
        SCOPED_TRACE(c.rows);
        ZD::wlan::internal::HeTrainingPlan plan;
        ZD::wlan::internal::heTrainingPlan(extendedRangeCustom(c.upper106, c.rows), 1.0, plan);
        ASSERT_EQ(plan.rus.size(), 1u);
        const auto& ru = plan.rus[0];
        ASSERT_EQ(ru.subcarriers.size(0), c.tones);
        ASSERT_EQ(ru.matrixRows.size(0), c.tones);
        for (int t = 0; t < c.tones; ++t) {
            const int row = static_cast<int>(ru.matrixRows[t]) - 1;
            ASSERT_EQ(ru.matrix()[row].re, c.firstRow1 + t) << "tone " << t;
        }
    }
}

}  // namespace
