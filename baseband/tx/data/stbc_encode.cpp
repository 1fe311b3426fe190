/*
 * Expands spatial streams into space-time streams by giving coded streams an Alamouti companion.
 * wlanSTBCEncode sizes the output and passes flat views to encodeStbc, which refuses bad shapes
 * before writing a point, copies whole stream pages and has companion fill the coded ones.
 */
#include "baseband/tx/data/stbc_encode.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ZD::wlan::internal {

namespace {

// The Alamouti companion of one stream: (-conj x(2m+1), conj x(2m)).
void companion(const creal_T* x, int nsd, int nsym, creal_T* out)
{
    // Needs an even nsym, which encodeStbc checks: an unpaired last symbol would be left
    // unwritten. With nsd 52 and m = 2, a starts at element 104 and b at 156.
    for (int m = 0; m + 1 < nsym; m += 2) {
        const creal_T* a = x + static_cast<long long>(m) * nsd;
        const creal_T* b = a + nsd;
        creal_T* oa = out + static_cast<long long>(m) * nsd;
        creal_T* ob = oa + nsd;
        for (int k = 0; k < nsd; ++k) {
            oa[k] = creal_T{-b[k].re, b[k].im};
            ob[k] = creal_T{a[k].re, -a[k].im};
        }
    }
}

}  // namespace

void encodeStbc(std::span<const creal_T> points, int nsd, int nsym, int nss, int nsts,
                std::span<creal_T> out)
{
    const bool uneven = (nss == 2 && nsts == 3) || (nss == 3 && nsts == 4);
    if (!(uneven || (nss >= 1 && nss <= 4 && nsts == 2 * nss))) {
        throw std::invalid_argument("STBC cannot map " + std::to_string(nss) +
                                    " spatial streams onto " + std::to_string(nsts) +
                                    " space-time streams");
    }
    if (nsym % 2 != 0) {
        throw std::invalid_argument("STBC needs whole symbol pairs, not " + std::to_string(nsym) +
                                    " symbols");
    }
    const long long page = static_cast<long long>(nsd) * nsym;
    auto stream = [&](int i) { return points.data() + i * page; };
    auto target = [&](int t) { return out.data() + t * page; };
    // The first stream's companion takes page 1, so stream i moves to page i + 1: for (3, 4) the
    // pages are x1, A(x1), x2, x3.
    if (uneven) {
        std::copy(stream(0), stream(0) + page, target(0));
        companion(stream(0), nsd, nsym, target(1));
        for (int i = 1; i < nss; ++i) std::copy(stream(i), stream(i) + page, target(i + 1));
        return;
    }
    for (int i = 0; i < nss; ++i) {
        std::copy(stream(i), stream(i) + page, target(2 * i));
        companion(stream(i), nsd, nsym, target(2 * i + 1));
    }
}

void wlanSTBCEncode(const coder::array<creal_T, 3>& points, double nsts,
                    coder::array<creal_T, 3>& out)
{
    const int streams = static_cast<int>(nsts);
    // The resize comes before points is read, so points and out must be different arrays.
    out.set_size(points.size(0), points.size(1), streams);
    encodeStbc(std::span<const creal_T>(points.data(), points.numel()), points.size(0),
               points.size(1), points.size(2), streams,
               std::span<creal_T>(out.data(), out.numel()));
}

}  // namespace ZD::wlan::internal
