// The live CSI plot: the script that reaches gnuplot (captured into a file),
// rendering by a real gnuplot, the frame queue, and a gnuplot that is missing
// or goes away.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"
#include "frame/csi_segment.h"
#include "frame/rx_sbasic_segment.h"
#include "nic/csi_live_plotter.h"
#include "nic/sdr_hal_configuration.h"
#include "nic_test_support.h"
#include "tests/nic/golden_text.h"

// POSIX leaves this declaration to the program. runProgram passes it on so that the child gets the
// test's environment.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// What a test may vary in a frame. The defaults give five tones, -2 to 2, on two chains, with a
// magnitude of about the square root of 2, which is drawn as 1.0 for a USRP. Designated
// initializers must name the fields in this order.
struct FrameSpec {
    ZuvevuriruDeviceType summaryDevice = ZuvevuriruDeviceType::USRP;
    double magnitude = 1.414213562;
    uint8_t numRx = 2;
    uint64_t systemNs = 1'000'000'000;
    int16_t firstIndex = -2;
    int16_t lastIndex = 2;
};

// A frame whose CSI has one stream per receive chain, every value of the given
// magnitude, with phases that differ per tone and chain.
ModularZuvevuriruRxFrame csiFrame(const FrameSpec& spec = {}) {
    // The CSI itself stays a USRP record whatever the spec says; summaryDevice goes only into the
    // RxSBasic summary. Tests that vary the device therefore vary that one field.
    auto csi = std::make_shared<CSI>();
    csi->deviceType = ZuvevuriruDeviceType::USRP;
    csi->packetFormat = PacketFormatEnum::PacketFormat_HT;
    csi->cbw = ChannelBandwidthEnum::CBW_20;
    csi->carrierFreq = 5180000000;
    csi->samplingRate = 20000000;
    csi->subcarrierBandwidth = 312500;
    csi->numTx = 1;
    csi->numRx = spec.numRx;
    csi->numCSI = 1;
    for (int16_t k = spec.firstIndex; k <= spec.lastIndex; ++k) csi->subcarrierIndices.push_back(k);
    csi->numTones = static_cast<uint16_t>(csi->subcarrierIndices.size());
    std::vector<std::complex<float>> values;
    // Chains are the outer loop and tones the inner one, to match the column-major dimensions
    // {tones, 1, chains, 1}. With five tones, tone 1 of chain 1 is value 1 * 5 + 1 = 6. Swapping
    // the loops would mix the chains' curves.
    for (uint8_t r = 0; r < spec.numRx; ++r)
        for (uint16_t i = 0; i < csi->numTones; ++i)
            values.push_back(std::polar(static_cast<float>(spec.magnitude), 0.1F * i + 0.5F * r));
    csi->CSIArray = SignalMatrix<std::complex<float>>(
        values, std::vector<int64_t>{csi->numTones, 1, spec.numRx, 1}, SignalMatrixStorageMajority::ColumnMajor);

    RxSBasic basic{};
    basic.deviceType = spec.summaryDevice;
    basic.systemNs = spec.systemNs;
    basic.cbw = basic.pktCbw = ChannelBandwidthEnum::CBW_20;
    basic.packetFormat = PacketFormatEnum::PacketFormat_HT;
    basic.numRx = spec.numRx;
    // All eight slots get a distinct level, -40 for chain 0 and -41 for chain 1, even when numRx
    // is smaller. A curve drawn for a chain beyond numRx would thus show up with points.
    for (uint8_t c = 0; c < 8; ++c) basic.rssPerChain[c] = -40.0F - c;

    ModularZuvevuriruRxFrame frame;
    frame.rxSBasicSegment = std::make_shared<RxSBasicSegment>(basic);
    frame.csiSegment = std::make_shared<CSISegment>(csi);
    return frame;
}

// The search resumes one character after a hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The condition is tested before the deadline, so it runs at least once. It is called about every
// 2 ms and may have side effects; the vanishing gnuplot test sends a frame from it on each pass.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The process id separates test programs running at the same time, the counter separates calls
// within one. Used as a plotter name, it keeps a test from picking up the instance, style or
// history of another.
std::string uniqueName(const std::string& stem) {
    static int next = 0;
    return stem + std::to_string(getpid()) + "-" + std::to_string(next++);
}

