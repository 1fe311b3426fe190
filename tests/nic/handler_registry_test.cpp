/*
 * Registers, looks up and removes receive handlers on a NIC under three kinds of key: a task id, a
 * frame type and a text name. Handlers with a fixed answer let a lookup show which registration it
 * found. The tests cover duplicates, missing keys and the stop of the receive service, which
 * clears the named handlers and leaves the others. Each test creates its own NIC under a different
 * radio name.
 */
#include <gtest/gtest.h>

#include "nic_test_support.h"

namespace {

using namespace nic_test;

RxHandler answering(bool result) {
    return [result](const ModularZuvevuriruRxFrame&) { return result; };
}

// Turns the outcome of a call into text: the exception's message, or a fixed sentence when nothing
// is thrown, so that a missing throw shows up as a text mismatch. Exceptions of other types pass
// through to the caller.
template <typename Call>
std::string invalidArgumentText(Call&& call) {
    try {
        call();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no std::invalid_argument";
}

TEST(HandlerRegistry, DuplicatesKeepTheFirstHandlerAndWarnWithTheKeyAsANumber) {
    LogCapture log;
    const auto nic = nicOn("virtualsdr43", 5180e6);
    const auto frame = receivedCopy(taskFrame(7, 65));

    nic->registerTaskIdHandler(7, answering(true));
    nic->registerTaskIdHandler(7, answering(false));
    // The second handler would answer false, so true proves that the first one stayed.
    EXPECT_TRUE(nic->getHandlerForTaskId(7)(frame));
    EXPECT_TRUE(log.contains("registerTaskIdHandler with the duplicated taskId: 7."));

    // 65 is the character code of 'A': a key logged as a character would read "A." and miss the
    // expected text.
    nic->registerFrameTypeHandler(65, answering(true));
    nic->registerFrameTypeHandler(65, answering(false));
    EXPECT_TRUE(nic->getHandlerForFrameType(65)(frame));
    EXPECT_TRUE(log.contains("registerTaskIdHandler with the duplicated frame type: 65."));

    nic->registerGeneralHandler("watch", answering(true));
    nic->registerGeneralHandler("watch", answering(false));
    EXPECT_TRUE(nic->getGeneralHandler("watch")(frame));
    EXPECT_TRUE(log.contains("registerGeneralHandler with the duplicated key: watch."));

    // Removing an absent key throws, so these calls also need each key to be still registered
    // after its duplicate.
    nic->unregisterTaskIdHandler(7);
    nic->unregisterFrameTypeHandler(65);
    nic->unregisterGeneralHandler("watch");
}

TEST(HandlerRegistry, MissingKeysAreInvalidArguments) {
    const auto nic = nicOn("virtualsdr44", 5180e6);
    // The lambdas hold nic by reference and run only in the loop below, while it is still alive.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { nic->unregisterTaskIdHandler(9); }, "Handler for TaskId 9 not exists!"},
        {[&] { nic->getHandlerForTaskId(9); }, "Handler for TaskId 9 not exists!"},
        {[&] { nic->unregisterFrameTypeHandler(66); }, "Handler for frame type 66 not exists!"},
        {[&] { nic->getHandlerForFrameType(66); }, "Handler for frame type 66 not exists!"},
        {[&] { nic->unregisterGeneralHandler("absent"); }, "Handler for key absent not exists!"},
        {[&] { nic->getGeneralHandler("absent"); }, "Handler for key absent not exists!"},
    };
    for (const auto& [call, text] : cases) EXPECT_EQ(invalidArgumentText(call), text);
}

TEST(HandlerRegistry, ExistenceFollowsRegistrationAndRemoval) {
    const auto nic = nicOn("virtualsdr45", 5180e6);
    EXPECT_FALSE(nic->checkTaskIdHandlerExist(7));
    nic->registerTaskIdHandler(7, answering(true));
    EXPECT_TRUE(nic->checkTaskIdHandlerExist(7));
    EXPECT_FALSE(nic->checkTaskIdHandlerExist(8));
    nic->unregisterTaskIdHandler(7);
    EXPECT_FALSE(nic->checkTaskIdHandlerExist(7));
    EXPECT_THROW(nic->getHandlerForTaskId(7), std::invalid_argument);

    nic->registerFrameTypeHandler(3, answering(true));
    EXPECT_TRUE(nic->checkFrameTypeHandlerExist(3));
    nic->unregisterFrameTypeHandler(3);
    EXPECT_FALSE(nic->checkFrameTypeHandlerExist(3));

    nic->registerGeneralHandler("g", answering(true));
    EXPECT_TRUE(nic->checkGeneralHandlerExist("g"));
    nic->unregisterGeneralHandler("g");
    EXPECT_FALSE(nic->checkGeneralHandlerExist("g"));
}

TEST(HandlerRegistry, StoppingReceiveDropsOnlyTheGeneralHandlers) {
    const auto nic = nicOn("virtualsdr46", 5180e6);
    // One handler of each kind is in place before the service starts, so the stop meets all three.
    nic->registerGeneralHandler("g", answering(true));
    nic->registerTaskIdHandler(1, answering(true));
    nic->registerFrameTypeHandler(1, answering(true));
    nic->startRxService();
    nic->stopRxService();
    nic->stopRxService();  // a second stop returns at once
    EXPECT_FALSE(nic->checkGeneralHandlerExist("g"));
    EXPECT_TRUE(nic->checkTaskIdHandlerExist(1));
    EXPECT_TRUE(nic->checkFrameTypeHandlerExist(1));
    // "g" is already gone and removing it again would throw, so only the two surviving handlers
    // are removed.
    nic->unregisterTaskIdHandler(1);
    nic->unregisterFrameTypeHandler(1);
}

}  // namespace
