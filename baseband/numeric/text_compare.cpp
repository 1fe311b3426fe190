#include "baseband/numeric/text_compare.h"

#include "baseband/numeric/text_folding.h"

#include <cmath>
#include <string_view>

namespace ZD {

namespace detail {

char fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); }

char fold_input(char c) { return fold(static_cast<unsigned char>(c) & 0x7F); }

// Case-insensitive comparison of the first n characters with a word.
bool first_n_equal_nocase(const coder::array<char, 2>& a, double n, std::string_view word)
{
    int count;
    if (n < 0.0) {
        count = 0;
    } else if (n > 2147483647.0) {
        count = 2147483647;
    } else {
        count = static_cast<int>(std::floor(n));
    }
    const int length = a.size(1);
    const int word_length = static_cast<int>(word.size());
    const int shorter = length < word_length ? length : word_length;
    int compared = count;
    if (count > shorter) {
        if (length != word_length) return false;
        compared = word_length;
    }
    for (int k = 0; k < compared; ++k) {
        if (fold_input(a[k]) != fold(static_cast<unsigned char>(word[k]))) return false;
    }
    return true;
}

}  // namespace detail

void rtString::init()
{
    Value.set_size(1, 2);
    Value[0] = 'Z';
    Value[1] = 'F';
}

void rtString::b_init()
{
    static constexpr char word[4] = {'M', 'M', 'S', 'E'};
    Value.set_size(1, 4);
    for (int k = 0; k < 4; ++k) Value[k] = word[k];
}

namespace coder::internal {

namespace {
using detail::first_n_equal_nocase;
using detail::fold_input;

bool equal_chars(const char* a, const char* b, int n)
{
    for (int k = 0; k < n; ++k) {
        if (a[k] != b[k]) return false;
    }
    return true;
}

bool equals_word(const text& a, std::string_view word)
{
    const int n = a.size(1);
    return n == static_cast<int>(word.size()) && equal_chars(a.data(), word.data(), n);
}

bool first_letter_is(const char* a, int length, char lower)
{
    return length > 0 && fold_input(a[0]) == lower;
}

template <std::size_t Count>
void flag_words(const text& a, const std::string_view (&words)[Count], bool* flags)
{
    for (std::size_t k = 0; k < Count; ++k) flags[k] = equals_word(a, words[k]);
}

}  // namespace

bool ab_strcmp(const text& a) { return equals_word(a, "EHT-SU"); }
bool b_strcmp(const text& a) { return equals_word(a, "Custom"); }
bool bb_strcmp(const text& a) { return equals_word(a, "EHT-MU"); }
bool c_strcmp(const text& a) { return equals_word(a, "BCC"); }
bool d_strcmp(const text& a) { return equals_word(a, "CBW20"); }
bool e_strcmp(const text& a) { return equals_word(a, "CBW40"); }
bool f_strcmp(const text& a) { return equals_word(a, "CBW80"); }
bool g_strcmp(const text& a) { return equals_word(a, "CBW160"); }
bool h_strcmp(const text& a) { return equals_word(a, "Custom"); }
bool hb_strcmp(const text& a) { return equals_word(a, "bp"); }
bool i_strcmp(const text& a) { return equals_word(a, "Short"); }
bool ib_strcmp(const text& a) { return equals_word(a, "layered-bp"); }
bool j_strcmp(const text& a) { return equals_word(a, "LDPC"); }
bool jb_strcmp(const text& a) { return equals_word(a, "norm-min-sum"); }
bool k_strcmp(const text& a) { return equals_word(a, "CBW160"); }
bool p_strcmp(const text& a) { return equals_word(a, "HE-EXT-SU"); }
bool q_strcmp(const text& a) { return equals_word(a, "BCC"); }
bool r_strcmp(const text& a) { return equals_word(a, "LDPC"); }
bool s_strcmp(const text& a) { return equals_word(a, "HE-SU"); }
bool u_strcmp(const text& a) { return equals_word(a, "Non-HT"); }
bool v_strcmp(const text& a) { return equals_word(a, "Success"); }
bool w_strcmp(const text& a) { return equals_word(a, "HT-MF"); }
bool x_strcmp(const text& a) { return equals_word(a, "VHT"); }
bool y_strcmp(const text& a) { return equals_word(a, "HE-MU"); }

bool b_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "CBW20"); }
bool c_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "CBW40"); }
bool d_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "CBW80"); }
bool e_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "CBW160"); }
bool f_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "BCC"); }
bool g_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "LDPC"); }
bool h_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "Short"); }
bool i_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "Long"); }
bool j_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "CBW10"); }
bool k_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "CBW5"); }
bool p_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "CBW320"); }
bool q_strcmp(const text& a, double n) { return first_n_equal_nocase(a, n, "Unknown"); }

