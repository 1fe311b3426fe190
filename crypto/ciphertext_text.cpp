#include "crypto/ciphertext_text.h"

namespace {

constexpr std::size_t kBytesPerLine = 35;

bool isSeparator(char c) {
    switch (c) {
        case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        case '+': case '|': case '-':
            return true;
        default:
            return false;
    }
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string bytesToHexLines(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2 + bytes.size() / kBytesPerLine);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % kBytesPerLine == 0) text.push_back('\n');
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

std::optional<std::vector<uint8_t>> hexLinesToBytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    int pendingHighNibble = -1;
    for (char c : text) {
        if (isSeparator(c)) continue;
        const int value = hexDigitValue(c);
        if (value < 0) return std::nullopt;
        if (pendingHighNibble < 0) {
            pendingHighNibble = value;
        } else {
            bytes.push_back(static_cast<uint8_t>(pendingHighNibble << 4 | value));
            pendingHighNibble = -1;
        }
    }
    if (bytes.empty() || pendingHighNibble >= 0) return std::nullopt;
    return bytes;
}
