#include "baseband/numeric/option_words.h"

#include "baseband/numeric/label_format.h"
#include "baseband/numeric/text_folding.h"

#include <initializer_list>
#include <string_view>

namespace ZD {

namespace {

using Text = coder::array<char, 2>;

void assign(Text& t, std::string_view word)
{
    t.set_size(1, static_cast<int>(word.size()));
    for (int k = 0; k < t.size(1); ++k) t[k] = word[static_cast<std::size_t>(k)];
}

void assign_blanks(Text& t, int length)
{
    t.set_size(1, length);
    for (int k = 0; k < length; ++k) t[k] = ' ';
}

// The completion rule over one word list; match holds the exact word, the
// first prefix match, or (with no match) nothing is written.
int complete(const Text& str, std::initializer_list<std::string_view> words, Text& match, bool& exact)
{
    const int n = str.size(1);
    int count = 0;
    exact = false;
    for (std::string_view w : words) {
        if (n > static_cast<int>(w.size()) || !detail::first_n_equal_nocase(str, n, w)) continue;
        if (n == static_cast<int>(w.size())) {
            assign(match, w);
            exact = true;
            return 1;
        }
        if (++count == 1) assign(match, w);
    }
    return count;
}

int get_match_in(const Text& str, std::initializer_list<std::string_view> words, Text& match)
{
    assign_blanks(match, static_cast<int>(words.begin()->size()));
    bool exact;
    const int count = complete(str, words, match, exact);
    if (count == 0) assign_blanks(match, static_cast<int>(words.begin()->size()));
    return count;
}

constexpr std::string_view kFieldNames[] = {"HE-Data", "HE-LTF", "HE-SIG-B", "HE-SIG-A", "RL-SIG", "L-SIG", "L-LTF"};

// Field-name validation over the names at least as long as the fixed input.
void validate_field(const char* str, int length, Text& out)
{
    Text text;
    text.set_size(1, length);
    for (int k = 0; k < length; ++k) text[k] = str[k];
    Text match;
    int count = 0;
    bool exact = false;
    for (std::string_view w : kFieldNames) {
        if (static_cast<int>(w.size()) < length || !detail::first_n_equal_nocase(text, length, w)) continue;
        if (static_cast<int>(w.size()) == length) {
            assign(match, w);
            exact = true;
            break;
        }
        if (++count == 1) assign(match, w);
    }
    if (exact || count == 1) {
        out = match;
    } else if (count == 0) {
        assign_blanks(out, 7);
    }
}

}  // namespace

int b_get_match(const Text& str, Text& match) { return get_match_in(str, {"Long", "Short"}, match); }

int c_get_match(const Text& str, Text& match)
{
    return get_match_in(str, {"CBW1", "CBW2", "CBW4", "CBW8", "CBW16", "CBW20", "CBW40", "CBW80", "CBW160"}, match);
}

int d_get_match(const Text& str, Text& match)
{
    return get_match_in(str, {"CBW20", "CBW40", "CBW80", "CBW160", "CBW320"}, match);
}

int e_get_match(const Text& str, Text& match)
{
    return get_match_in(str, {"CBW5", "CBW10", "CBW20", "CBW40", "CBW80", "CBW160", "CBW320"}, match);
}

int f_get_match(const Text& str, Text& match)
{
    return get_match_in(str, {"bp", "layered-bp", "norm-min-sum", "offset-min-sum"}, match);
}

int get_match(const Text& str, Text& match) { return get_match_in(str, {"CBW20", "CBW40", "CBW80", "CBW160"}, match); }

void validatestring(const char str[5], Text& out) { validate_field(str, 5, out); }
void b_validatestring(const char str[6], Text& out) { validate_field(str, 6, out); }
void c_validatestring(const char str[8], Text& out) { validate_field(str, 8, out); }

void b_sprintf(double x, Text& out) { detail::format_label("GI%.1fus", x, out); }

namespace coder::internal {
std::uint64_t validator_check_type(std::uint64_t v) { return v; }
}  // namespace coder::internal

}  // namespace ZD
