// Removal of the post-FEC padding of a received HE or EHT data field: of the
// soft bits of all data symbols (one column after stream deparsing) only the
// coded bits reach the decoder; the last symbol (with STBC each of the last
// two) keeps its first N_CBPS,last values.
#pragma once

#include <cstddef>
#include <span>

#include "baseband/config/formats/config_eht.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// The kernel: `in` the values in column order, block = N_DBPS / R for BCC,
// N_CBPS otherwise. Writes the kept values to the front of `out` (at least
// in.size() long; may be `in` itself) and returns their count. Throws
// std::invalid_argument for a block length that is not a positive finite
// number.
std::size_t removePostFecPadding(std::span<const float> in, double block, double mSTBC, double ncbpsLast,
                                 std::span<float> out);

// Block length: N_DBPS / R when `bcc`, else N_CBPS.
double postFecBlockLength(bool bcc, double rate, double ncbps, double ndbps);

// HE: BCC for "BCC" in any letter case (exactly three letters).
void heRemovePostFECPadding(const coder::array<float, 2>& in, const coder::array<char, 2>& coding, double mSTBC,
                            double rate, double ncbps, double ndbps, double ncbpsLast, coder::array<float, 1>& out);
// EHT: no STBC; 0 BCC, 1 LDPC (other values refused with std::invalid_argument).
void heRemovePostFECPadding(const coder::array<float, 2>& in, wlan::type::ChannelCoding coding, double rate,
                            double ncbps, double ndbps, double ncbpsLast, coder::array<float, 1>& out);

}  // namespace ZD::wlan::internal
