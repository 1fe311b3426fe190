#include "server/process_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

void endProcess(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
