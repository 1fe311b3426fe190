#include <gtest/gtest.h>

#include <csignal>

#include "program_runner.h"

namespace {

std::size_t positionOf(const std::string& output, const std::string& text) {
    const auto position = output.find(text);
    EXPECT_NE(position, std::string::npos) << "missing: " << text << "\n" << output;
    return position;
}

// Ctrl+C, as the banner invites: the shutdown sequence runs in its order, then the program ends
// with the status a shell gives a program that SIGINT ended, without a crash report.
TEST(Interrupt, CtrlCRunsTheShutdownSequenceThenEndsWithStatus130) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", ZUV_APP_PLUGIN_DIR, "-i", "virtualsdr0", "--probe-tag", "x"},
                                 std::chrono::seconds(60), SIGINT);
    EXPECT_EQ(run.terminatingSignal, 0);
    EXPECT_EQ(run.status, 130) << run.output;
    const auto interrupted = positionOf(run.output, "Interrupted by Ctrl+C.\n");
    const auto sequence = positionOf(run.output, "Initiating Zuvevuriru shutdown sequence...");
    const auto finalize = positionOf(run.output, "[console-plugin@virtualsdr0] finalize");
    const auto uninstalled = positionOf(run.output, "[console-plugin@virtualsdr0] uninstalled");
    const auto stopped = positionOf(run.output, "Stopping Zuvevuriru daemon thread...");
    EXPECT_LT(interrupted, sequence);
    EXPECT_LT(sequence, finalize);
    EXPECT_LT(finalize, uninstalled);
    EXPECT_LT(uninstalled, stopped);
    EXPECT_EQ(run.output.find("crashes"), std::string::npos);
    EXPECT_EQ(sandbox.eventNames(), std::vector<std::string>{"ProgramLaunch"});
}

}  // namespace
