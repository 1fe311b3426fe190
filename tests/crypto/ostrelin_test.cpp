#include "crypto/ostrelin.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cctype>
#include <thread>

#include "crypto/ciphertext_text.h"

namespace {

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
uint32_t sizeOf(const std::string& s) { return static_cast<uint32_t>(s.size()); }

class OstrelinTest : public ::testing::Test {
protected:
    std::shared_ptr<Ostrelin> crypto = Ostrelin::getInstance();
};

TEST_F(OstrelinTest, OneProcessWideInstance) {
    EXPECT_EQ(Ostrelin::getInstance().get(), crypto.get());
}

TEST_F(OstrelinTest, RoundTripsOfEveryForm) {
    const std::string contents[] = {"", "x", "a backtrace\n#0 0x1234 in main\n", std::string(1000, '\0'),
                                    std::string("\xff\x00\x7f", 3)};
    const std::pair<std::string, std::string> secrets[] = {{"", ""}, {"password", "salt"},
                                                           {"pw", "a salt longer than sixteen bytes"}};
    for (const auto& content : contents) {
        for (const auto& [password, salt] : secrets) {
            const auto sealed = crypto->encryptContentWithPassword(bytesOf(content), sizeOf(content), password, salt);
            EXPECT_EQ(sealed.size(), content.size() + Ostrelin::kOverhead);
            const auto opened = crypto->decryptContentWithPassword(sealed.data(), static_cast<uint32_t>(sealed.size()),
                                                                   password, salt);
            ASSERT_TRUE(opened.has_value());
            EXPECT_EQ(std::string(opened->begin(), opened->end()), content);

            const auto sealedString = crypto->encryptContentWithPassword(content, password, salt);
            EXPECT_EQ(crypto->decryptContentWithPassword(sealedString, password, salt), content);

            const auto text = crypto->encryptContent2PlainTextWithPassword(bytesOf(content), sizeOf(content),
                                                                           password, salt);
            EXPECT_EQ(crypto->decryptPlainTextEncryptedTextWithPassword(text, password, salt), content);
            const auto textBytes = crypto->decryptPlainTextEncryptionWithPassword(text, password, salt);
            ASSERT_TRUE(textBytes.has_value());
            EXPECT_EQ(std::string(textBytes->begin(), textBytes->end()), content);
        }
    }
}

TEST_F(OstrelinTest, EqualPlaintextsNeverShareANonce) {
    const std::string content = "the same report";
    const auto first = crypto->encryptContentWithPassword(content, "pw", "salt");
    const auto second = crypto->encryptContentWithPassword(content, "pw", "salt");
    EXPECT_NE(first, second);
    EXPECT_NE(first.substr(0, Ostrelin::kNonceSize), second.substr(0, Ostrelin::kNonceSize));
    EXPECT_NE(crypto->encryptContent2PlainTextWithPassword(bytesOf(content), sizeOf(content), "pw", "salt"),
              crypto->encryptContent2PlainTextWithPassword(bytesOf(content), sizeOf(content), "pw", "salt"));
}

// The key is the first 32 bytes of the Argon2id material; the nonce leads the message.
TEST_F(OstrelinTest, MessageLayoutOpensWithLibsodiumDirectly) {
    const std::string content = "layout check";
    const auto sealed = crypto->encryptContentWithPassword(bytesOf(content), sizeOf(content), "pw", "salt");
    const auto material = password2SecretKey<56>("pw", "salt");
    std::vector<uint8_t> opened(content.size());
    ASSERT_EQ(crypto_secretbox_open_easy(opened.data(), sealed.data() + 24, sealed.size() - 24, sealed.data(),
                                         material.data()),
              0);
    EXPECT_EQ(std::string(opened.begin(), opened.end()), content);
}

TEST_F(OstrelinTest, TextFormCarriesTheWholeMessage) {
    const auto text = crypto->encryptContent2PlainTextWithPassword(nullptr, 0, "", "");
    // 40 bytes: one line of 35 bytes and one of 5.
    ASSERT_EQ(text.size(), 80u + 1u);
    EXPECT_EQ(text[70], '\n');
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF\n"), std::string::npos);
    EXPECT_EQ(crypto->decryptPlainTextEncryptionWithPassword(text, "", ""), std::vector<uint8_t>{});
}

TEST_F(OstrelinTest, AlteredMessagesAreRefused) {
    const std::string content = "a report worth protecting";
    const auto sealed = crypto->encryptContentWithPassword(bytesOf(content), sizeOf(content), "pw", "salt");
    // One flipped bit in the nonce, in the tag and in the encrypted bytes.
    for (std::size_t position : {std::size_t{0}, std::size_t{23}, std::size_t{24}, std::size_t{39},
                                 std::size_t{40}, sealed.size() - 1}) {
        auto altered = sealed;
        altered[position] ^= 0x01;
        EXPECT_FALSE(crypto->decryptContentWithPassword(altered.data(), static_cast<uint32_t>(altered.size()), "pw",
                                                        "salt"))
            << "byte " << position;
    }
    for (std::size_t length : {std::size_t{0}, std::size_t{23}, std::size_t{39}, sealed.size() - 1}) {
        EXPECT_FALSE(crypto->decryptContentWithPassword(sealed.data(), static_cast<uint32_t>(length), "pw", "salt"))
            << "length " << length;
    }
    const uint32_t n = static_cast<uint32_t>(sealed.size());
    EXPECT_FALSE(crypto->decryptContentWithPassword(sealed.data(), n, "pW", "salt"));
    EXPECT_FALSE(crypto->decryptContentWithPassword(sealed.data(), n, "pw", "Salt"));
    EXPECT_FALSE(crypto->decryptContentWithPassword(sealed.data(), n, "", ""));
    EXPECT_TRUE(crypto->decryptContentWithPassword(sealed.data(), n, "pw", "salt"));
}

TEST_F(OstrelinTest, DamagedTextGivesEmptyOptionalNeverAnException) {
    const std::string content = "backtrace text that spans more than one line of digits in its printable form";
    const auto text = crypto->encryptContent2PlainTextWithPassword(bytesOf(content), sizeOf(content), "pw", "s");
    std::string lower = text;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string spaced;
    for (std::size_t i = 0; i < text.size(); ++i) spaced += (i % 7 == 0 ? std::string("- |+ ") : "") + text[i];

    struct Case {
        const char* name;
        std::string text;
        bool opens;
    };
    std::string changedDigit = text;
    changedDigit[100] = changedDigit[100] == '0' ? '1' : '0';
    std::string invalidDigit = text;
    invalidDigit[100] = 'G';
    const Case cases[] = {
        {"intact", text, true},
        {"lower case", lower, true},
        {"separators anywhere", spaced, true},
        {"changed digit", changedDigit, false},
        {"truncated by one byte", text.substr(0, text.size() - 2), false},
        {"truncated to half a byte", text.substr(0, text.size() - 1), false},
        {"truncated inside the nonce", text.substr(0, 20), false},
        {"foreign character", invalidDigit, false},
        {"prefixed", "0x" + text, false},
        {"empty", "", false},
        {"separators only", " \n-|+", false},
    };
    for (const auto& c : cases) {
        std::optional<std::string> opened;
        EXPECT_NO_THROW(opened = crypto->decryptPlainTextEncryptedTextWithPassword(c.text, "pw", "s")) << c.name;
        EXPECT_EQ(opened.has_value(), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(*opened, content) << c.name;
        }
    }
}

TEST_F(OstrelinTest, ConcurrentCallsStayIndependent) {
    std::vector<std::thread> threads;
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            const std::string content = "thread " + std::to_string(t);
            const std::string password = "pw" + std::to_string(t);
            for (int i = 0; i < 20; ++i) {
                const auto sealed = Ostrelin::getInstance()->encryptContentWithPassword(content, password, "salt");
                ok[t] += Ostrelin::getInstance()->decryptContentWithPassword(sealed, password, "salt") == content;
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(ok[t], 20) << "thread " << t;
}

}  // namespace
