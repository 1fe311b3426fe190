/*
 * The subcarrier tables of CSISubcarrierIndex are compared with lists rebuilt from short
 * descriptions of the positive side of each tone plan. mirroredUnion and mirrored expand those
 * descriptions into sorted lists, from which the main test derives the expected full, pilot and
 * data sets. Further tests check which requests return the very same table, which are refused and
 * with what message, and the 30-entry lists for the IWL5300.
 */
#include "frame/csi_subcarrier_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using PF = PacketFormatEnum;
using CBW = ChannelBandwidthEnum;

// One tone plan as IEEE 802.11 gives it: the occupied ranges on the positive
// side (mirrored onto the negative side) and the positive pilot subcarriers.
struct TonePlan {
    PF format;
    CBW cbw;
    // Both ends are included. A range must start above 0, since mirroring 0 would enter it twice,
    // and ranges must not overlap.
    std::vector<std::pair<int, int>> positiveRanges;
    std::vector<int> positivePilots;
};

// Sorting puts the mirrored numbers in ascending order, as the tables under test have them. The
// range {1, 26} gives -26 to -1 and 1 to 26, 52 numbers without 0.
std::vector<int> mirroredUnion(const std::vector<std::pair<int, int>>& ranges)
{
    std::vector<int> out;
    for (const auto& [a, b] : ranges)
        for (int k = a; k <= b; ++k) {
            out.push_back(k);
            out.push_back(-k);
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The result has to be sorted, because the main test runs a binary search on it.
std::vector<int> mirrored(const std::vector<int>& positive)
{
    std::vector<int> out;
    for (int k : positive) {
        out.push_back(k);
        out.push_back(-k);
    }
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<TonePlan>& standardPlans()
{
    // Two ranges are given where each side has a hole in the middle. The 160 MHz VHT plan leaves
    // out 127 to 129 and has 2 * (121 + 121) = 484 tones.
    static const std::vector<TonePlan> plans = {
        {PF::PacketFormat_NonHT, CBW::CBW_20, {{1, 26}}, {7, 21}},
        {PF::PacketFormat_HT, CBW::CBW_20, {{1, 28}}, {7, 21}},
        {PF::PacketFormat_HT, CBW::CBW_40, {{2, 58}}, {11, 25, 53}},
        {PF::PacketFormat_VHT, CBW::CBW_20, {{1, 28}}, {7, 21}},
        {PF::PacketFormat_VHT, CBW::CBW_40, {{2, 58}}, {11, 25, 53}},
        {PF::PacketFormat_VHT, CBW::CBW_80, {{2, 122}}, {11, 39, 75, 103}},
        {PF::PacketFormat_VHT, CBW::CBW_160, {{6, 126}, {130, 250}}, {25, 53, 89, 117, 139, 167, 203, 231}},
        {PF::PacketFormat_HESU, CBW::CBW_20, {{2, 122}}, {22, 48, 90, 116}},
        {PF::PacketFormat_HESU, CBW::CBW_40, {{3, 244}}, {10, 36, 78, 104, 144, 170, 212, 238}},
        {PF::PacketFormat_HESU, CBW::CBW_80, {{3, 500}}, {24, 92, 158, 226, 266, 334, 400, 468}},
        {PF::PacketFormat_HESU, CBW::CBW_160, {{12, 509}, {515, 1012}},
         {44, 112, 178, 246, 286, 354, 420, 488, 536, 604, 670, 738, 778, 846, 912, 980}},
    };
    return plans;
}

std::string planName(const TonePlan& plan)
{
    return std::to_string(static_cast<int>(plan.format)) + "/" + std::to_string(static_cast<int>(plan.cbw));
}

TEST(CSISubcarrierIndexTest, EveryToneSetFollowsTheStandardTonePlan)
{
    for (const TonePlan& plan : standardPlans()) {
        SCOPED_TRACE(planName(plan));
        const auto& all = CSISubcarrierIndex::getAllSubcarrierIndices(plan.format, plan.cbw);
        const auto& data = CSISubcarrierIndex::getDataSubcarrierIndices(plan.format, plan.cbw);
        // These are positions in the full list, not subcarrier numbers. For HT at 20 MHz the list
        // runs from -28 to 28 without 0, so the pilots -21, -7, 7 and 21 are at positions 7, 21,
        // 34 and 48.
        const auto& pilotPositions = CSISubcarrierIndex::getPilotSubcarrierIndices(plan.format, plan.cbw);

        const std::vector<int> expectedAll = mirroredUnion(plan.positiveRanges);
        const std::vector<int> expectedPilots = mirrored(plan.positivePilots);
        // Stops the test on a mismatch, since the pilot positions below have meaning only within
        // the right list.
        ASSERT_EQ(std::vector<int>(all.begin(), all.end()), expectedAll);

        std::vector<int> pilotsFound;
        for (int16_t p : pilotPositions) {
            // Both bounds are asserted before the position is used, so a bad entry ends the test
            // instead of reading outside the list.
            ASSERT_GE(p, 0);
            ASSERT_LT(static_cast<std::size_t>(p), all.size());
            pilotsFound.push_back(all[p]);
        }
        EXPECT_TRUE(std::is_sorted(pilotPositions.begin(), pilotPositions.end()));
        EXPECT_EQ(pilotsFound, expectedPilots);

        std::vector<int> expectedData;
        // The data tones are the full list without the pilots, in the same order: 56 - 4 = 52 for
        // HT at 20 MHz.
        std::copy_if(expectedAll.begin(), expectedAll.end(), std::back_inserter(expectedData), [&](int k) {
            return !std::binary_search(expectedPilots.begin(), expectedPilots.end(), k);
        });
        EXPECT_EQ(std::vector<int>(data.begin(), data.end()), expectedData);
    }
}

TEST(CSISubcarrierIndexTest, NonHTUsesThe52ToneSetAtEveryBandwidthAndVHTSharesTheHTSets)
{
    const auto& nonHT20 = CSISubcarrierIndex::getAllSubcarrierIndices(PF::PacketFormat_NonHT, CBW::CBW_20);
    // Addresses are compared, not contents, so the accessor must return one shared table. NonHT
    // ignores the bandwidth, even a value without a name.
    for (CBW cbw : {CBW::CBW_40, CBW::CBW_80, CBW::CBW_160, CBW::CBW_320, static_cast<CBW>(7)})
        EXPECT_EQ(&CSISubcarrierIndex::getAllSubcarrierIndices(PF::PacketFormat_NonHT, cbw), &nonHT20);
    EXPECT_EQ(nonHT20.size(), 52U);
    // Sharing stops at 40 MHz, because HT has no wider plan.
    for (CBW cbw : {CBW::CBW_20, CBW::CBW_40}) {
        EXPECT_EQ(&CSISubcarrierIndex::getAllSubcarrierIndices(PF::PacketFormat_VHT, cbw),
                  &CSISubcarrierIndex::getAllSubcarrierIndices(PF::PacketFormat_HT, cbw));
        EXPECT_EQ(&CSISubcarrierIndex::getPilotSubcarrierIndices(PF::PacketFormat_VHT, cbw),
                  &CSISubcarrierIndex::getPilotSubcarrierIndices(PF::PacketFormat_HT, cbw));
    }
}

TEST(CSISubcarrierIndexTest, UnsupportedFormatsAndBandwidthsAreRefused)
{
    enum class Accessor { All, Data, Pilot };
    struct Case {
        Accessor accessor;
        PF format;
        CBW cbw;
        const char* message;
    };
    const char* pilotMsg = "Unsupported CBW for pilot index computation.";
    const char* indexMsg = "Unsupported CBW for index computation.";
    // The message depends on the step that fails. For the full list, a known format with a
    // bandwidth it lacks gives the pilot message, while a format without tables gives the index
    // message. The data and pilot accessors give the pilot message in both situations.
    const std::vector<Case> cases = {
        {Accessor::All, PF::PacketFormat_HT, CBW::CBW_80, pilotMsg},
        {Accessor::All, PF::PacketFormat_HT, CBW::CBW_160, pilotMsg},
        {Accessor::All, PF::PacketFormat_VHT, CBW::CBW_320, pilotMsg},
        {Accessor::All, PF::PacketFormat_HESU, CBW::CBW_320, pilotMsg},
        {Accessor::All, PF::PacketFormat_HEMU, CBW::CBW_20, indexMsg},
        {Accessor::All, PF::PacketFormat_EHTSU, CBW::CBW_20, indexMsg},
        {Accessor::All, PF::PacketFormat_Unknown, CBW::CBW_20, indexMsg},
        {Accessor::All, static_cast<PF>(42), CBW::CBW_20, indexMsg},
        {Accessor::Data, PF::PacketFormat_EHTSU, CBW::CBW_20, pilotMsg},
        {Accessor::Data, PF::PacketFormat_HT, CBW::CBW_80, pilotMsg},
        {Accessor::Pilot, PF::PacketFormat_EHTMU, CBW::CBW_20, pilotMsg},
        {Accessor::Pilot, PF::PacketFormat_HESU, CBW::CBW_320, pilotMsg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + std::to_string(static_cast<int>(c.format)) + "/" +
                     std::to_string(static_cast<int>(c.cbw)));
        try {
            switch (c.accessor) {
            case Accessor::All: CSISubcarrierIndex::getAllSubcarrierIndices(c.format, c.cbw); break;
            case Accessor::Data: CSISubcarrierIndex::getDataSubcarrierIndices(c.format, c.cbw); break;
            case Accessor::Pilot: CSISubcarrierIndex::getPilotSubcarrierIndices(c.format, c.cbw); break;
            }
            // Reached only when the accessor returned normally, which is a failure for each case
            // in the table.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CSISubcarrierIndexTest, IWL5300ToneGroups)
{
    // The step of two is broken twice: -1 follows -2, and 28 follows 27. That makes 14 + 1 + 14 +
    // 1 = 30 entries.
    std::vector<int> expected20;
    for (int k = -28; k <= -2; k += 2) expected20.push_back(k);
    expected20.push_back(-1);
    for (int k = 1; k <= 27; k += 2) expected20.push_back(k);
    expected20.push_back(28);
    std::vector<int> expected40;
    // Fifteen entries per side. The step from -2 to 2 is also 4, so the whole list is evenly
    // spaced.
    for (int k = -58; k <= -2; k += 4) expected40.push_back(k);
    for (int k = 2; k <= 58; k += 4) expected40.push_back(k);

    const auto& l20 = CSISubcarrierIndex::getIWL5300Subcarriers(CBW::CBW_20);
    const auto& l40 = CSISubcarrierIndex::getIWL5300Subcarriers(CBW::CBW_40);
    EXPECT_EQ(std::vector<int>(l20.begin(), l20.end()), expected20);
    EXPECT_EQ(std::vector<int>(l40.begin(), l40.end()), expected40);
    EXPECT_EQ(l20.size(), 30U);
    EXPECT_EQ(l40.size(), 30U);
    // There are lists for 20 and 40 MHz only, and the wider bandwidths must throw, not fall back
    // to one of them.
    for (CBW cbw : {CBW::CBW_80, CBW::CBW_160, CBW::CBW_320}) {
        try {
            CSISubcarrierIndex::getIWL5300Subcarriers(cbw);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unsupported CBW for IWL5300 subcarrier index query.");
        }
    }
}

}  // namespace
