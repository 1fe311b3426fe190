#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Derives `outputLength` bytes of key material from a password and a salt with
// Argon2id 1.3 at the smallest costs (one pass, 8 KiB). Only the first 16 bytes of
// the salt count; a shorter salt is padded with zero bytes. Returns 0; throws
// std::runtime_error when the derivation lacks resources.
int password2SecretKey(const std::string& password, const std::string& salt, uint8_t* output,
                       unsigned long outputLength);

template <std::size_t N>
std::array<uint8_t, N> password2SecretKey(const std::string& password, const std::string& salt) {
    std::array<uint8_t, N> material{};
    password2SecretKey(password, salt, material.data(), N);
    return material;
}
