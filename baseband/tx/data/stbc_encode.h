// The Alamouti space-time block code over pairs of OFDM symbols: spatial
// stream x, symbols (2m, 2m+1), has the companion (-conj x(2m+1), conj x(2m)).
// Streams x1, A(x1), x2, A(x2), ...; with (Nss, Nsts) = (2, 3) or (3, 4) only
// the first stream is coded and the others follow it unchanged.
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// points: nsd x nsym x nss; out: nsd x nsym x nsts. Throws
// std::invalid_argument for an odd nsym or a stream pair the code lacks.
// Allocates nothing.
void encodeStbc(std::span<const creal_T> points, int nsd, int nsym, int nss, int nsts,
                std::span<creal_T> out);

void wlanSTBCEncode(const coder::array<creal_T, 3>& points, double nsts,
                    coder::array<creal_T, 3>& out);

}  // namespace ZD::wlan::internal
