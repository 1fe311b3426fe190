#include "crypto/ostrelin.h"

#include <sodium.h>

#include <stdexcept>

#include "crypto/ciphertext_text.h"

namespace {

// The derivation yields 56 bytes of key material; the secretbox key is its first 32.
// The remaining bytes are not used as a nonce: a nonce fixed by password and salt
// would repeat under one key, so every message draws its own.
constexpr std::size_t kKeyMaterialSize = 56;
constexpr std::size_t kKeySize = 32;
static_assert(kKeySize == crypto_secretbox_KEYBYTES);
static_assert(Ostrelin::kNonceSize == crypto_secretbox_NONCEBYTES);
static_assert(Ostrelin::kTagSize == crypto_secretbox_MACBYTES);

std::array<uint8_t, kKeyMaterialSize> deriveKeyMaterial(const std::string& password, const std::string& salt) {
    return password2SecretKey<kKeyMaterialSize>(password, salt);
}

const uint8_t* asBytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

Ostrelin::Ostrelin() {
    if (sodium_init() == -1) throw std::runtime_error("Sodium initialization failed.");
}

std::shared_ptr<Ostrelin> Ostrelin::getInstance() {
    static const std::shared_ptr<Ostrelin> instance(new Ostrelin());
    return instance;
}

std::vector<uint8_t> Ostrelin::encryptContentWithPassword(const uint8_t* bytes, uint32_t length,
                                                          const std::string& password, const std::string& salt) {
    auto material = deriveKeyMaterial(password, salt);
    std::vector<uint8_t> message(kOverhead + length);
    randombytes_buf(message.data(), kNonceSize);
    crypto_secretbox_easy(message.data() + kNonceSize, bytes, length, message.data(), material.data());
    sodium_memzero(material.data(), material.size());
    return message;
}

std::string Ostrelin::encryptContentWithPassword(const std::string& content, const std::string& password,
                                                 const std::string& salt) {
    const auto message =
        encryptContentWithPassword(asBytes(content), static_cast<uint32_t>(content.size()), password, salt);
    return {message.begin(), message.end()};
}

std::string Ostrelin::encryptContent2PlainTextWithPassword(const uint8_t* bytes, uint32_t length,
                                                           const std::string& password, const std::string& salt) {
    return bytesToHexLines(encryptContentWithPassword(bytes, length, password, salt));
}

std::optional<std::vector<uint8_t>> Ostrelin::decryptContentWithPassword(const uint8_t* bytes, uint32_t length,
                                                                         const std::string& password,
                                                                         const std::string& salt) {
    if (length < kOverhead) return std::nullopt;
    auto material = deriveKeyMaterial(password, salt);
    std::vector<uint8_t> plaintext(length - kOverhead);
    const int result = crypto_secretbox_open_easy(plaintext.data(), bytes + kNonceSize, length - kNonceSize,
                                                  bytes, material.data());
    sodium_memzero(material.data(), material.size());
    if (result != 0) return std::nullopt;
    return plaintext;
}

std::optional<std::string> Ostrelin::decryptContentWithPassword(const std::string& ciphertext,
                                                                const std::string& password,
                                                                const std::string& salt) {
    const auto plaintext =
        decryptContentWithPassword(asBytes(ciphertext), static_cast<uint32_t>(ciphertext.size()), password, salt);
    if (!plaintext) return std::nullopt;
    return std::string(plaintext->begin(), plaintext->end());
}

std::optional<std::vector<uint8_t>> Ostrelin::decryptPlainTextEncryptionWithPassword(const std::string& text,
                                                                                     const std::string& password,
                                                                                     const std::string& salt) {
    const auto message = hexLinesToBytes(text);
    if (!message) return std::nullopt;
    return decryptContentWithPassword(message->data(), static_cast<uint32_t>(message->size()), password, salt);
}

std::optional<std::string> Ostrelin::decryptPlainTextEncryptedTextWithPassword(const std::string& text,
                                                                               const std::string& password,
                                                                               const std::string& salt) {
    const auto plaintext = decryptPlainTextEncryptionWithPassword(text, password, salt);
    if (!plaintext) return std::nullopt;
    return std::string(plaintext->begin(), plaintext->end());
}
