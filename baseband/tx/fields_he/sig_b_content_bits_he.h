// Information bits of HE-SIG-B: the RU allocation part of one content
// channel's common field, one 21-bit user field, and the 4-bit spatial
// configuration of the users of an MU-MIMO RU. Bits are doubles 0 and 1,
// least significant first. Values that do not fit their subfield (STA-ID
// above 2047, MCS above 15, allocation code above 255) are refused with
// std::invalid_argument.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// 8 bits per allocation code (1 code at 20 and 40 MHz, 2 at 80, 4 above),
// then the centre 26-tone bit at 80 MHz and more.
void heSIGBCommonBlockBits(const coder::array<double, 2>& codes, bool centre26, double bandwidthMHz,
                           coder::array<double, 1>& out);
// STA-ID (11), stream bits (3, then beamformed; or 4 for MU-MIMO), MCS (4),
// DCM, coding.
void heSIGBUserFieldBits(double staID, const double* streamBits, bool beamformed, double mcs, double dcm, bool ldpc,
                         bool muMIMO, coder::array<double, 1>& out);
// The spatial configuration of the users' stream counts, in the RU's order.
void heSpatialConfigurationBits(const coder::array<double, 1>& streams, double* out);

}  // namespace ZD::wlan::internal
