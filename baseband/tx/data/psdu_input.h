// The PSDU a data field codes: one element a bit (any non-zero value a 1), or
// octets, each least significant bit first, as the MAC hands them over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

class PsduInput {
public:
    // The elements of `bits` (a view: the array outlives the input).
    PsduInput(const coder::array<signed char, 1>& bits)  // NOLINT(google-explicit-constructor): the usual form
        : bits_(bits.data(), static_cast<std::size_t>(bits.size(0)))
    {
    }
    explicit PsduInput(std::span<const std::uint8_t> octets) : octets_(octets), packed_(true) {}

    bool packed() const { return packed_; }
    std::size_t bitCount() const { return packed_ ? 8 * octets_.size() : bits_.size(); }
    std::span<const signed char> bits() const { return bits_; }
    std::span<const std::uint8_t> octets() const { return octets_; }

private:
    std::span<const signed char> bits_;
    std::span<const std::uint8_t> octets_;
    bool packed_ = false;
};

}  // namespace ZD::wlan::internal
