// Run-time choice among kernels built for different instruction sets.
//
// A kernel family lists its kernels (generic first, then the vector forms) in
// one KernelRegistry. The dispatcher asks for best() once and keeps the
// result; tests ask for available() and run every kernel the processor can
// execute over the same table of cases, so a kernel for a new instruction set
// joins every test by being listed here.
//
// Vector kernels are compiled for their instruction set per function (target
// attributes) or per source file (compile options); never for the whole
// library, which must keep running on a processor without them.
//
// The environment variable ZUVEVURIRU_ISA (generic, avx2 or avx512), read once,
// caps the instruction set every family picks from, so that the whole road
// runs as it does on a lesser processor; a level the processor (or the build)
// does not run is refused, never executed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "baseband/numeric/vector_kernel_build.h"

namespace ZD::numeric {

// Instruction sets a kernel may require, in increasing order of preference.
enum class InstructionSet { generic, avx2, avx512 };

// "generic", "avx2", "avx512".
inline const char* instructionSetName(InstructionSet isa)
{
    switch (isa) {
    case InstructionSet::avx2:
        return "avx2";
    case InstructionSet::avx512:
        return "avx512";
    case InstructionSet::generic:
        break;
    }
    return "generic";
}

// True when this processor (and its operating system) runs code built for `isa`.
// The AVX-512 level means the foundation with the byte/word, doubleword/quadword
// and vector-length extensions.
inline bool processorSupports(InstructionSet isa)
{
#if ZUV_VECTOR_KERNELS
    switch (isa) {
    case InstructionSet::generic:
        return true;
    case InstructionSet::avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma");
    case InstructionSet::avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    }
    return false;
#else
    return isa == InstructionSet::generic;
#endif
}

// The level ZUVEVURIRU_ISA names (`value`; null or empty: none named) given the
// highest level this processor and build run: that highest level when none is
// named. Throws std::invalid_argument naming the value when it is no level,
// and when it is above what runs here.
InstructionSet instructionSetCapOf(const char* value, InstructionSet highestRun);

// The highest level this processor runs with the kernels of this build.
InstructionSet highestInstructionSetRun();

// The cap of ZUVEVURIRU_ISA over highestInstructionSetRun(), read on first use.
// Throws as instructionSetCapOf (again at every call) when the variable is refused.
InstructionSet instructionSetCap();

// True when kernels built for `isa` may run: the processor runs them and the cap admits them.
inline bool instructionSetEnabled(InstructionSet isa)
{
    return processorSupports(isa) && isa <= instructionSetCap();
}

// One kernel of a family: a name for reports, the instruction set it needs and
// the function.
template <class Signature>
struct Kernel {
    const char* name;
    InstructionSet isa;
    Signature* function;
};

// A family of interchangeable kernels with the signature `Signature`.
template <class Signature, std::size_t N>
class KernelRegistry {
public:
    using Entry = Kernel<Signature>;

    constexpr explicit KernelRegistry(const std::array<Entry, N>& kernels) : kernels_(kernels) {}

    // The kernels that may run (instructionSetEnabled), in the order listed:
    // under a cap of generic, the generic kernels alone.
    std::vector<Entry> available() const
    {
        std::vector<Entry> out;
        for (const Entry& k : kernels_)
            if (instructionSetEnabled(k.isa)) out.push_back(k);
        return out;
    }

    // The kernel that may run with the most preferred instruction set (the
    // first listed among equals). A family lists a generic kernel, so one is always found.
    const Entry& best() const
    {
        const Entry* chosen = &kernels_[0];
        for (const Entry& k : kernels_)
            if (instructionSetEnabled(k.isa) && (!instructionSetEnabled(chosen->isa) || k.isa > chosen->isa))
                chosen = &k;
        return *chosen;
    }

    // The listed kernel named `name`, or null.
    const Entry* find(const std::string& name) const
    {
        for (const Entry& k : kernels_)
            if (name == k.name) return &k;
        return nullptr;
    }

    const std::array<Entry, N>& all() const { return kernels_; }

private:
    std::array<Entry, N> kernels_;
};

// Deduces the family size: `KernelRegistry registry = makeKernelRegistry<Sig>({...})`.
template <class Signature, std::size_t N>
constexpr KernelRegistry<Signature, N> makeKernelRegistry(const Kernel<Signature> (&kernels)[N])
{
    std::array<Kernel<Signature>, N> a{};
    for (std::size_t i = 0; i < N; ++i) a[i] = kernels[i];
    return KernelRegistry<Signature, N>(a);
}

// Test-name text of a kernel (GoogleTest parameter names allow letters, digits and '_').
template <class Signature>
std::string kernelTestName(const Kernel<Signature>& kernel)
{
    std::string out;
    for (const char* p = kernel.name; *p != '\0'; ++p) {
        const char c = *p;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out.push_back(ok ? c : '_');
    }
    return out;
}

}  // namespace ZD::numeric
