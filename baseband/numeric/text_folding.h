// The case-insensitive first-n comparison shared by the text comparisons and the
// option-word completion.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <string_view>

namespace ZD::detail {

// 'A'..'Z' onto 'a'..'z', every other code onto itself.
char fold(unsigned char c);
// Input bytes fold through their low seven bits.
char fold_input(char c);

// The first n characters of a text (n from a double count) against a word,
// ignoring case; a text longer than the word never matches.
bool first_n_equal_nocase(const coder::array<char, 2>& a, double n, std::string_view word);

}  // namespace ZD::detail
