// The BLAS and LAPACK the baseband links run on the calling thread: a process
// that has made matrix products and decompositions has no worker threads
// besides its own. A threaded BLAS starts one worker per core as it loads.
// Under qemu-user the process also holds the emulator's own thread, which
// /proc/self/task lists beside the program's.
#include "baseband/numeric/decompositions.h"
#include "baseband/numeric/linear_algebra.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/baseband/support/emulation.h"

namespace {

using ZD::coder::array;

int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// The libraries this process maps from paths naming OpenBLAS, one a line.
std::string mappedBlasLibraries()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::string found;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos || line.find("openblas") == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (found.find(path) == std::string::npos) found += path + "\n";
    }
    return found;
}

TEST(BlasThreads, MatrixCallsStartNoWorkerThreads)
{
    array<creal_T, 2> a;
    a.set_size(4, 4);
    for (int i = 0; i < a.numel(); ++i) a[i] = {1.0 + i % 3, 0.5 * (i % 5)};
    array<creal_T, 2> product;
    ZD::coder::internal::blas::mtimes(a, a, product);
    array<creal_T, 2> u;
    array<double, 2> s;
    array<creal_T, 2> v;
    ZD::svd(a, u, s, v);
    ASSERT_EQ(product.numel(), 16);

    const int emulatorThreads = emulation::active() ? 1 : 0;
    EXPECT_EQ(threadCount(), 1 + emulatorThreads) << "libraries mapped:\n" << mappedBlasLibraries();
}

}  // namespace
