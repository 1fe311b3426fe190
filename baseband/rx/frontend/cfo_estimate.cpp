#include "baseband/rx/frontend/cfo_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/numeric/option_words.h"

namespace ZD {

namespace wlan::internal {

namespace {

// The estimate over `rows` rows of `cols` columns `stride` elements apart,
// each element taken in double precision.
template <typename C>
double delayedAutocorrelation(const C* x, int rows, int cols, std::ptrdiff_t stride, double lag)
{
    const double n = rows;
    const double a = std::fmod(n, lag);
    const double usable = n - lag - a;
    const int count = usable >= 1.0 ? static_cast<int>(usable) : 0;
    const int d = static_cast<int>(lag);
    double re = 0.0;
    double im = 0.0;
    for (int m = 0; m < cols; ++m) {
        const C* column = x + static_cast<std::ptrdiff_t>(m) * stride;
        double cre = 0.0;
        double cim = 0.0;
        for (int k = 0; k < count; ++k) {
            const double er = column[k].re, ei = column[k].im;
            const double lr = column[k + d].re, li = column[k + d].im;
            cre += er * lr + ei * li;
            cim += er * li - ei * lr;
        }
        re += cre;
        im += cim;
    }
    if (count == 0) {
        return 0.0;
    }
    return std::atan2(im, re) / 6.2831853071795862;
}

}  // namespace

double cfoEstimate(const coder::array<creal_T, 2>& x, double lag)
{
    return delayedAutocorrelation(x.data(), x.size(0), x.size(1), x.size(0), lag);
}

}  // namespace wlan::internal

namespace {

bool textIs(const coder::array<char, 2>& text, const char* word)
{
    const auto length = std::strlen(word);
    return static_cast<std::size_t>(text.numel()) == length && std::equal(text.begin(), text.end(), word);
}

// Completes the text in place; returns the bandwidth in MHz, or 0 when the
// text names none.
double completeBandwidth(coder::array<char, 2>& cbw)
{
    // The longest bandwidth word fits on the stack: completing takes nothing from the heap.
    char matchChars[8];
    coder::array<char, 2> match;
    match.set(matchChars, 1, 8);
    const int matches = e_get_match(cbw, match);
    if (matches == 1) {
        cbw = match;
    } else if (matches == 0) {
        cbw.set_size(1, 4);
        std::fill(cbw.begin(), cbw.end(), ' ');
        return 0.0;
    } else {
        return 0.0;
    }
    for (const char* word : {"CBW5", "CBW10"}) {
        if (textIs(cbw, word)) {
            return word[3] == '5' ? 5.0 : 10.0;
        }
    }
    return wlan::internal::cbwStr2Num(cbw);
}

// The autocorrelation estimate over rows skip + 1 .. skip + use of the first
// 160 N20 rows, at lag `lagPer20` N20.
double legacyCFOEstimate(const coder::array<creal32_T, 2>& x, coder::array<char, 2>& cbw, double lagPer20,
                         double skipPer20, double spanLags)
{
    const double mhz = completeBandwidth(cbw);
    if (mhz == 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double n20 = mhz <= 20.0 ? 1.0 : mhz / 20.0;
    const int rows = x.size(0);
    const int cols = x.size(1);
    const double available = std::min(160.0 * n20, static_cast<double>(rows));
    const int r = available >= 1.0 ? static_cast<int>(available) : 0;
    const double lag = lagPer20 * n20;
    const int skip = static_cast<int>(std::round(skipPer20 * n20));
    const int use = std::max(0, std::min(static_cast<int>(spanLags * lag), r - skip));
    // Read in place: the rows skip + 1 .. skip + use of every column.
    return wlan::internal::delayedAutocorrelation(x.data() + skip, use, cols, rows, lag) * (mhz * 1e6) / lag;
}

}  // namespace

double wlanCoarseCFOEstimate(const coder::array<creal32_T, 2>& x, coder::array<char, 2>& cbw)
{
    return legacyCFOEstimate(x, cbw, 16.0, 12.0, 9.0);
}

double wlanFineCFOEstimate(const coder::array<creal32_T, 2>& x, coder::array<char, 2>& cbw)
{
    return legacyCFOEstimate(x, cbw, 64.0, 24.0, 2.0);
}

}  // namespace ZD
