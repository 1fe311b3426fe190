#include "crypto/password_key.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t kSaltBlockSize = 16;
static_assert(kSaltBlockSize == crypto_pwhash_SALTBYTES);

constexpr unsigned long long kOperationsLimit = 1;
constexpr std::size_t kMemoryLimit = 8192;

}  // namespace

int password2SecretKey(const std::string& password, const std::string& salt, uint8_t* output,
                       unsigned long outputLength) {
    std::array<unsigned char, kSaltBlockSize> saltBlock{};
    std::copy_n(salt.begin(), std::min(salt.size(), kSaltBlockSize), saltBlock.begin());
    if (crypto_pwhash(output, outputLength, password.data(), password.size(), saltBlock.data(),
                      kOperationsLimit, kMemoryLimit, crypto_pwhash_ALG_ARGON2ID13) == -1) {
        throw std::runtime_error("Not enough resources for sodium computation [password -> secret key].");
    }
    return 0;
}
