// Texts held by the format configurations: variable-length texts are 1-by-n
// character rows, fixed-width texts are arrays of exactly N characters.
// Enumerated texts are completed against fixed word lists.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ZD {

// A row of characters (one text); lists of texts are rows of these cells.
struct TextCell {
    coder::array<char, 2> f1;
};

namespace config {

using Text = coder::array<char, 2>;
using WordList = std::span<const std::string_view>;

std::string_view view(const Text& t);
Text makeText(std::string_view s);
void assign(Text& t, std::string_view s);
bool equals(const Text& t, std::string_view word);  // exact, case-sensitive

template <std::size_t N>
std::string_view view(const std::array<char, N>& t)
{
    return std::string_view(t.data(), N);
}

template <std::size_t N>
void assign(std::array<char, N>& t, std::string_view s)
{
    for (std::size_t i = 0; i < N; ++i) t[i] = i < s.size() ? s[i] : ' ';
}

template <std::size_t N>
std::array<char, N> makeFixed(std::string_view s)
{
    std::array<char, N> t{};
    assign(t, s);
    return t;
}

// Outcome of comparing a text with a word list: the number of matches and the
// word to store (the blank text when nothing matches).
struct Completion {
    int count = 0;
    std::string_view word;
    std::size_t blankLength = 0;
};

// Case-insensitive prefix match on the low 7 bits; an exact-length match wins
// at once; no match (or an empty text) gives the blank text of the list.
Completion completeWord(std::string_view text, WordList words);

// Completes `text` and writes the result to `out`; an ambiguous text leaves
// `out` as it was.
void completeInto(std::string_view text, WordList words, Text& out);

template <std::size_t N>
void completeInto(std::string_view text, WordList words, std::array<char, N>& out)
{
    const Completion c = completeWord(text, words);
    if (c.count >= 2) return;
    if (c.count == 1) {
        assign(out, c.word);
    } else {
        assign(out, std::string(c.blankLength, ' '));
    }
}

// Completes a caller's text in place (ambiguous texts stay as given).
void completeInPlace(Text& text, WordList words);

}  // namespace config
}  // namespace ZD
