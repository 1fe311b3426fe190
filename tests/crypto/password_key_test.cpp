#include "crypto/password_key.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>

namespace {

// The derivation computed straight from libsodium with an explicit 16-byte salt block.
std::array<uint8_t, 56> referenceMaterial(const std::string& password, const std::array<uint8_t, 16>& saltBlock) {
    EXPECT_NE(sodium_init(), -1);
    std::array<uint8_t, 56> out{};
    EXPECT_EQ(crypto_pwhash(out.data(), out.size(), password.data(), password.size(), saltBlock.data(), 1, 8192,
                            crypto_pwhash_ALG_ARGON2ID13),
              0);
    return out;
}

std::array<uint8_t, 16> block(const char* bytes, std::size_t n) {
    std::array<uint8_t, 16> b{};
    std::memcpy(b.data(), bytes, n);
    return b;
}

struct SaltCase {
    const char* name;
    std::string password;
    std::string salt;
    std::array<uint8_t, 16> expectedBlock;
};

class SaltBlockTest : public ::testing::TestWithParam<SaltCase> {};

TEST_P(SaltBlockTest, MatchesArgon2idOverTheSaltBlock) {
    const auto& c = GetParam();
    ASSERT_NE(sodium_init(), -1);
    EXPECT_EQ((password2SecretKey<56>(c.password, c.salt)), referenceMaterial(c.password, c.expectedBlock));
}

INSTANTIATE_TEST_SUITE_P(
    Salts, SaltBlockTest,
    ::testing::Values(SaltCase{"EmptyPasswordEmptySalt", "", "", {}},
                      SaltCase{"ShortSaltIsZeroPadded", "pw", "abc", block("abc", 3)},
                      SaltCase{"ExactSixteen", "pw", "0123456789abcdef", block("0123456789abcdef", 16)},
                      SaltCase{"LongSaltIsCut", "pw", "0123456789abcdefXYZ", block("0123456789abcdef", 16)},
                      SaltCase{"SaltWithZeroBytes", "pw", std::string("a\0b", 3), block("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordKey, SaltsAgreeingInTheirFirstSixteenBytesGiveOneKey) {
    ASSERT_NE(sodium_init(), -1);
    EXPECT_EQ((password2SecretKey<56>("secret", "0123456789abcdef-one")),
              (password2SecretKey<56>("secret", "0123456789abcdef-two")));
    EXPECT_EQ((password2SecretKey<56>("secret", "salt")),
              (password2SecretKey<56>("secret", std::string("salt") + std::string(12, '\0'))));
}

TEST(PasswordKey, PasswordAndSaltBothChangeTheMaterial) {
    ASSERT_NE(sodium_init(), -1);
    const auto base = password2SecretKey<56>("secret", "salt");
    EXPECT_NE(base, (password2SecretKey<56>("secreT", "salt")));
    EXPECT_NE(base, (password2SecretKey<56>("secret", "salT")));
    EXPECT_NE(base, (password2SecretKey<56>(std::string("secret\0", 7), "salt")));
}

}  // namespace
