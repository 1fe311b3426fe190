/*
 * Fills H with a small starting block of order 1, 12 or 20 and doubles it in place until it
 * reaches the requested order. The starting block is the one for which order divided by it is a
 * power of two.
 */
#include "baseband/dsp/hadamard.h"

#include <cstdint>
#include <limits>

namespace ZD {

namespace {

constexpr std::int8_t kC12[11] = {-1, -1, 1, -1, -1, -1, 1, 1, 1, -1, 1};
constexpr std::int8_t kR12[11] = {-1, 1, -1, 1, 1, 1, -1, -1, -1, 1, -1};
constexpr std::int8_t kC20[19] = {-1, -1, 1, 1, -1, -1, -1, -1, 1, -1,
                                  1,  -1, 1, 1, 1, 1,  -1, -1, 1};
constexpr std::int8_t kR20[19] = {1,  -1, -1, 1, 1, -1, -1, -1, -1, 1,
                                  -1, 1,  -1, 1, 1, 1,  1,  -1, -1};

bool isPowerOfTwo(long long v) { return v >= 1 && (v & (v - 1)) == 0; }

}  // namespace

void hadamard(double order, coder::array<double, 2>& H)
{
    const int n = static_cast<int>(order);
    H.set_size(n, n);
    if (n == 0) return;
    int b = 0;
    if (isPowerOfTwo(n)) {
        b = 1;
        H.at(0, 0) = 1.0;
    } else if (n % 12 == 0 && isPowerOfTwo(n / 12)) {
        b = 12;
        for (int i = 0; i < 12; ++i) {
            H.at(i, 0) = 1.0;
            H.at(0, i) = 1.0;
        }
        for (int i = 1; i < 12; ++i) {
            // The inner 11 x 11 part is constant along its diagonals: kC12 serves those on and
            // below the main one, kR12 those above.
            for (int j = 1; j < 12; ++j) H.at(i, j) = i >= j ? kC12[i - j] : kR12[j - i];
        }
    } else if (n % 20 == 0 && isPowerOfTwo(n / 20)) {
        b = 20;
        for (int i = 0; i < 20; ++i) {
            H.at(i, 0) = 1.0;
            H.at(0, i) = 1.0;
        }
        for (int i = 1; i < 20; ++i) {
            for (int j = 1; j < 20; ++j) {
                const int s = (i - 1) + (j - 1);
                // Here the anti-diagonals are constant instead. s runs from 0 to 36, and kR20
                // takes over from its entry 1 at s = 19.
                H.at(i, j) = s <= 18 ? kC20[s] : kR20[s - 18];
            }
        }
    } else {
        for (double& v : H) v = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // Order 24 needs one pass from g = 12, order 80 two from g = 20.
    for (int g = b; g < n; g *= 2) {
        for (int c = 0; c < g; ++c) {
            for (int r = 0; r < g; ++r) {
                const double v = H.at(r, c);
                H.at(r, g + c) = v;
                H.at(g + r, c) = v;
                H.at(g + r, g + c) = -v;
            }
        }
    }
}

}  // namespace ZD
