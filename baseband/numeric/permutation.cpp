#include "baseband/numeric/permutation.h"

#include <array>
#include <cassert>
#include <initializer_list>

namespace ZD {

namespace {

constexpr int kMaxRank = 5;

// The no-movement rule on D sizes: a tested empty dimension decides at once;
// otherwise the entries naming non-singleton dimensions must not decrease.
bool no_movement(const double* perm, int entries, const int* sizes, int rank, std::initializer_list<int> tested)
{
    for (int d : tested) {
        if (sizes[d - 1] == 0) return true;
    }
    int plast = 0;
    for (int k = 0; k < entries; ++k) {
        const double p = perm[k];
        if (!(p <= rank)) continue;  // trailing singleton (or NaN)
        const int dim = static_cast<int>(p);
        if (sizes[dim - 1] == 1) continue;
        if (plast > dim) return false;
        plast = dim;
    }
    return true;
}

template <typename T, int N>
std::array<int, kMaxRank> padded_sizes(const coder::array<T, N>& a)
{
    std::array<int, kMaxRank> s{};
    s.fill(1);
    for (int d = 0; d < N; ++d) s[d] = a.size(d);
    return s;
}

// Dimensions beyond the output's rank are 1 by contract; should one not be,
// it is folded into the last kept dimension so that no write leaves the array.
template <typename T, int N>
void resize(coder::array<T, N>& b, std::array<int, kMaxRank> s)
{
    for (int d = N; d < kMaxRank; ++d) {
        assert(s[d] == 1 && "dropped dimension is not a singleton");
        s[N - 1] *= s[d];
        s[d] = 1;
    }
    if constexpr (N == 2) b.set_size(s[0], s[1]);
    if constexpr (N == 3) b.set_size(s[0], s[1], s[2]);
    if constexpr (N == 4) b.set_size(s[0], s[1], s[2], s[3]);
    if constexpr (N == 5) b.set_size(s[0], s[1], s[2], s[3], s[4]);
}

// b = a with output dimension k taken from input dimension order[k] (1-based).
template <typename T, int NI, int NO>
void permute_dims(const coder::array<T, NI>& a, std::initializer_list<int> order_list, coder::array<T, NO>& b)
{
    std::array<int, kMaxRank> order{};
    int entries = 0;
    for (int p : order_list) order[entries++] = p;
    for (int k = entries; k < kMaxRank; ++k) order[k] = k + 1;
    const std::array<int, kMaxRank> in = padded_sizes(a);
    std::array<int, kMaxRank> out{};
    for (int k = 0; k < kMaxRank; ++k) out[k] = in[order[k] - 1];
    resize(b, out);
    const long long total = a.numel();
    double perm[kMaxRank];
    for (int k = 0; k < kMaxRank; ++k) perm[k] = order[k];
    if (total == 0) return;
    if (no_movement(perm, kMaxRank, in.data(), kMaxRank, {})) {
        for (long long k = 0; k < total; ++k) b[static_cast<int>(k)] = a[static_cast<int>(k)];
        return;
    }
    // Output stride of each input dimension.
    std::array<long long, kMaxRank> out_stride{};
    long long stride = 1;
    for (int k = 0; k < kMaxRank; ++k) {
        out_stride[order[k] - 1] = stride;
        stride *= out[k];
    }
    std::array<int, kMaxRank> idx{};
    long long pos = 0;
    for (long long k = 0; k < total; ++k) {
        b[static_cast<int>(pos)] = a[static_cast<int>(k)];
        for (int d = 0; d < kMaxRank; ++d) {
            if (++idx[d] < in[d]) {
                pos += out_stride[d];
                break;
            }
            pos -= out_stride[d] * (in[d] - 1);
            idx[d] = 0;
        }
    }
}

}  // namespace

bool b_nomovement(const double perm[4], const coder::array<creal32_T, 3>& a)
{
    return no_movement(perm, 4, a.size(), 3, {1, 3});
}
bool b_nomovement(const double perm[3], const coder::array<creal_T, 3>& a)
{
    return no_movement(perm, 3, a.size(), 3, {1, 3});
}
bool nomovement(const double perm[4], const coder::array<signed char, 3>& a)
{
    return no_movement(perm, 4, a.size(), 3, {1, 2, 3});
}
bool nomovement(const double perm[3], const coder::array<float, 3>& a)
{
    return no_movement(perm, 3, a.size(), 3, {1, 2, 3});
}
bool nomovement(const double perm[3], const coder::array<double, 2>& a) { return no_movement(perm, 3, a.size(), 2, {2}); }
bool nomovement(const double perm[4], const coder::array<creal32_T, 3>& a)
{
    return no_movement(perm, 4, a.size(), 3, {1, 2, 3});
}
bool nomovement(const double perm[4], const coder::array<creal32_T, 4>& a)
{
    return no_movement(perm, 4, a.size(), 4, {1, 2, 4});
}
bool nomovement(const double perm[3], const coder::array<creal_T, 2>& a)
{
    return no_movement(perm, 3, a.size(), 2, {1, 2});
}
bool nomovement(const double perm[3], const coder::array<creal_T, 3>& a)
{
    return no_movement(perm, 3, a.size(), 3, {1, 2, 3});
}

void b_permute(const coder::array<signed char, 4>& a, coder::array<signed char, 4>& b) { permute_dims(a, {1, 3, 4, 2}, b); }
void b_permute(const coder::array<creal32_T, 4>& a, coder::array<creal32_T, 4>& b) { permute_dims(a, {3, 4, 1, 2}, b); }
void b_permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 3>& b) { permute_dims(a, {3, 2, 1}, b); }
void c_permute(const coder::array<creal32_T, 4>& a, coder::array<creal32_T, 4>& b) { permute_dims(a, {1, 4, 3, 2}, b); }
void c_permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 3>& b) { permute_dims(a, {1, 3, 2}, b); }
void d_permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 3>& b) { permute_dims(a, {3, 1, 2}, b); }
void permute(const coder::array<signed char, 2>& a, coder::array<signed char, 3>& b) { permute_dims(a, {1, 4, 2, 3}, b); }
void permute(const coder::array<signed char, 3>& a, coder::array<signed char, 3>& b) { permute_dims(a, {1, 3, 2}, b); }
void permute(const coder::array<signed char, 3>& a, coder::array<signed char, 4>& b) { permute_dims(a, {1, 3, 4, 2}, b); }
void permute(const coder::array<signed char, 4>& a, coder::array<signed char, 4>& b) { permute_dims(a, {1, 4, 3, 2}, b); }
void permute(const coder::array<float, 4>& a, coder::array<float, 4>& b) { permute_dims(a, {1, 4, 3, 2}, b); }
void permute(const coder::array<float, 4>& a, coder::array<float, 3>& b) { permute_dims(a, {1, 4, 3, 2}, b); }
void permute(const coder::array<float, 5>& a, coder::array<float, 5>& b) { permute_dims(a, {1, 5, 2, 3, 4}, b); }
void permute(const coder::array<float, 5>& a, coder::array<float, 4>& b) { permute_dims(a, {1, 5, 2, 3, 4}, b); }
void permute(const coder::array<double, 2>& a, coder::array<double, 3>& b) { permute_dims(a, {1, 3, 2}, b); }
void permute(const coder::array<creal32_T, 2>& a, coder::array<creal32_T, 3>& b) { permute_dims(a, {1, 3, 2}, b); }
void permute(const coder::array<creal32_T, 3>& a, coder::array<creal32_T, 3>& b) { permute_dims(a, {1, 3, 2}, b); }
void permute(const coder::array<creal32_T, 4>& a, coder::array<creal32_T, 4>& b) { permute_dims(a, {1, 3, 4, 2}, b); }
void permute(const coder::array<creal32_T, 4>& a, coder::array<creal32_T, 3>& b) { permute_dims(a, {1, 3, 4, 2}, b); }
void permute(const coder::array<creal_T, 2>& a, coder::array<creal_T, 3>& b) { permute_dims(a, {1, 3, 2}, b); }
void permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 3>& b) { permute_dims(a, {2, 1, 3}, b); }
void permute(const coder::array<creal_T, 3>& a, coder::array<creal_T, 2>& b) { permute_dims(a, {1, 3, 2}, b); }

}  // namespace ZD
