#include "baseband/fec/bcc/interleaver_bcc.h"

#include "baseband/fec/bcc/interleaver_geometry.h"
#include "baseband/fec/bcc/interleaver_permutation.h"

namespace ZD {

namespace wlan::internal {

void bccInterleaveCore(const coder::array<signed char, 2>& bits, double bitsPerSubcarrier, double n, double columns,
                       double rows, double rotation, coder::array<signed char, 2>& out)
{
    const interleave::Geometry g = interleave::makeGeometry(bitsPerSubcarrier, n, columns, rows, rotation);
    out.set_size(bits.size(0), bits.size(1));
    interleave::permuteBlocks(bits.data(), out.data(), bits.size(0), bits.size(1), 1, g, false);
}

void bccInterleaveCore(const coder::array<signed char, 3>& bits, double bitsPerSubcarrier, double n, double columns,
                       double rows, double rotation, coder::array<signed char, 3>& out)
{
    const interleave::Geometry g = interleave::makeGeometry(bitsPerSubcarrier, n, columns, rows, rotation);
    out.set_size(bits.size(0), bits.size(1), bits.size(2));
    interleave::permuteBlocks(bits.data(), out.data(), bits.size(0), bits.size(1), bits.size(2), g, false);
}

}  // namespace wlan::internal

void wlanBCCInterleave(const coder::array<signed char, 3>& bits, double n, const coder::array<char, 2>& bandwidth,
                       coder::array<signed char, 3>& out)
{
    const double b = wlan::internal::validateInterleaveInputs(n, bandwidth);
    double rows = 0.0;
    double rotation = 0.0;
    const double columns = wlan::internal::interleaveParameters(b, bandwidth, 1.0, rows, rotation);
    // One stream: the rotation step is never applied, also to further columns.
    const wlan::internal::interleave::Geometry g =
        wlan::internal::interleave::makeGeometry(b, n, columns, rows, 0.0);
    out.set_size(bits.size(0), bits.size(1), bits.size(2));
    wlan::internal::interleave::permuteBlocks(bits.data(), out.data(), bits.size(0), 1, bits.size(1) * bits.size(2),
                                              g, false);
}

}  // namespace ZD
