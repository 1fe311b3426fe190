// The live plot on a host that cannot show it: gnuplot missing or no display.
// The plot stays off and one warning says what is missing and how to get a plot.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "nic/csi_live_plotter.h"
#include "nic/live_plot_requirements.h"
#include "nic_test_support.h"
#include "scratch_folder.h"

namespace {

using namespace std::chrono_literals;

// Sets or clears an environment variable while it exists.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// A program named gnuplot that reads its script and draws nothing.
std::string fakeGnuplot() {
    const auto path = nic_test::scratchFolder().file("gnuplot");
    std::ofstream(path) << "#!/bin/sh\ncat >/dev/null\n";
    chmod(path.c_str(), 0755);
    return path;
}

TEST(LivePlotRequirements, WhatIsMissingIsSaidOnceAndThePlotStaysOff) {
    struct Case {
        const char* what;
        std::string command;
        std::optional<std::string> display;
        std::string expected;  // empty: the plot can be shown
    };
    const Case cases[] = {
        {"gnuplot missing", "/nonexistent/gnuplot -persist", ":1",
         "no plot can be shown, gnuplot is not installed (/nonexistent/gnuplot not found): install gnuplot with a "
         "window terminal (apt-get install gnuplot-qt), or set GNUPLOT_IOSTREAM_CMD=\">plot.gp\" to write the plot "
         "script to a file; live plot switched off."},
        {"no display", fakeGnuplot(), std::nullopt,
         "no plot can be shown, there is no display (DISPLAY is not set): run on a desktop session or through ssh -X, "
         "or start a virtual display (Xvfb :1 & export DISPLAY=:1), or set GNUPLOT_IOSTREAM_CMD=\">plot.gp\" to "
         "write the plot script to a file; live plot switched off."},
        {"a display", fakeGnuplot(), ":1", ""},
        {"a script file needs no display", ">" + nic_test::scratchFolder().file("requirements.gp"), std::nullopt, ""},
        {"a program of the operator's own is trusted", "true", std::nullopt, ""},
    };
    int next = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nic_test::LogCapture log;
        ScopedVariable command("GNUPLOT_IOSTREAM_CMD", c.command);
        ScopedVariable display("DISPLAY", c.display);
        ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
        const std::string name = "requirements" + std::to_string(getpid()) + "-" + std::to_string(next++);
        const auto plotter = CSILivePlotter::getInstance(name);
        // As --plot together with --plot-engine starts it: twice.
        plotter->startPlotService();
        plotter->startPlotService();
        if (c.expected.empty()) {
            EXPECT_EQ(missingLivePlotRequirement(), "");
            EXPECT_TRUE(plotter->isPlotServiceOn());
            plotter->stopPlotService();
            std::this_thread::sleep_for(20ms);  // the loop closes its gnuplot
            EXPECT_EQ(log.count("no plot can be shown"), 0U);
        } else {
            EXPECT_FALSE(plotter->isPlotServiceOn());
            EXPECT_EQ(log.count("CSI live plot of " + name + ": " + c.expected), 1U);
            EXPECT_EQ(log.count("no plot can be shown"), 1U);
        }
    }
}

}  // namespace
