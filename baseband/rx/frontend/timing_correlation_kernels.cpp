/*
 * Adds the products of one reference with sixteen shifted windows onto sums the caller holds, four
 * lanes to a vector, and offers this portable form beside the AVX2 and AVX-512 ones through a
 * registry built on first use.
 */
#include "baseband/rx/frontend/timing_correlation_kernels.h"

#include <cstring>

namespace ZD::wlan::internal {

namespace {

// Four lanes of single precision, each taking the scalar steps.
using Four = float __attribute__((vector_size(16)));

Four loadFour(const float* p)
{
    // Copied with memcpy because Four wants 16-byte alignment, while p advances one float at a
    // time.
    Four v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

void timingLanesGeneric(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im)
{
    constexpr int kVectors = kTimingLanes / 4;
    Four r[kVectors], m[kVectors];
    // The sums continue from what re and im hold; a fresh correlation needs both zeroed
    // beforehand.
    for (int k = 0; k < kVectors; ++k) {
        r[k] = loadFour(re + 4 * k);
        m[k] = loadFour(im + 4 * k);
    }
    for (int g = 0; g < n; ++g) {
        const float rr = ref[g].re, ri = ref[g].im;
        for (int k = 0; k < kVectors; ++k) {
            const Four vr = loadFour(xr + g + 4 * k);
            const Four vi = loadFour(xi + g + 4 * k);
            // Both products are added together before joining the lane; another grouping would
            // round differently from the other kernels.
            r[k] += rr * vr + ri * vi;
            m[k] += rr * vi - ri * vr;
        }
    }
    for (int k = 0; k < kVectors; ++k) {
        std::memcpy(re + 4 * k, &r[k], sizeof r[k]);
        std::memcpy(im + 4 * k, &m[k], sizeof m[k]);
    }
}

const numeric::KernelRegistry<TimingLanesKernel, 3>& timingLanesKernels()
{
    static const auto registry = numeric::makeKernelRegistry<TimingLanesKernel>({
        {"generic", numeric::InstructionSet::generic, &timingLanesGeneric},
        {"avx2", numeric::InstructionSet::avx2, &timingLanesAvx2},
        {"avx512", numeric::InstructionSet::avx512, &timingLanesAvx512},
    });
    return registry;
}

}  // namespace ZD::wlan::internal