// A fresh path in the test program's scratch folder, which goes when the program ends.
std::string temporaryPath(const std::string& stem, const std::string& extension) {
    const auto path = nic_test::scratchFolder().file(uniqueName(stem) + extension);
    std::remove(path.c_str());
    return path;
}

// Plots the frames one after another into a script file and returns the script.
std::string capturedScript(const std::shared_ptr<CSILivePlotter>& plotter,
                           const std::vector<ModularZuvevuriruRxFrame>& frames) {
    const std::string path = temporaryPath("plot-script-", ".gp");
    // gnuplot-iostream takes a command that begins with ">" as a file to write to instead of a
    // program to start. The variable stays set for the whole run of the service.
    setenv("GNUPLOT_IOSTREAM_CMD", (">" + path).c_str(), 1);
    plotter->startPlotService();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        plotter->plotFrameAsync(frames[i]);
        // The next frame is queued only after this one is drawn, since the queue drops a backlog
        // and frames would go missing from the script. "unset multiplot" appears once per drawn
        // frame, so frame i brings the count to i + 1.
        EXPECT_TRUE(waitFor([&] { return occurrences(nic_test::readFile(path), "unset multiplot\n") == i + 1; }))
            << "frame " << i << " was not drawn";
    }
    plotter->stopPlotService();
    std::this_thread::sleep_for(20ms);
    unsetenv("GNUPLOT_IOSTREAM_CMD");
    return nic_test::readFile(path);
}

// The data blocks that follow the n-th "plot" command of the script.
std::vector<std::vector<std::pair<double, double>>> plotBlocks(const std::string& script, std::size_t plotIndex) {
    std::istringstream in(script);
    std::string line;
    std::size_t seen = 0;
    std::size_t curves = 0;
    while (std::getline(in, line)) {
        // The counter moves only on lines that begin with "plot ", because && skips the right side
        // otherwise. Each '-' in the command stands for one inline data block. If there are too
        // few plot commands, curves stays 0 and the result is empty.
        if (line.rfind("plot ", 0) == 0 && seen++ == plotIndex) {
            curves = occurrences(line, "'-'");
            break;
        }
    }
    std::vector<std::vector<std::pair<double, double>>> blocks(curves);
    for (auto& block : blocks) {
        // The stream now stands just behind the plot command. Every block ends with a line "e", so
        // a curve without points gives an empty block and the following blocks keep their places.
        while (std::getline(in, line) && line != "e") {
            std::istringstream point(line);
            double x = 0, y = 0;
            point >> x >> y;
            block.emplace_back(x, y);
        }
    }
    return blocks;
}

