// What the example plugin and the radio print, as a user running the program sees it.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "program_runner.h"

#ifdef ZUV_EXAMPLE_PLUGIN_DIR
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Every line of the plugin is whole: nothing else runs into it, it runs into nothing. Among the
// CFOs of this run (seeded, so the same every run) some round to zero from below: they read 0.
TEST(PluginOutput, EveryLineIsWholeAndNoCFOReadsMinusZero) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", ZUV_EXAMPLE_PLUGIN_DIR, ";", "-i", "virtualsdr1", "--freq", "5200",
                                  "--rx-cbw", "80", "--print-frames", ";", "-i", "virtualsdr0", "--freq", "5200",
                                  "--format", "VHT", "--cbw", "80", "--send-frames", "20", ";", "--quit", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex received(
        R"(\[virtualsdr1\] received VHT MCS 0 CBW 80, CFO (0|-?[1-9][0-9]*) Hz, RSS -?[0-9]+\.[0-9] dBm, 242 CSI tones, [0-9]+ MPDU octets)");
    std::istringstream lines(run.output);
    std::size_t receivedLines = 0;
    std::size_t sentLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("] received") != std::string::npos) {
            EXPECT_TRUE(std::regex_match(line, received)) << line;
            ++receivedLines;
        } else if (line.find("] sent") != std::string::npos) {
            EXPECT_EQ(line, "[virtualsdr0] sent 20 of 20 frames");
            ++sentLines;
        }
    }
    EXPECT_EQ(receivedLines, 20U) << run.output;
    EXPECT_EQ(sentLines, 1U);
    EXPECT_EQ(run.output.find("CFO -0 "), std::string::npos);
    EXPECT_GE(occurrences(run.output, ", CFO 0 Hz,"), 1U) << run.output;
}

// Frames refused for one reason: the radio says it once, the plugin counts them.
TEST(PluginOutput, ARefusalRepeatedOverFramesIsSaidOnceWithACount) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", ZUV_EXAMPLE_PLUGIN_DIR, ";", "-i", "virtualsdr0", "--freq", "5200",
                                  "--format", "EHTSU", "--mcs", "14", "--send-frames", "6", ";", "--quit"});
    EXPECT_EQ(occurrences(run.output, "virtualsdr0: frame not transmitted, the baseband refuses it: "), 1U)
        << run.output;
    EXPECT_EQ(occurrences(run.output, "(further frames refused for this reason are counted, not logged)"), 1U);
    EXPECT_EQ(occurrences(run.output, "[virtualsdr0] sent 0 of 6 frames: the baseband refuses it: "), 1U);
}

// The README's first session prints the plugin lines its sample shows: the received ones in that
// order, the count of the sent ones anywhere among them (a busy machine may decode the first
// frames before the sender is done).
TEST(PluginOutput, TheReadmeSessionPrintsTheLinesOfItsSample) {
    std::vector<std::string> sample;
    std::istringstream readme(readTextFile(std::filesystem::path(ZUV_TEST_DATA_DIR) / ".." / ".." / "README.md"));
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("    [virtualsdr", 0) == 0) sample.push_back(line.substr(4) + "\n");
    ASSERT_EQ(sample.size(), 6U);
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", ZUV_EXAMPLE_PLUGIN_DIR, "-d", "info", ";", "-i", "virtualsdr1",
                                  "--freq", "5200", "--print-frames", ";", "-i", "virtualsdr0", "--freq", "5200",
                                  "--preset", "TR_CBW_20_HT", "--tx-to-file", (sandbox.folder() / "run-signals").string(),
                                  "--send-frames", "5", ";", "--quit", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::size_t from = 0;
    for (const auto& line : sample) {
        const bool received = line.find("] received ") != std::string::npos;
        const auto at = run.output.find(line, received ? from : 0);
        ASSERT_NE(at, std::string::npos) << line << run.output;
        if (received) from = at + line.size();
    }
}

}  // namespace
#endif
