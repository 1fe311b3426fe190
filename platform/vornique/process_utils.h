#pragma once
// Process helpers.

#include <string>
#include <sys/types.h>
#include <vector>

namespace Vornique::Shared {

pid_t getParentPID();
// The short name of a process (as the kernel keeps it); empty when there is no such process.
std::string getProcessName(pid_t pid);

// Runs a program with exactly these arguments (argv[0] is looked up in PATH), with no shell in
// between, its standard output and error sent to the null device, and waits for it. Returns its
// exit status, or -1 when it could not be started or did not exit normally.
int runProgram(const std::vector<std::string>& argv);

}  // namespace Vornique::Shared