// Runs a program found on the PATH and returns its exit code, or -1 if it could not be started or
// was ended by a signal. The argument pointers refer to the strings in words, which outlive the
// call, and the list must end with a null pointer.
int runProgram(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns an error number rather than -1, so anything but 0 is a failure.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads four bytes, the highest first; the caller makes sure they exist. The cast to unsigned char
// keeps bytes from 0x80 up from being sign-extended over the higher ones: 00 00 02 80 gives 2 *
// 256 + 128 = 640.
uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

TEST(CSILivePlotter, ScriptOfAKnownFrameMatchesTheGoldenText) {
    // The name is fixed rather than unique because it appears in the window title, and so in the
    // golden text.
    const auto plotter = CSILivePlotter::getInstance("virtualsdr900");
    plotter->setFrontEndEngine("x11");
    const auto script = capturedScript(plotter, {csiFrame()});
    nic_test::expectGoldenText(script, "csi_live_plot_script.gp");
    EXPECT_EQ(script.rfind("set term x11 noenhanced font \"Arial,14\"  title \"CSI Live Plot from [virtualsdr900] "
                           "(CF=5180.000 MHz, BW=20.000 MHz)\" noctrl\n",
                           0),
              0U);
    EXPECT_NE(script.find("set xrange [-2:2]\n"), std::string::npos);
    EXPECT_NE(script.find("set xrange [-15.000000 : 0]\n"), std::string::npos);
}

TEST(CSILivePlotter, RealGnuplotRendersTheScriptWithAnEscapedName) {
    // The name holds a quote, a backslash and a newline. The first two must arrive escaped and the
    // newline as a space, or the quoted title would end early or the command would break across
    // lines.
    const auto plotter = CSILivePlotter::getInstance("odd\"name\\\n");
    auto frame = csiFrame({.firstIndex = -122, .lastIndex = 122});
    const auto script = capturedScript(plotter, {frame});
    const auto firstLineEnd = script.find('\n');
    const std::string termLine = script.substr(0, firstLineEnd);
    EXPECT_NE(termLine.find("[odd\\\"name\\\\ ]"), std::string::npos) << termLine;
    EXPECT_EQ(occurrences(script, "set xrange [-122:122]\n"), 2U);

    // The window title travels as a label, since the PNG terminal has no title.
    const auto titleStart = termLine.find(" title \"") + 7;
    // The offset of 7 lands on the opening quote of the title and the end lies before " noctrl",
    // so the cut keeps both quotes and can be used as the label's string unchanged.
    const auto titleEnd = termLine.rfind(" noctrl");
    const std::string png = temporaryPath("plot-", ".png");
    const std::string path = temporaryPath("plot-png-", ".gp");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before gnuplot reads it. The script's first line, which selects the window terminal, is left
    // out in favour of the PNG one.
    std::ofstream(path) << "set term png size 640,720\nset output '" << png << "'\nset label 1 "
                        << termLine.substr(titleStart, titleEnd - titleStart) << " at screen 0.02,0.99\n"
                        << script.substr(firstLineEnd + 1);
    ASSERT_EQ(runProgram({"gnuplot", path}), 0);
    const auto image = nic_test::readFile(png);
    // A PNG begins with an 8-byte signature and the 8-byte head of the IHDR chunk. The width
    // follows at byte 16 and the height at byte 20, so 24 bytes are needed.
    ASSERT_GE(image.size(), 24U);
    EXPECT_EQ(image.substr(1, 3), "PNG");
    EXPECT_EQ(bigEndian32(image, 16), 640U);
    EXPECT_EQ(bigEndian32(image, 20), 720U);
}

TEST(CSILivePlotter, MagnitudeScaleOfEachDevice) {
    struct Case {
        ZuvevuriruDeviceType device;
        double magnitude;  // drawn as 1.0
    };
    const Case cases[] = {
        {ZuvevuriruDeviceType::USRP, std::sqrt(2.0)},         {ZuvevuriruDeviceType::VirtualSDR, std::sqrt(2.0)},
        {ZuvevuriruDeviceType::SoapySDR, std::sqrt(2.0)},     {ZuvevuriruDeviceType::IWLMVM_AX200, 32768.0},
        {ZuvevuriruDeviceType::IWLMVM_AX210, 32768.0},        {ZuvevuriruDeviceType::IWL5300, 181.019335984},
        {ZuvevuriruDeviceType::QCA9300, 724.077343935},
    };
    for (const auto& c : cases) {
        for (const auto style : {CSILivePlotter::MagnitudePlotStyle::Absolute, CSILivePlotter::MagnitudePlotStyle::Log}) {
            // The style belongs to the instance, so each case draws with a fresh one.
            const auto plotter = CSILivePlotter::getInstance(uniqueName("scale"));
            plotter->setMagnitudePlotStyle(style);
            const auto script = capturedScript(plotter, {csiFrame({.summaryDevice = c.device, .magnitude = c.magnitude})});
            const auto magnitudes = plotBlocks(script, 0);
            ASSERT_EQ(magnitudes.size(), 2U);
            // A scaled magnitude of 1.0 is 0 dB on the logarithmic plot.
            const double expected = style == CSILivePlotter::MagnitudePlotStyle::Log ? 0.0 : 1.0;
            for (const auto& curve : magnitudes) {
                ASSERT_EQ(curve.size(), 5U);
                for (const auto& [index, value] : curve) EXPECT_NEAR(value, expected, 1e-5) << int(c.device);
            }
            // The linear label is searched with its closing quote and newline, so "Magnitude (dB)"
            // cannot pass for it.
            EXPECT_NE(script.find(style == CSILivePlotter::MagnitudePlotStyle::Log ? "set ylabel \"Magnitude (dB)\""
                                                                                  : "set ylabel \"Magnitude\"\n"),
                      std::string::npos);
        }
    }
}

TEST(CSILivePlotter, FramesOfUnsupportedDevicesAreSkippedWithAnError) {
    nic_test::LogCapture log;
    const auto plotter = CSILivePlotter::getInstance(uniqueName("unsupported"));
    const std::string path = temporaryPath("unsupported-", ".gp");
    setenv("GNUPLOT_IOSTREAM_CMD", (">" + path).c_str(), 1);
    plotter->startPlotService();
    plotter->plotFrameAsync(csiFrame({.summaryDevice = ZuvevuriruDeviceType::Unknown}));
    plotter->plotFrameAsync(csiFrame({.summaryDevice = ZuvevuriruDeviceType::MAC80211Compatible}));
    // Both errors must be logged before the good frame goes in. The single drawing counted below
    // then shows that the loop survived them and drew nothing for the skipped frames.
    EXPECT_TRUE(log.waitForCount("Unsupported device type for CSILivePlot.", 2));
    plotter->plotFrameAsync(csiFrame());
    EXPECT_TRUE(waitFor([&] { return occurrences(nic_test::readFile(path), "unset multiplot\n") == 1; }));
    EXPECT_TRUE(plotter->isPlotServiceOn());
    plotter->stopPlotService();
    unsetenv("GNUPLOT_IOSTREAM_CMD");
}

TEST(CSILivePlotter, RSSHistoriesKeepTheLastFifteenSeconds) {
    const auto plotter = CSILivePlotter::getInstance(uniqueName("rss"));
    std::vector<ModularZuvevuriruRxFrame> frames;
    // The frames are one second apart, from 100 s to 116 s. Seen from the last, the first is 16 s
    // old and falls out, while the one at exactly 15 s stays, which leaves 16 points.
    for (uint64_t s = 0; s < 17; ++s) frames.push_back(csiFrame({.systemNs = (100 + s) * 1'000'000'000ULL}));
    const auto script = capturedScript(plotter, frames);
    // The RSS group of the 17th frame: 16 ages from -15 to 0 on chains 1 and 2, nothing on chain 3.
    const auto histories = plotBlocks(script, 3 * 16 + 2);
    ASSERT_EQ(histories.size(), 3U);
    for (std::size_t c = 0; c < 2; ++c) {
        ASSERT_EQ(histories[c].size(), 16U) << c;
        for (std::size_t i = 0; i < 16; ++i) {
            EXPECT_DOUBLE_EQ(histories[c][i].first, -15.0 + static_cast<double>(i));
            EXPECT_DOUBLE_EQ(histories[c][i].second, -40.0 - static_cast<double>(c));
        }
    }
    EXPECT_TRUE(histories[2].empty());
}

TEST(CSILivePlotter, QueueIgnoresFramesWithoutCSIAndDropsABacklog) {
    // The service is never started, so nothing takes frames out and the counts below are exact.
    const auto plotter = CSILivePlotter::getInstance(uniqueName("queue"));
    plotter->plotFrameAsync(ModularZuvevuriruRxFrame{});
    auto noSummary = csiFrame();
    noSummary.rxSBasicSegment.reset();
    plotter->plotFrameAsync(noSummary);
    EXPECT_EQ(plotter->getWaitingFrameCount(), 0U);
    // The cases build on each other: 1 frame, then 1 + 5 = 6. The next frame finds six waiting,
    // which are dropped, and stands alone as 1; five more make 6 again.
    const std::pair<int, std::size_t> cases[] = {{1, 1}, {5, 6}, {1, 1}, {5, 6}};  // frames added, then waiting
    for (const auto& [added, waiting] : cases) {
        for (int i = 0; i < added; ++i) plotter->plotFrameAsync(csiFrame());
        EXPECT_EQ(plotter->getWaitingFrameCount(), waiting);
    }
}

TEST(CSILivePlotter, DrawingLeavesTheReceivedFrameUnchanged) {
    const auto plotter = CSILivePlotter::getInstance(uniqueName("copy"));
    auto frame = csiFrame({.firstIndex = -28, .lastIndex = 28});
    const auto& csi = *frame.csiSegment->getCSI();
    auto& indices = const_cast<std::vector<int16_t>&>(csi.subcarrierIndices);
    indices.erase(indices.begin() + 3);  // a gap that interpolation would fill
    auto& values = const_cast<std::vector<std::complex<float>>&>(csi.CSIArray.values);
    // The frame has 57 tones per chain, so the second chain's value for tone 3 is at 57 + 3 = 60.
    // It must go first: erasing position 3 first would move it to 59.
    values.erase(values.begin() + 3 + 57 * 1);
    values.erase(values.begin() + 3);
    const_cast<CSI&>(csi).numTones = 56;
    const_cast<CSI&>(csi).CSIArray.dimensions = {56, 1, 2, 1};
    frame.csiSegment->setCSI(frame.csiSegment->getCSI());
    // A copy, not a reference, so the comparison after drawing is with the values as they were.
    const auto before = frame.csiSegment->getCSI()->CSIArray.values;
    capturedScript(plotter, {frame});
    EXPECT_EQ(frame.csiSegment->getCSI()->subcarrierIndices.size(), 56U);
    EXPECT_EQ(frame.csiSegment->getCSI()->CSIArray.values, before);
    EXPECT_TRUE(frame.csiSegment->getCSI()->magnitudeArray.values.empty());
}

TEST(CSILivePlotter, TerminalNamesMustBePlainWords) {
    const auto plotter = CSILivePlotter::getInstance(uniqueName("terminal"));
    // The name becomes part of a "set term" line, where a newline or semicolon would start another
    // command and a space would add options.
    for (const char* bad : {"", "x11\nsystem 'touch /tmp/x'", "qt;", "png size 1,1"})
        EXPECT_THROW(plotter->setFrontEndEngine(bad), std::invalid_argument) << bad;
    EXPECT_NO_THROW(plotter->setFrontEndEngine("wxt"));
}

TEST(CSILivePlotter, MissingOrVanishingGnuplotSwitchesThePlotOffOnce) {
    // The first command names a program that does not exist, the second exits at once without
    // reading its input.
    for (const char* command : {"no-such-gnuplot-program -persist", "true"}) {
        nic_test::LogCapture log;
        setenv("GNUPLOT_IOSTREAM_CMD", command, 1);
        const auto plotter = CSILivePlotter::getInstance(uniqueName("vanishing"));
        plotter->startPlotService();
        // A broken pipe shows only on writing, and the first write may still succeed before the
        // child is gone, so frames are sent until the plot turns itself off.
        EXPECT_TRUE(waitFor([&] {
            plotter->plotFrameAsync(csiFrame());
            std::this_thread::sleep_for(5ms);
            return !plotter->isPlotServiceOn();
        })) << command;
        // Leaves time for a repeated message to arrive, so the count of 1 does test that there is
        // only one.
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(log.count("live plot switched off"), 1U) << command;
        unsetenv("GNUPLOT_IOSTREAM_CMD");
    }
}

TEST(CSILivePlotter, HostWithoutGnuplotKeepsTheNICRunningWithThePlotOn) {
    setenv("GNUPLOT_IOSTREAM_CMD", "true", 1);
    auto nic = nic_test::nicOn("virtualsdr901", 5300e6);
    nic_test::ServiceGuard services(nic);
    EXPECT_NO_THROW(nic->getConfiguration()->parseAndExecuteCommands("--plot log --freq 5300"));
    nic_test::Collector<uint16_t> received;
    nic->registerGeneralHandler("plot-test", [&](const ModularZuvevuriruRxFrame& f) {
        received.add(nic_test::taskOf(f));
        return false;
    });
    for (uint16_t task = 1; task <= 3; ++task) nic->transmitZuvevuriruFrameSync(nic_test::taskFrame(task));
    EXPECT_TRUE(received.waitForCount(3));
    // The handler captures received by reference, so it is removed before that local goes away.
    nic->unregisterGeneralHandler("plot-test");
    // Looked up under the NIC's device name; a null pointer means that the --plot command set up
    // no plotter.
    const auto plotter = CSILivePlotter::findInstance("virtualsdr901");
    ASSERT_NE(plotter, nullptr);
    EXPECT_TRUE(plotter->isPlotServiceOn());
    plotter->stopPlotService();
    std::this_thread::sleep_for(20ms);
    unsetenv("GNUPLOT_IOSTREAM_CMD");
}

}  // namespace
