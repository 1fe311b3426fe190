#include "baseband/rx/road/pre_he_estimate_derotate.h"

#include <algorithm>

#include "baseband/config/parameters/carrier_rotations.h"

void removeSubchannelRotations(const coder::array<creal32_T, 3>& estimate, double n, coder::array<creal32_T, 3>& out)
{
    coder::array<creal_T, 1> rotation;
    removeSubchannelRotations(estimate, n, rotation, out);
}

void removeSubchannelRotations(const coder::array<creal32_T, 3>& estimate, double n,
                               coder::array<creal_T, 1>& rotation, coder::array<creal32_T, 3>& out)
{
    ZD::wlan::internal::vhtCarrierRotations(n, rotation);
    const int rows = estimate.size(0);
    const int last = rotation.numel() / 64 - 1;
    out.set_size(rows, estimate.size(1), estimate.size(2));
    for (int c = 0; c < estimate.size(1) * estimate.size(2); ++c) {
        for (int k = 0; k < rows; ++k) {
            const creal_T g = rotation[64 * std::min(k / 56, last)];
            const float gr = static_cast<float>(g.re), gi = static_cast<float>(g.im);
            const creal32_T v = estimate[k + rows * c];
            out[k + rows * c] = {v.re * gr + v.im * gi, v.im * gr - v.re * gi};
        }
    }
}
