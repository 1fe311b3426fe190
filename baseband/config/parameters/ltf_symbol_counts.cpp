#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>
#include <limits>

namespace ZD::wlan::internal {

namespace {
constexpr double kDataLTFs[8] = {1, 2, 4, 4, 6, 6, 8, 8};
constexpr double kExtensionLTFs[4] = {0, 1, 2, 4};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

double numDataLTFSymbols(double numSpaceTimeStreams)
{
    const double n = std::trunc(numSpaceTimeStreams);
    if (!(n >= 1.0 && n <= 8.0)) return kNaN;
    return kDataLTFs[static_cast<int>(n) - 1];
}

double numExtensionLTFSymbols(double numExtensionStreams)
{
    const double n = std::trunc(numExtensionStreams);
    if (!(n >= 0.0 && n <= 3.0)) return kNaN;
    return kExtensionLTFs[static_cast<int>(n)];
}

double numVHTLTFSymbols(double numSpaceTimeStreams)
{
    return numDataLTFSymbols(numSpaceTimeStreams);
}

}  // namespace ZD::wlan::internal
