// HE RU allocation: one 8-bit RU allocation code per 20 MHz subchannel into
// the RUs of the subchannel and of the whole PPDU, and the punctured
// subchannels of an HE MU allocation.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// One code: RU sizes, indices within the subchannel and users per RU (one zero
// entry when the code has no RU); returns the number of RUs and writes the users.
double heRUAllocationLUT(double code, coder::array<double, 2>& ruSizes, coder::array<double, 2>& ruIndices,
                         coder::array<double, 2>& usersPerRU, double& numUsers);

// The users of one code, as heRUAllocationLUT writes them, without its rows.
double heRUAllocationUsers(double code);

// All codes of a PPDU: RU indices over the channel, sizes, users per RU and
// the number of RUs; returns the number of users. An allocation whose codes
// do not fit together (a wide RU beside codes of another size in its partner
// subchannels, or a number of codes other than 1, 2, 4 or 8) is invalid and
// yields no RU and no user.
double b_heAllocationInfo(const coder::array<double, 2>& codes, coder::array<double, 2>& ruIndices,
                          coder::array<double, 2>& ruSizes, coder::array<double, 2>& usersPerRU, double& numRUs);
// The users b_heAllocationInfo returns, without its rows.
double heAllocationUsers(const coder::array<double, 2>& codes);
double c_heAllocationInfo(const coder::array<double, 2>& codes, const coder::array<bool, 2>& centre26,
                          coder::array<double, 2>& ruIndices, coder::array<double, 2>& ruSizes,
                          coder::array<double, 2>& usersPerRU, double& numRUs);
double heAllocationInfo(const coder::array<double, 2>& codes, const bool centre26[2],
                        coder::array<double, 2>& ruIndices, coder::array<double, 2>& ruSizes,
                        coder::array<double, 2>& usersPerRU, double& numRUs);

// True for each 20 MHz subchannel that an HE MU allocation punctures.
void muPunctureMask(const coder::array<double, 2>& codes, coder::array<bool, 2>& mask);

}  // namespace ZD::wlan::internal
