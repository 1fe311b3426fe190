// Comparisons of option texts (1 x n character rows, no terminator) with the
// fixed words of the baseband's vocabulary.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

// Five fixed texts stored back to back (5, 5, 6, 8 and 8 characters).
struct cell_276 {
    char f1[5];
    char f2[5];
    char f3[6];
    char f4[8];
    char f5[8];
};

// Four fixed texts stored back to back (5, 5, 5 and 6 characters).
struct cell_32 {
    char f1[5];
    char f2[5];
    char f3[5];
    char f4[6];
};

// A text object holding one character row.
class rtString {
public:
    void init();    // "ZF"
    void b_init();  // "MMSE"
    coder::array<char, 2> Value;
};

namespace coder::internal {

using text = coder::array<char, 2>;

// Exact, case-sensitive equality with one fixed word.
bool ab_strcmp(const text& a);  // "EHT-SU"
bool b_strcmp(const text& a);   // "Custom"
bool bb_strcmp(const text& a);  // "EHT-MU"
bool c_strcmp(const text& a);   // "BCC"
bool d_strcmp(const text& a);   // "CBW20"
bool e_strcmp(const text& a);   // "CBW40"
bool f_strcmp(const text& a);   // "CBW80"
bool g_strcmp(const text& a);   // "CBW160"
bool h_strcmp(const text& a);   // "Custom"
bool hb_strcmp(const text& a);  // "bp"
bool i_strcmp(const text& a);   // "Short"
bool ib_strcmp(const text& a);  // "layered-bp"
bool j_strcmp(const text& a);   // "LDPC"
bool jb_strcmp(const text& a);  // "norm-min-sum"
bool k_strcmp(const text& a);   // "CBW160"
bool p_strcmp(const text& a);   // "HE-EXT-SU"
bool q_strcmp(const text& a);   // "BCC"
bool r_strcmp(const text& a);   // "LDPC"
bool s_strcmp(const text& a);   // "HE-SU"
bool u_strcmp(const text& a);   // "Non-HT"
bool v_strcmp(const text& a);   // "Success"
bool w_strcmp(const text& a);   // "HT-MF"
bool x_strcmp(const text& a);   // "VHT"
bool y_strcmp(const text& a);   // "HE-MU"

// Case-insensitive comparison of the first n characters with one fixed word.
bool b_strcmp(const text& a, double n);  // "CBW20"
bool c_strcmp(const text& a, double n);  // "CBW40"
bool d_strcmp(const text& a, double n);  // "CBW80"
bool e_strcmp(const text& a, double n);  // "CBW160"
bool f_strcmp(const text& a, double n);  // "BCC"
bool g_strcmp(const text& a, double n);  // "LDPC"
bool h_strcmp(const text& a, double n);  // "Short"
bool i_strcmp(const text& a, double n);  // "Long"
bool j_strcmp(const text& a, double n);  // "CBW10"
bool k_strcmp(const text& a, double n);  // "CBW5"
bool p_strcmp(const text& a, double n);  // "CBW320"
bool q_strcmp(const text& a, double n);  // "Unknown"

// One flag per word of a fixed list, in list order.
void cb_strcmp(const text& a, bool b_bool[3]);  // "CBW5", "CBW10", "CBW20"
void db_strcmp(const text& a, bool b_bool[2]);  // "CBW20", "CBW40"
void l_strcmp(const text& a, bool b_bool[2]);   // "CBW80", "CBW160"
void m_strcmp(const text& a, bool b_bool[4]);   // "CBW20", "CBW40", "CBW80", "CBW160"
void mb_strcmp(const text& a, bool b_bool[2]);  // "CBW160", "CBW320"
void n_strcmp(const text& a, bool b_bool[2]);   // "CBW5", "CBW10"
void o_strcmp(const text& a, bool b_bool[2]);   // "CBW16", "CBW160"
void t_strcmp(const text& a, bool b_bool[2]);   // "HE-SU", "HE-EXT-SU"

// Flag k: entry k of the list equals "HE-SIG-A".
void kb_strcmp(const cell_276& list, bool b_bool[5]);
// Flag k: the text equals entry k of the list.
void lb_strcmp(const cell_32& list, const text& a, bool b_bool[4]);

// Exact equality of two texts.
bool b_strcmp(const text& a, const text& b);
// A fixed 5-character text equals "early".
bool b_strcmp(const char a[5]);
// A text of length 5 equal to a fixed 5-character text.
bool b_strcmp(const char a[5], const text& b);
// A text of length 6 equal to a fixed 6-character text.
bool c_strcmp(const char a[6], const text& b);
// The first character of a fixed text, case-folded, is 'h'.
bool c_strcmp(const char* a);
// A non-empty text whose first character, case-folded, is 'i', 'b' or 'l'.
bool eb_strcmp(const text& a);
bool fb_strcmp(const text& a);
bool gb_strcmp(const text& a);

}  // namespace coder::internal
}  // namespace ZD
