#pragma once

// Installed by main: the signal handler for SIGSEGV and SIGABRT, the terminate handler of the
// first pass over the command line, and the one of the rest of the run. Each ends the process
// with status 1.
void handleFatalSignal(int signal);
[[noreturn]] void reportSignalCrash();
[[noreturn]] void handleEarlyUncaughtException();
[[noreturn]] void handleUncaughtException();
