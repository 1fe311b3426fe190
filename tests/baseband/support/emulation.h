// Whether the tests run under a user-mode emulator, such as an aarch64 build
// run by qemu-user on an x86-64 machine. qemu-user started as a program's
// runner names the process after itself (/proc/self/comm reads
// "qemu-aarch64"); a wrapper that starts programs another way (binfmt_misc)
// says so by setting ZUVEVURIRU_EMULATOR to the emulator's name. Natively
// neither holds, and every check that eases under emulation stays as strict.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace emulation {

inline bool active()
{
    const char* name = std::getenv("ZUVEVURIRU_EMULATOR");
    if (name != nullptr && *name != '\0') return true;
    std::ifstream comm("/proc/self/comm");
    std::string process;
    std::getline(comm, process);
    return process.rfind("qemu-", 0) == 0;
}

}  // namespace emulation
