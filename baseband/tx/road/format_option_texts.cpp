#include "baseband/tx/road/format_option_texts.h"

#include <cstdio>
#include <cstring>

namespace {

void writeText(const char* s, ZD::coder::array<char, 2>& text)
{
    const int n = static_cast<int>(std::strlen(s));
    text.set_size(1, n);
    for (int i = 0; i < n; ++i) text[i] = s[i];
}

}  // namespace

void CodingSchemeEnum2String(CodingSchemeEnum coding, ZD::coder::array<char, 2>& text)
{
    writeText(static_cast<std::uint8_t>(coding) == 0 ? "BCC" : "LDPC", text);
}

void GIEnum2String(GIEnum gi, ZD::coder::array<char, 2>& text)
{
    const auto ns = static_cast<std::uint16_t>(gi);
    if (ns == 400) return writeText("Short", text);
    if (ns == 800) return writeText("Long", text);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "GI%.1fus", static_cast<double>(ns) / 1000.0);
    writeText(buffer, text);
}

double GIEnum2HEGIValue(GIEnum gi)
{
    switch (static_cast<std::uint16_t>(gi)) {
    case 400:
    case 800: return 0.8;
    case 1600: return 1.6;
    case 3200: return 3.2;
    default: return 0.0;
    }
}
