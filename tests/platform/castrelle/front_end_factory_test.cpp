/*
 * Checks how a radio name leads to a front end: which names count as virtual radios, what the
 * factory returns for a name, and which USRP names discovery accepts. Discovery is one shared
 * instance whose board list the test scripts, so the list is emptied again at the end.
 */
#include "platform/castrelle/front_end_factory.h"

#include <gtest/gtest.h>

#include "platform/castrelle/usrp_front_end_discovery.h"
#include "platform/castrelle/usrp_front_end_utils.h"
#include "platform/castrelle/virtual_sdr.h"

namespace {

TEST(FrontEndNames, VirtualRadioNames) {
    // The accepted names are the lower-case prefix followed by digits up to the end: a missing
    // number, a minus sign, a trailing space or anything before the prefix is refused.
    const std::pair<const char*, bool> cases[] = {
        {"virtualsdr0", true},     {"virtualsdr12", true},   {"virtualsdr", false},   {"virtualsdrA", false},
        {"virtualsdr0 ", false},   {"Virtualsdr0", false},   {"xvirtualsdr0", false}, {"virtualsdr-1", false},
        {"usrp192.168.10.2", false}, {"", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(USRPFrontEndUtils::isVirtualSDRName(name), expected) << name;
}

TEST(FrontEndFactory, SameObjectForTheSameNameAndNullForUnknownNames) {
    const auto first = FrontEndFactory::getFrontEndInstance("virtualsdr40");
    ASSERT_TRUE(first);
    // Shared pointers compare by address, so this demands the very same object.
    EXPECT_EQ(FrontEndFactory::getFrontEndInstance("virtualsdr40"), first);
    EXPECT_NE(FrontEndFactory::getFrontEndInstance("virtualsdr41"), first);
    EXPECT_EQ(first->getFrontEndType(), ZuvevuriruDeviceType::VirtualSDR);
    EXPECT_EQ(first->getReferredInterfaceName(), "virtualsdr40");
    EXPECT_TRUE(std::dynamic_pointer_cast<AbstractSDRFrontEnd>(first));
    for (const char* name : {"usrpS1234", "wlan0", "virtualsdr", ""})
        EXPECT_FALSE(FrontEndFactory::getFrontEndInstance(name)) << name;
}

TEST(USRPFrontEndDiscovery, FindsNothingUnlessScripted) {
    const auto discovery = USRPFrontEndDiscovery::getInstance();
    EXPECT_EQ(discovery, USRPFrontEndDiscovery::getInstance());
    EXPECT_TRUE(discovery->getDevicesInfo(false, "")->empty());
    EXPECT_FALSE(discovery->isValidZuvevuriruUSRPName("usrpS1234"));

    SDRMainBoardInfo reachable;
    reachable.serial = "S1234";
    SDRMainBoardInfo unreachable;  // no serial: cannot be addressed
    discovery->setScriptedBoards({reachable, unreachable});
    // A board without a serial is still listed, but it must not make the bare name "usrp" valid.
    EXPECT_EQ(discovery->getDevicesInfo(false, "")->size(), 2u);
    EXPECT_TRUE(discovery->isValidZuvevuriruUSRPName("usrpS1234"));
    EXPECT_FALSE(discovery->isValidZuvevuriruUSRPName("usrp"));
    EXPECT_FALSE(discovery->isValidZuvevuriruUSRPName("usrpS12345"));
    EXPECT_FALSE(discovery->isValidZuvevuriruUSRPName("S1234"));
    // The checks above are EXPECTs, so a failed one still lets this line run and clear the shared
    // list.
    discovery->setScriptedBoards({});
    EXPECT_FALSE(discovery->isValidZuvevuriruUSRPName("usrpS1234"));
}

}  // namespace
