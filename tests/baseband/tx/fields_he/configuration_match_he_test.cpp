// Which values of an HE SU configuration the kept fields are compared on: the
// signal fields' test sees every one, the training fields' only those their
// fields read (a zero APEP length among them: a sounding NDP punctures its
// inactive subchannels).
#include "baseband/tx/fields_he/configuration_match_he.h"

#include "baseband/config/formats/config_text.h"
#include "tests/baseband/tx/tx_test_arrays.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using ZD::config::makeText;
namespace wi = ZD::wlan::internal;
using txtest::row;

// The base configuration is compared with copies that differ from it in a single value. The signal
// fields' comparison must report a difference for each copy, the training fields' one just where
// the value is marked as read. The table therefore fails both for a value that is overlooked and
// for one that the training comparison takes in needlessly.
TEST(HESUConfigurationMatch, TheComparisonsSeeTheValuesTheirFieldsRead)
{
    ZD::wlanHESUConfig base;
    base.b_init(makeText("CBW80"), 0.8, makeText("LDPC"), 2, 1, row({11}), row({1}), false, false, 10,
                makeText("Direct"), false);
    // A non-zero length is needed by two cases below: 700 to 0 turns the packet into one without
    // data, which the training fields notice, while 700 to 701 keeps it a data packet and must
    // leave their comparison equal.
    base.APEPLength = 700;
    struct Case {
        const char* value;
        // Has to leave the value different from the one in base; assigning what base already holds
        // would make the EXPECT_FALSE in the loop fail although the comparison is right.
        std::function<void(ZD::wlanHESUConfig&)> apply;
        bool training;  // read by the training fields
    };
    const std::vector<Case> cases = {
        {"ChannelBandwidth", [](auto& c) { ZD::config::assign(c.ChannelBandwidth, "CBW40"); }, true},
        {"ExtendedRange", [](auto& c) { c.ExtendedRange = true; }, true},
        {"Upper106ToneRU", [](auto& c) { c.Upper106ToneRU = true; }, true},
        {"InactiveSubchannels", [](auto& c) { c.InactiveSubchannels = true; }, true},
        {"NumTransmitAntennas", [](auto& c) { c.NumTransmitAntennas = 2; }, true},
        {"PreHECyclicShifts", [](auto& c) { c.PreHECyclicShifts = -100; }, true},
        {"NumSpaceTimeStreams", [](auto& c) { c.NumSpaceTimeStreams = 2; }, true},
        {"SpatialMapping", [](auto& c) { ZD::config::assign(c.SpatialMapping, "Custom"); }, true},
        {"SpatialMappingMatrix", [](auto& c) { c.SpatialMappingMatrix[0] = {0.5, 0.5}; }, true},
        {"Beamforming", [](auto& c) { c.Beamforming = !c.Beamforming; }, true},
        {"PreHESpatialMapping", [](auto& c) { c.PreHESpatialMapping = true; }, true},
        {"STBC", [](auto& c) { c.STBC = true; }, true},
        {"GuardInterval", [](auto& c) { c.GuardInterval = 1.6; }, true},
        {"HELTFType", [](auto& c) { c.HELTFType = 4; }, true},
        {"HighDoppler", [](auto& c) { c.HighDoppler = true; }, true},
        {"MidamblePeriodicity", [](auto& c) { c.MidamblePeriodicity = 20; }, true},
        {"APEPLength to zero", [](auto& c) { c.APEPLength = 0; }, true},
        {"APEPLength", [](auto& c) { c.APEPLength = 701; }, false},
        {"MCS", [](auto& c) { c.MCS = 3; }, false},
        {"DCM", [](auto& c) { c.DCM = true; }, false},
        {"ChannelCoding", [](auto& c) { ZD::config::assign(c.ChannelCoding, "BCC"); }, false},
        {"UplinkIndication", [](auto& c) { c.UplinkIndication = true; }, false},
        {"BSSColor", [](auto& c) { c.BSSColor = 5; }, false},
        {"SpatialReuse", [](auto& c) { c.SpatialReuse = 3; }, false},
        {"TXOPDuration", [](auto& c) { c.TXOPDuration = 100; }, false},
        {"NominalPacketPadding", [](auto& c) { c.NominalPacketPadding = 8; }, false},
        {"PostFECPaddingSource", [](auto& c) { ZD::config::assign(c.PostFECPaddingSource, "User-defined"); }, false},
        {"PostFECPaddingSeed", [](auto& c) { c.PostFECPaddingSeed = 2; }, false},
        {"PostFECPaddingBits", [](auto& c) { c.PostFECPaddingBits.set_size(1, 3); }, false},
    };
    // Comparing the configuration with itself guards the loop below: a comparison that returned
    // false for everything would pass its EXPECT_FALSE.
    EXPECT_TRUE(wi::sameHeSUConfiguration(base, base));
    EXPECT_TRUE(wi::sameHeSUTraining(base, base));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A fresh copy per case keeps the changes from adding up, so a difference that is found
        // belongs to the value named in the trace.
        ZD::wlanHESUConfig changed = base;
        c.apply(changed);
        EXPECT_FALSE(wi::sameHeSUConfiguration(base, changed));
        // Tests both directions in one line: a value marked true must break the match, and one
        // marked false must leave it intact.
        EXPECT_EQ(wi::sameHeSUTraining(base, changed), !c.training);
    }
}

}  // namespace
