#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "crypto/ostrelin.h"
#include "frame/front_end_mode_preset.h"
#include "frame/sdr_resampling_preset.h"
#include "program_runner.h"

namespace {

std::string golden(const std::string& name) {
    return readTextFile(std::filesystem::path(ZUV_TEST_DATA_DIR) / "app" / name);
}

std::size_t positionOf(const std::string& output, const std::string& text) {
    const auto position = output.find(text);
    EXPECT_NE(position, std::string::npos) << "missing: " << text;
    return position;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (std::filesystem::directory_iterator it(folder, ignored), end; it != end; it.increment(ignored))
        files.push_back(it->path());
    return files;
}

TEST(Program, HelpPrintsEveryGroupAndEndsWithStatusZero) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--help"});
    EXPECT_EQ(run.status, 0);
    // The platform's own groups, as the operator sees them.
    EXPECT_NE(run.output.find(golden("help_platform_groups.txt")), std::string::npos) << run.output;
    const auto frontEnd = positionOf(run.output, "--------------- *Frontend options for COTS Wi-Fi NIC and SDR* ");
    positionOf(run.output, "Software-Defined Radio (SDR) Frontend Options");
    const auto plugins = positionOf(run.output, "--------------- *Plugin Options* --------------- ");
    EXPECT_LT(frontEnd, plugins);
}

// The plugins of the folder are listed whether or not a sentence before the help installed them
// on a NIC, each group once.
TEST(Program, HelpListsTheOptionsOfThePluginFolder) {
    const std::vector<std::string> cases[] = {
        {"--plugin-dir", ZUV_APP_PLUGIN_DIR, "--help"},
        {"--plugin-dir", ZUV_APP_PLUGIN_DIR, "-i", "virtualsdr0", "--help"},
    };
    for (const auto& arguments : cases) {
        ProgramSandbox sandbox;
        const auto run = sandbox.run(arguments);
        EXPECT_EQ(run.status, 0);
        const auto plugins = positionOf(run.output, "--------------- *Plugin Options* --------------- ");
        const auto group = positionOf(run.output, "Console Plugin Options:\n  --probe-tag arg");
        EXPECT_LT(plugins, group);
        EXPECT_EQ(run.output.find("Console Plugin Options:", group + 1), std::string::npos) << run.output;
    }
}

TEST(Program, PresetListingsPrintAndEndWithStatusZero) {
    const std::pair<const char*, std::string> cases[] = {
        {"--list-presets", FrontEndModePreset::printHelpContentForFrontEndModePreset()},
        {"--list-resampling-presets", SDRResamplingPreset::printHelpContentForSDRResamplingPreset()},
    };
    for (const auto& [option, listing] : cases) {
        ProgramSandbox sandbox;
        const auto run = sandbox.run({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_NE(run.output.find(listing), std::string::npos) << option;
    }
}

TEST(Program, SentenceOnVirtualRadioPrintsSheetAndQuitShutsDownInOrder) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", ZUV_APP_PLUGIN_DIR, "-i", "virtualsdr1", "--freq", "5200",
                                  "--probe-tag", "first", ";", "-i", "virtualsdr0", "--preset", "TR_CBW_40_HT", ";",
                                  "--quit", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\n              Hardware Information for SDR [virtualsdr0]" +
                              golden("virtualsdr0_sheet.txt")),
              std::string::npos)
        << run.output;
    // The plugin got the words that the platform does not take itself.
    positionOf(run.output, std::string("[console-plugin@virtualsdr1] commands --plugin-dir ") + ZUV_APP_PLUGIN_DIR +
                               " --freq 5200 --probe-tag first\n");
    positionOf(run.output, "[console-plugin@virtualsdr0] commands --preset TR_CBW_40_HT");

    // Every plugin is finalised before the first is uninstalled; NICs in order of their names.
    const auto finalize0 = positionOf(run.output, "[console-plugin@virtualsdr0] finalize");
    const auto finalize1 = positionOf(run.output, "[console-plugin@virtualsdr1] finalize");
    const auto uninstall0 = positionOf(run.output, "[console-plugin@virtualsdr0] uninstalled");
    const auto uninstall1 = positionOf(run.output, "[console-plugin@virtualsdr1] uninstalled");
    EXPECT_LT(finalize0, finalize1);
    EXPECT_LT(finalize1, uninstall0);
    EXPECT_LT(uninstall0, uninstall1);
    const auto stopping = positionOf(run.output, "Stopping all NICs...");
    EXPECT_LT(uninstall1, stopping);
    EXPECT_LT(stopping, positionOf(run.output, "Stopping Zuvevuriru daemon thread..."));
    EXPECT_EQ(sandbox.eventNames(), std::vector<std::string>{"ProgramLaunch"});
}

