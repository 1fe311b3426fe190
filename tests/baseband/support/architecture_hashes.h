// Reference hashes of floating-point outputs, one per architecture.
//
// The floating-point results of the baseband are fixed for a given
// architecture, but not across architectures: the project's code rounds the
// same everywhere (no fused products), while the libraries it calls do not.
// FFTW's arm64 build fuses multiply-adds and its x86-64 build does not, and
// glibc's libm rounds hypot, exp2 and others differently on the two. Golden
// tests therefore pin such outputs to the hash recorded on each architecture,
// and pin what is the same everywhere (int16 samples, decoded octets,
// signalled fields, counts) to one hash for all.
#pragma once

#include <cstdint>
#include <optional>

namespace golden {

struct ArchitectureHashes {
    std::uint64_t x86_64;
    std::uint64_t aarch64;
};

// The hash recorded for the architecture of this build; none for an
// architecture without a record, whose floating-point outputs go unpinned.
inline std::optional<std::uint64_t> onThisArchitecture(const ArchitectureHashes& h)
{
#if defined(__x86_64__)
    return h.x86_64;
#elif defined(__aarch64__)
    return h.aarch64;
#else
    (void)h;
    return std::nullopt;
#endif
}

}  // namespace golden
