#include "baseband/tx/data/stbc_encode.h"

#include <gtest/gtest.h>

#include <complex>
#include <stdexcept>
#include <vector>

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

// Stream i, symbol n, subcarrier k carries (k + 1) + j (10 n + 100 i + 1).
array<creal_T, 3> streams(int nsd, int nsym, int nss)
{
    array<creal_T, 3> a;
    a.set_size(nsd, nsym, nss);
    for (int i = 0; i < nss; ++i)
        for (int n = 0; n < nsym; ++n)
            for (int k = 0; k < nsd; ++k) a.at(k, n, i) = creal_T{k + 1.0, 10.0 * n + 100.0 * i + 1};
    return a;
}

cd at(const array<creal_T, 3>& a, int k, int n, int s) { return {a.at(k, n, s).re, a.at(k, n, s).im}; }

// The standard's table: space-time stream t at symbols (2m, 2m+1) as
// (spatial stream, conjugated and negated at 2m / conjugated at 2m+1).
struct Row {
    int stream;
    bool companion;
};

TEST(StbcEncodeTest, SpaceTimeStreamsFollowTheAlamoutiTable)
{
    struct Case {
        int nss, nsts;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {1, 2, {{0, false}, {0, true}}},
        {2, 4, {{0, false}, {0, true}, {1, false}, {1, true}}},
        {3, 6, {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}}},
        {4, 8, {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}, {3, false}, {3, true}}},
        {2, 3, {{0, false}, {0, true}, {1, false}}},
        {3, 4, {{0, false}, {0, true}, {1, false}, {2, false}}},
    };
    for (const Case& c : cases) {
        const array<creal_T, 3> x = streams(3, 4, c.nss);
        array<creal_T, 3> y;
        ZD::wlan::internal::wlanSTBCEncode(x, c.nsts, y);
        ASSERT_EQ(y.size(2), c.nsts);
        for (int t = 0; t < c.nsts; ++t) {
            const Row r = c.rows[t];
            for (int m = 0; m < 4; m += 2) {
                for (int k = 0; k < 3; ++k) {
                    const cd a = at(x, k, m, r.stream), b = at(x, k, m + 1, r.stream);
                    const cd first = r.companion ? -std::conj(b) : a;
                    const cd second = r.companion ? std::conj(a) : b;
                    EXPECT_EQ(at(y, k, m, t), first) << c.nss << "x" << c.nsts << " t" << t;
                    EXPECT_EQ(at(y, k, m + 1, t), second) << c.nss << "x" << c.nsts << " t" << t;
                }
            }
        }
    }
}

TEST(StbcEncodeTest, ZerosStayZeroAndUnpairedInputIsRefused)
{
    array<creal_T, 3> x;
    x.set_size(2, 2, 1);
    for (creal_T& v : x) v = creal_T{0.0, 0.0};
    x.at(1, 0, 0) = creal_T{1.0, 2.0};
    array<creal_T, 3> y;
    ZD::wlan::internal::wlanSTBCEncode(x, 2, y);
    EXPECT_EQ(at(y, 0, 0, 1), cd(0, 0));
    EXPECT_EQ(at(y, 0, 1, 1), cd(0, 0));
    EXPECT_EQ(at(y, 1, 1, 1), cd(1, -2));
    EXPECT_THROW(ZD::wlan::internal::wlanSTBCEncode(streams(2, 3, 1), 2, y), std::invalid_argument);
    EXPECT_THROW(ZD::wlan::internal::wlanSTBCEncode(streams(2, 2, 1), 3, y), std::invalid_argument);
}

}  // namespace
