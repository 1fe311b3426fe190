#include <gtest/gtest.h>

#include "nic/nic_portal.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/virtual_sdr.h"
#include "server/command_execution_service.h"
#include "server_test_environment.h"

namespace {

std::shared_ptr<VirtualSDR> radioOf(const std::string& name) {
    return std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance(name));
}

std::size_t indexOf(const std::vector<std::string>& calls, const std::string& prefix) {
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind(prefix, 0) == 0) return i;
    return calls.size();
}

TEST(CommandSentence, SDRIsPreparedBeforeItsConfigurationAndSheetIsPrinted) {
    CommandExecutionServiceImpl service;
    NICPortal::getInstance()->getNIC("virtualsdr11");
    const auto radio = radioOf("virtualsdr11");
    ASSERT_TRUE(radio);
    radio->clearRecordedCalls();

    testing::internal::CaptureStdout();
    service.executeCommand("-i virtualsdr11 --freq 5200 --mcs 4");
    const auto output = testing::internal::GetCapturedStdout();

    const auto calls = radio->getRecordedCalls();
    const auto initialised = indexOf(calls, "initializeSDRDevice");
    const auto refreshed = indexOf(calls, "refreshHardwareInformation");
    const auto tuned = indexOf(calls, "setCarrierFrequency");
    ASSERT_LT(initialised, calls.size());
    EXPECT_LT(initialised, refreshed);
    EXPECT_LT(refreshed, tuned);  // the configuration comes after the device is initialised
    EXPECT_EQ(output.rfind("\n              Hardware Information for SDR [virtualsdr11]\n" + std::string(100, '*'), 0),
              0U)
        << output;
    EXPECT_EQ(radio->getUserSpecifiedTxParameters().mcs.front(), 4);
}

TEST(CommandSentence, MasterClockRateIsTheServicesOnlyForUSRPs) {
    CommandExecutionServiceImpl service;
    NICPortal::getInstance()->getNIC("virtualsdr12");
    const auto radio = radioOf("virtualsdr12");
    radio->clearRecordedCalls();
    testing::internal::CaptureStdout();
    service.executeCommand("-i virtualsdr12 --master-clock-rate 200e6");
    testing::internal::GetCapturedStdout();
    // On a virtual radio the service sets nothing before the device is initialised.
    const auto calls = radio->getRecordedCalls();
    EXPECT_LT(indexOf(calls, "initializeSDRDevice"), indexOf(calls, "setMasterClockRate"));
}

}  // namespace
