#include "nic/live_plot_requirements.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "nic/gnuplot_process.h"

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0];
}

// As the program starter looks it up: a name with a slash as it stands, any
// other in the folders of PATH.
bool findsProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = (folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

constexpr const char* kScriptFileHint = "or set GNUPLOT_IOSTREAM_CMD=\">plot.gp\" to write the plot script to a file";

}  // namespace

std::string missingLivePlotRequirement() {
    const auto words = GnuplotProcess::commandWords();
    if (words.empty() || std::filesystem::path(words.front()).filename() != "gnuplot") return "";
    if (!findsProgram(words.front()))
        return "gnuplot is not installed (" + words.front() +
               " not found): install gnuplot with a window terminal (apt-get install gnuplot-qt), " + kScriptFileHint;
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        return std::string("there is no display (DISPLAY is not set): run on a desktop session or through ssh -X, "
                           "or start a virtual display (Xvfb :1 & export DISPLAY=:1), ") +
               kScriptFileHint;
    return "";
}
