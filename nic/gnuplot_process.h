#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace gnuplotio {
class Gnuplot;
}

// A gnuplot session behind a pipe. The command comes from the environment
// variable GNUPLOT_IOSTREAM_CMD when it is set and not empty, else it is
// "gnuplot -persist". A command that begins with '>' names a file that takes
// the script instead. Any other command is split into words (blanks and tabs,
// quotes and backslash as in a Unix shell) and started directly with that
// argument vector, never through a shell.
class GnuplotProcess {
public:
    // Throws std::runtime_error when the program cannot be started or the file
    // cannot be opened.
    GnuplotProcess();
    ~GnuplotProcess();
    GnuplotProcess(const GnuplotProcess&) = delete;
    GnuplotProcess& operator=(const GnuplotProcess&) = delete;

    gnuplotio::Gnuplot& stream() { return *gnuplot; }

    // The words of the command that is started (empty for a file).
    static std::vector<std::string> commandWords();

private:
    std::unique_ptr<gnuplotio::Gnuplot> gnuplot;
    pid_t child = -1;
};

// Blocks SIGPIPE on the calling thread while it exists, so that writing to a
// pipe whose reader has gone fails with EPIPE instead of ending the process;
// a SIGPIPE raised meanwhile is consumed before the mask is restored.
class ScopedSigpipeBlock {
public:
    ScopedSigpipeBlock();
    ~ScopedSigpipeBlock();
    ScopedSigpipeBlock(const ScopedSigpipeBlock&) = delete;
    ScopedSigpipeBlock& operator=(const ScopedSigpipeBlock&) = delete;

private:
    bool wasBlocked = false;
};
