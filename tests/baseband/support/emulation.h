// Whether the tests run under a user-mode emulator, such as an aarch64 build
// run by qemu-user on an x86-64 machine. The wrapper that starts them says so
// by setting ZUVEVURIRU_EMULATOR to the emulator's name; natively nothing sets
// it, and every check that eases under emulation stays as strict as ever.
#pragma once

#include <cstdlib>

namespace emulation {

inline bool active()
{
    const char* name = std::getenv("ZUVEVURIRU_EMULATOR");
    return name != nullptr && *name != '\0';
}

}  // namespace emulation
