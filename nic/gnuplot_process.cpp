#include "nic/gnuplot_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/program_options/parsers.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "gnuplot-iostream.h"

extern char** environ;

namespace {

std::string configuredCommand() {
    const char* fromEnvironment = std::getenv("GNUPLOT_IOSTREAM_CMD");
    return fromEnvironment && fromEnvironment[0] ? fromEnvironment : "gnuplot -persist";
}

}  // namespace

std::vector<std::string> GnuplotProcess::commandWords() {
    const auto command = configuredCommand();
    if (command[0] == '>') return {};
    return boost::program_options::split_unix(command, " \t", "'\"", "\\");
}

GnuplotProcess::GnuplotProcess() {
    const auto command = configuredCommand();
    if (command[0] == '>') {
        FILE* file = std::fopen(command.c_str() + 1, "w");
        if (!file) throw std::runtime_error("cannot open gnuplot script file " + command.substr(1));
        gnuplot = std::make_unique<gnuplotio::Gnuplot>(file);
        return;
    }
    const auto words = commandWords();
    if (words.empty()) throw std::runtime_error("empty gnuplot command");
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot open pipe: ") + strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    std::vector<char*> argv;
    for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    if (spawned != 0) {
        close(ends[1]);
        child = -1;
        throw std::runtime_error("cannot start " + words[0] + ": " + strerror(spawned));
    }
    FILE* pipeEnd = fdopen(ends[1], "w");
    if (!pipeEnd) {
        close(ends[1]);
        waitpid(child, nullptr, 0);
        throw std::runtime_error(std::string("cannot open pipe: ") + strerror(errno));
    }
    gnuplot = std::make_unique<gnuplotio::Gnuplot>(pipeEnd);
}

GnuplotProcess::~GnuplotProcess() {
    {
        ScopedSigpipeBlock noSigpipe;
        gnuplot.reset();  // flushes and closes our end; gnuplot then reads end of input
    }
    if (child > 0) waitpid(child, nullptr, 0);
}

ScopedSigpipeBlock::ScopedSigpipeBlock() {
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    wasBlocked = sigismember(&previous, SIGPIPE) == 1;
}

ScopedSigpipeBlock::~ScopedSigpipeBlock() {
    if (wasBlocked) return;
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &noWait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_UNBLOCK, &pipeOnly, nullptr);
}