TEST(Program, ArgumentWithBlanksStaysOneWord) {
    ProgramSandbox sandbox;
    const auto folder = sandbox.folder() / "plugin folder with blanks";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(ZUV_APP_PLUGIN_DIR) / "libQVX-ConsolePlugin.so",
                               folder / "libQVX-ConsolePlugin.so");
    const auto run = sandbox.run({"--plugin-dir", folder.string(), "-i", "virtualsdr0", "--probe-tag", "x", ";",
                                  "--quit"});
    EXPECT_EQ(run.status, 0) << run.output;
    positionOf(run.output, "1 plugin is found.");
    positionOf(run.output, "[console-plugin@virtualsdr0] commands --plugin-dir");
}

TEST(Program, UnknownOptionIsAnOperatorErrorWithoutCrashReport) {
    const std::vector<std::string> cases[] = {
        {"-i", "virtualsdr0", "--no-such-option", "3"},
        // A value with the characters that begin comments hides nothing after it.
        {"-i", "virtualsdr0", "--tx-ant", "TX/RX#1", "--no-such-option", "3"},
    };
    for (const auto& arguments : cases) {
        ProgramSandbox sandbox;
        const auto run = sandbox.run(arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("<virtualsdr0> and all its plugins DO NOT support the option string "
                                  "\"--no-such-option 3\""),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("QR Code"), std::string::npos);
        EXPECT_TRUE(filesIn(sandbox.imageFolder()).empty());
        EXPECT_EQ(sandbox.eventNames(), std::vector<std::string>{"ProgramLaunch"});
    }
}

TEST(Program, ErrorInFirstPassIsAnOperatorErrorWithoutCrashReport) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", "/a", "--plugin-dir", "/b"});
    EXPECT_EQ(run.status, 1);
    positionOf(run.output, "option '--plugin-dir' cannot be specified more than once (see --help)");
    EXPECT_EQ(run.output.find("crashes"), std::string::npos) << run.output;
    EXPECT_TRUE(sandbox.eventNames().empty());
    EXPECT_TRUE(filesIn(sandbox.imageFolder()).empty());
}

#ifdef ZUV_EXAMPLE_PLUGIN_DIR
// The main job: one virtual radio sends frames through the baseband, another on the same
// frequency decodes them, the example plugin prints each, the session ends by itself.
TEST(Program, MainJobSendsAndReceivesThroughTheBaseband) {
    ProgramSandbox sandbox;
    const auto signals = (sandbox.folder() / "run-signals").string();
    const auto run = sandbox.run({"--plugin-dir", ZUV_EXAMPLE_PLUGIN_DIR, ";", "-i", "virtualsdr1", "--freq", "5200",
                                  "--print-frames", ";", "-i", "virtualsdr0", "--freq", "5200", "--preset",
                                  "TR_CBW_20_HT", "--tx-to-file", signals, "--send-frames", "3", ";", "--quit", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    positionOf(run.output, "[virtualsdr0] sent 3 of 3 frames\n");
    std::size_t received = 0;
    for (auto at = run.output.find("[virtualsdr1] received HT MCS 0 CBW 20"); at != std::string::npos;
         at = run.output.find("[virtualsdr1] received HT MCS 0 CBW 20", at + 1))
        ++received;
    EXPECT_EQ(received, 3U) << run.output;
    EXPECT_TRUE(std::filesystem::exists(signals + ".bbsignals"));
}

// A frame the baseband cannot build (EHT MCS 14 outside the duplicate mode) is counted as not sent,
// with the reason of the first such frame; frames that go out are counted too.
TEST(Program, ExamplePluginCountsTheFramesThatWereNotSent) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", ZUV_EXAMPLE_PLUGIN_DIR, ";", "-i", "virtualsdr0", "--freq", "5200",
                                  "--format", "EHTSU", "--mcs", "14", "--send-frames", "2", ";", "-i",
                                  "virtualsdr1", "--freq", "5200", "--send-frames", "1", ";", "--quit", "1"});
    // The run did not do all its work.
    ASSERT_EQ(run.status, 2) << run.output;
    positionOf(run.output, "[virtualsdr0] sent 0 of 2 frames: the baseband refuses it: EHT PSDU");
    positionOf(run.output, "[virtualsdr1] sent 1 of 1 frames\n");
}
#endif

