#include "baseband/config/config_text.h"

namespace ZD::config {

std::string_view view(const Text& t)
{
    return std::string_view(t.data(), static_cast<std::size_t>(t.numel()));
}

void assign(Text& t, std::string_view s)
{
    t.set_size(1, static_cast<int>(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i) t[static_cast<int>(i)] = s[i];
}

Text makeText(std::string_view s)
{
    Text t;
    assign(t, s);
    return t;
}

bool equals(const Text& t, std::string_view word)
{
    return view(t) == word;
}

namespace {

char fold(char c)
{
    const unsigned char low = static_cast<unsigned char>(c) & 0x7F;
    return (low >= 'A' && low <= 'Z') ? static_cast<char>(low + ('a' - 'A')) : static_cast<char>(low);
}

bool prefixOf(std::string_view text, std::string_view word)
{
    if (text.size() > word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (fold(text[i]) != fold(word[i])) return false;
    }
    return true;
}

}  // namespace

Completion completeWord(std::string_view text, WordList words)
{
    Completion result;
    result.blankLength = words.empty() ? 0 : words.front().size();
    if (text.empty()) return result;
    for (std::string_view w : words) {
        if (!prefixOf(text, w)) continue;
        if (text.size() == w.size()) {
            result.count = 1;
            result.word = w;
            return result;
        }
        if (result.count == 0) result.word = w;
        ++result.count;
    }
    return result;
}

void completeInto(std::string_view text, WordList words, Text& out)
{
    const Completion c = completeWord(text, words);
    if (c.count >= 2) return;
    if (c.count == 1) {
        assign(out, c.word);
    } else {
        assign(out, std::string(c.blankLength, ' '));
    }
}

void completeInPlace(Text& text, WordList words)
{
    const std::string given(view(text));
    completeInto(given, words, text);
}

}  // namespace ZD::config