namespace {
constexpr std::string_view kNarrowWords[] = {"CBW5", "CBW10", "CBW20"};
constexpr std::string_view k20And40[] = {"CBW20", "CBW40"};
constexpr std::string_view k80And160[] = {"CBW80", "CBW160"};
constexpr std::string_view kPreHEWidths[] = {"CBW20", "CBW40", "CBW80", "CBW160"};
constexpr std::string_view k160And320[] = {"CBW160", "CBW320"};
constexpr std::string_view k5And10[] = {"CBW5", "CBW10"};
constexpr std::string_view k16And160[] = {"CBW16", "CBW160"};
constexpr std::string_view kHESingleUser[] = {"HE-SU", "HE-EXT-SU"};
}  // namespace

void cb_strcmp(const text& a, bool b_bool[3]) { flag_words(a, kNarrowWords, b_bool); }
void db_strcmp(const text& a, bool b_bool[2]) { flag_words(a, k20And40, b_bool); }
void l_strcmp(const text& a, bool b_bool[2]) { flag_words(a, k80And160, b_bool); }
void m_strcmp(const text& a, bool b_bool[4]) { flag_words(a, kPreHEWidths, b_bool); }
void mb_strcmp(const text& a, bool b_bool[2]) { flag_words(a, k160And320, b_bool); }
void n_strcmp(const text& a, bool b_bool[2]) { flag_words(a, k5And10, b_bool); }
void o_strcmp(const text& a, bool b_bool[2]) { flag_words(a, k16And160, b_bool); }
void t_strcmp(const text& a, bool b_bool[2]) { flag_words(a, kHESingleUser, b_bool); }

void kb_strcmp(const cell_276& list, bool b_bool[5])
{
    static constexpr char word[8] = {'H', 'E', '-', 'S', 'I', 'G', '-', 'A'};
    b_bool[0] = false;  // entries of 5, 5 and 6 characters cannot equal an 8-character word
    b_bool[1] = false;
    b_bool[2] = false;
    b_bool[3] = equal_chars(list.f4, word, 8);
    b_bool[4] = equal_chars(list.f5, word, 8);
}

void lb_strcmp(const cell_32& list, const text& a, bool b_bool[4])
{
    b_bool[0] = equals_word(a, std::string_view(list.f1, 5));
    b_bool[1] = equals_word(a, std::string_view(list.f2, 5));
    b_bool[2] = equals_word(a, std::string_view(list.f3, 5));
    b_bool[3] = equals_word(a, std::string_view(list.f4, 6));
}

bool b_strcmp(const text& a, const text& b)
{
    const int n = a.size(1);
    return n == b.size(1) && equal_chars(a.data(), b.data(), n);
}

bool b_strcmp(const char a[5]) { return equal_chars(a, "early", 5); }

bool b_strcmp(const char a[5], const text& b) { return equals_word(b, std::string_view(a, 5)); }

bool c_strcmp(const char a[6], const text& b) { return equals_word(b, std::string_view(a, 6)); }

bool c_strcmp(const char* a) { return first_letter_is(a, 1, 'h'); }

bool eb_strcmp(const text& a) { return first_letter_is(a.data(), a.size(1), 'i'); }
bool fb_strcmp(const text& a) { return first_letter_is(a.data(), a.size(1), 'b'); }
bool gb_strcmp(const text& a) { return first_letter_is(a.data(), a.size(1), 'l'); }

}  // namespace coder::internal
}  // namespace ZD