TEST(Program, UncaughtErrorOnCommandRoadLeavesFullReport) {
    ProgramSandbox sandbox;
    const auto run = sandbox.run({"--plugin-dir", ZUV_APP_PLUGIN_DIR, "-i", "virtualsdr0", "--probe-fault"});
    EXPECT_EQ(run.status, 1) << run.output;
    positionOf(run.output, "Zuvevuriru crashes due to the following error:\n------------------------------------\n\n"
                           "console plugin fault\n\n------------------------------------\n");
    positionOf(run.output, "Your computer ID is <");
    EXPECT_EQ(sandbox.eventNames(), (std::vector<std::string>{"ProgramLaunch", "Error", "CrashBacktrace"}));
}

// Mistakes in the sentence end with status 1 and a message naming the input and what is
// accepted, never with a crash report.
TEST(Program, SentenceMistakesAreOperatorErrorsWithoutCrashReport) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{"-i", "wlan0"}, {"Unknown interface \"wlan0\"", "virtualsdr<N>", "usrp<serial>"}},
        {{"-i", "nosuchradio0"}, {"Unknown interface \"nosuchradio0\""}},
        {{"-i", "virtualsdr0", "--txcm", "7"}, {"<virtualsdr0> Unsupported Tx channel: 2; available channels: 0, 1"}},
        {{"-i", "virtualsdr0", "--rx-channel", "5"}, {"<virtualsdr0> Unsupported Rx channel: 5"}},
        {{"-i", "virtualsdr0", "--preset", "nosuch"}, {"<virtualsdr0> invalid frontend mode preset name: NOSUCH"}},
        {{"-i", "virtualsdr0", "--txpower", "loud"}, {"<virtualsdr0> Invalid value of --txpower: \"loud\""}},
        {{"-i", "virtualsdr0", "--txcm", "x"}, {"<virtualsdr0> ", "txcm"}},
        {{"-i", "virtualsdr0", "--freq", "5G"}, {"<virtualsdr0> Invalid frequency value: 5G"}},
    };
    for (const auto& c : cases) {
        ProgramSandbox sandbox;
        const auto run = sandbox.run(c.arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        for (const auto& text : c.texts) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
        EXPECT_EQ(run.output.find("crashes"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("QR Code"), std::string::npos);
        EXPECT_TRUE(filesIn(sandbox.imageFolder()).empty());
        EXPECT_EQ(sandbox.eventNames(), std::vector<std::string>{"ProgramLaunch"});
    }
}

TEST(Program, FatalSignalLeavesEncryptedQRCodeReport) {
    ProgramSandbox sandbox;
    const std::string password = "crash-report password";
    const std::string salt = "per-site salt";
    sandbox.setPreference("crash_report_password", password);
    sandbox.setPreference("crash_report_salt", salt);
    // An earlier report and a file of the user's in the same folder.
    std::filesystem::create_directories(sandbox.imageFolder());
    std::ofstream(sandbox.imageFolder() / "recentCrashReport-07.png") << "old";
    std::ofstream(sandbox.imageFolder() / "recentCrashReportNotes.png") << "mine";

    const auto run = sandbox.run({}, std::chrono::seconds(60), SIGABRT);
    ASSERT_EQ(run.status, 1) << run.output;
    positionOf(run.output, "Zuvevuriru crashes due to an unexpected error.");

    // One image: the joined one when the text needed several symbols, else the only part. The
    // earlier report's image is gone; the user's file stays.
    std::vector<std::filesystem::path> images;
    for (const auto& file : filesIn(sandbox.imageFolder()))
        if (file.filename() != "recentCrashReportNotes.png") images.push_back(file);
    ASSERT_EQ(images.size(), 1U) << run.output;
    const auto image = images.front();
    EXPECT_TRUE(image.filename() == "recentCrashReport_merged.png" || image.filename() == "recentCrashReport-01.png")
        << image;
    EXPECT_TRUE(std::filesystem::exists(sandbox.imageFolder() / "recentCrashReportNotes.png"));
    positionOf(run.output, "file://" + image.string() + ".");

    const auto ciphertext = decodeQRCodes(image, sandbox.folder() / "decoded.txt");
    ASSERT_FALSE(ciphertext.empty());
    const auto backtrace =
        Ostrelin::getInstance()->decryptPlainTextEncryptedTextWithPassword(ciphertext, password, salt);
    ASSERT_TRUE(backtrace.has_value());
    EXPECT_NE(backtrace->find("0# "), std::string::npos) << *backtrace;
    // The same backtrace, in plain text, went to the output and to the event log.
    EXPECT_NE(run.output.find(*backtrace), std::string::npos);
    EXPECT_EQ(sandbox.eventNames(), (std::vector<std::string>{"ProgramLaunch", "CrashBacktrace"}));
    EXPECT_FALSE(
        Ostrelin::getInstance()->decryptPlainTextEncryptedTextWithPassword(ciphertext, "", "").has_value());
}

}  // namespace
