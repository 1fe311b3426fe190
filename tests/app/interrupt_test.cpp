#include <gtest/gtest.h>

#include <csignal>

#include "program_runner.h"

namespace {

// Ctrl+C, as the banner invites: the shutdown sequence runs in its order, then the program ends
// with the status a shell gives a program that SIGINT ended, without a crash report.
TEST(Interrupt, CtrlCRunsTheShutdownSequenceThenEndsWithStatus130) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", ZUV_APP_PLUGIN_DIR, "-i", "virtualsdr0", "--probe-tag", "x"},
                                 std::chrono::seconds(60), SIGINT);
    EXPECT_EQ(run.terminatingSignal, 0);
    EXPECT_EQ(run.status, 130) << run.output;
    std::size_t previous = 0;
    for (const char* step : {"Interrupted by Ctrl+C.\n", "Initiating Zuvevuriru shutdown sequence...",
                             "[console-plugin@virtualsdr0] finalize", "[console-plugin@virtualsdr0] uninstalled",
                             "Stopping all NICs...", "Stopping Zuvevuriru daemon thread..."}) {
        const auto at = run.output.find(step, previous);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << step << "\n" << run.output;
        previous = at;
    }
    EXPECT_EQ(run.output.find("crashes"), std::string::npos);
    EXPECT_EQ(sandbox.eventNames(), std::vector<std::string>{"ProgramLaunch"});
}

}  // namespace
