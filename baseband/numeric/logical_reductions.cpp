#include "baseband/numeric/logical_reductions.h"

namespace ZD {

namespace {

bool all_of(const bool* x, long long n)
{
    for (long long k = 0; k < n; ++k) {
        if (!x[k]) return false;
    }
    return true;
}

bool any_of(const bool* x, long long n)
{
    for (long long k = 0; k < n; ++k) {
        if (x[k]) return true;
    }
    return false;
}

long long numel3(const coder::array<bool, 3>& x)
{
    return static_cast<long long>(x.size(0)) * x.size(1) * x.size(2);
}

// One result per column: the column test applied from the column's first row.
template <bool (*Test)(const bool*, long long)>
void per_column(const coder::array<bool, 2>& x, coder::array<bool, 2>& y)
{
    const int M = x.size(0), N = x.size(1);
    y.set_size(1, N);
    for (int c = 0; c < N; ++c) y[c] = Test(x.data() + static_cast<long long>(M) * c, M);
}

}  // namespace

bool all(const bool x[4]) { return all_of(x, 4); }
bool b_all(const bool x[2]) { return all_of(x, 2); }
bool c_all(const coder::array<bool, 2>& x) { return all_of(x.data(), x.size(1)); }
bool d_all(const coder::array<bool, 1>& x) { return all_of(x.data(), x.size(0)); }
bool e_all(const bool x[7]) { return all_of(x, 7); }

void f_all(const bool x[30], bool y[10])
{
    for (int k = 0; k < 10; ++k) y[k] = x[k] && x[k + 10] && x[k + 20];
}

void g_all(const coder::array<bool, 2>& x, coder::array<bool, 2>& y) { per_column<all_of>(x, y); }
bool h_all(const coder::array<bool, 3>& x) { return all_of(x.data(), numel3(x)); }
bool i_all(const bool x[11]) { return all_of(x, 11); }

bool any(const bool x[4]) { return any_of(x, 4); }
bool b_any(const bool x[2]) { return any_of(x, 2); }
bool c_any(const coder::array<bool, 2>& x) { return any_of(x.data(), x.size(1)); }
bool d_any(bool x) { return x; }
bool e_any(const coder::array<bool, 2>& x)
{
    return any_of(x.data(), static_cast<long long>(x.size(0)) * x.size(1));
}
void f_any(const coder::array<bool, 2>& x, coder::array<bool, 2>& y) { per_column<any_of>(x, y); }
bool g_any(const bool x[3]) { return any_of(x, 3); }
bool h_any(const coder::array<bool, 3>& x) { return any_of(x.data(), numel3(x)); }

}  // namespace ZD
