#include "baseband/config/formats/config_text.h"

#include "baseband/numeric/text_folding.h"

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

Completion completeWord(std::string_view text, WordList words)
{
    Completion result;
    result.blankLength = words.empty() ? 0 : words.front().size();
    if (text.empty()) return result;
    // A view of the caller's characters: completing a word takes nothing from the heap.
    Text t;
    t.set(const_cast<char*>(text.data()), 1, static_cast<int>(text.size()));
    for (std::string_view w : words) {
        if (text.size() > w.size() || !detail::first_n_equal_nocase(t, static_cast<double>(text.size()), w)) continue;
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
