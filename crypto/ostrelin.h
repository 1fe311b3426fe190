#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crypto/password_key.h"

// Password-based authenticated encryption (XSalsa20-Poly1305 under an Argon2id key).
//
// Every message gets a fresh random 24-byte nonce, stored in front of the sealed
// bytes: a message is nonce (24) + authentication tag (16) + encrypted bytes. The
// printable form writes that whole message as upper-case hexadecimal, 70 digits
// to a line. Decryption of anything altered, truncated or malformed gives an empty
// optional. The object holds no state; every operation may run on many threads.
class Ostrelin {
public:
    static constexpr std::size_t kNonceSize = 24;
    static constexpr std::size_t kTagSize = 16;
    static constexpr std::size_t kOverhead = kNonceSize + kTagSize;

    static std::shared_ptr<Ostrelin> getInstance();

    std::vector<uint8_t> encryptContentWithPassword(const uint8_t* bytes, uint32_t length,
                                                    const std::string& password, const std::string& salt);
    std::string encryptContentWithPassword(const std::string& content, const std::string& password,
                                           const std::string& salt);
    std::string encryptContent2PlainTextWithPassword(const uint8_t* bytes, uint32_t length,
                                                     const std::string& password, const std::string& salt);

    std::optional<std::vector<uint8_t>> decryptContentWithPassword(const uint8_t* bytes, uint32_t length,
                                                                   const std::string& password,
                                                                   const std::string& salt);
    std::optional<std::string> decryptContentWithPassword(const std::string& ciphertext,
                                                          const std::string& password, const std::string& salt);
    std::optional<std::vector<uint8_t>> decryptPlainTextEncryptionWithPassword(const std::string& text,
                                                                               const std::string& password,
                                                                               const std::string& salt);
    std::optional<std::string> decryptPlainTextEncryptedTextWithPassword(const std::string& text,
                                                                         const std::string& password,
                                                                         const std::string& salt);

private:
    Ostrelin();
};
