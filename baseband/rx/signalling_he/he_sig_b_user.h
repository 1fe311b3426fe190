// HE-SIG-B user fields of an HE MU PPDU: every usable content channel decoded
// once, cut into user blocks (two 21-bit user fields, a 4-bit check and the
// tail; a last odd field alone), each block checked, and every user field
// interpreted into a recovery configuration of its own on its RU.
//
// The users stay aligned: configuration m belongs to user field m (content
// channel 1's fields in order, then content channel 2's), and flag m is set
// when that field cannot be decoded (its check failed, or the allocation no
// longer places it); the configuration of a flagged field holds the common
// values only.
#pragma once

#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/rx/signalling_he/he_sig_b_symbols.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <vector>

class ZuvevuriruZedudored;

void heSIGBUserFieldDecode(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 2>& samples,
                           const ZD::coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                           const ZD::wlanHERecoveryConfig& cfg, ZD::coder::array<bool, 2>& failed,
                           ZD::coder::array<ZD::wlanHERecoveryConfig, 2>& users);

namespace ZD::wlan::internal {

// What the interpretation of the user fields works in: the RUs of the
// allocation, the working codes and centre 26-tone RU flags, the user numbers
// of each content channel, and per user field its RU, the users of that RU,
// its place there, the SIG-B order of the numbers and whether it is kept and
// MU-MIMO.
struct HeSIGBInterpretWork {
    coder::array<double, 2> indices, sizes, usersPerRU, working, list1, list2;
    coder::array<bool, 2> centre;
    std::vector<int> userRU, usersInRU, positionInRU, firstUser, order;
    std::vector<unsigned char> keep, muMIMO;
};

// What the bit recovery of the common and user fields works in: the content
// channel decode, its bits, the common field's check flags, the unknown-count
// and decodable flags, the user fields' bits and check outcomes gathered over
// the channels, and the interpretation's work.
struct HeSIGBUserBitsWork {
    SIGContentChannelWork channel;
    coder::array<signed char, 1> decoded;
    coder::array<bool, 2> commonFailed, unknown, decodable;
    std::vector<signed char> fieldBits;
    std::vector<unsigned char> fieldFailed;
    HeSIGBInterpretWork interpret;
};

}  // namespace ZD::wlan::internal

// The arrays one user field decode fills, kept by a caller that decodes PPDU after PPDU.
struct HeSIGBUserWork {
    ZD::coder::array<creal32_T, 3> equalised;
    ZD::coder::array<float, 2> csi;
    ZD::coder::array<signed char, 2> userBits;
    ZD::wlan::internal::HeSIGBEqualiseWork equalise;
    ZD::wlan::internal::HeSIGBUserBitsWork bits;
};

// The same with its arrays in the caller's work.
void heSIGBUserFieldDecode(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 2>& samples,
                           const ZD::coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                           const ZD::wlanHERecoveryConfig& cfg, HeSIGBUserWork& work,
                           ZD::coder::array<bool, 2>& failed, ZD::coder::array<ZD::wlanHERecoveryConfig, 2>& users);

namespace ZD {

// User bits [21 x N], flags [1 x N]. No symbol rows: [0 x 1], [0 x 1], [0 x 0].
// Every flag set: no configurations. A block that lies past the decoded
// bits counts as failed.
void wlanHESIGBUserBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                              const coder::array<float, 2>& csi, const wlanHERecoveryConfig& cfg,
                              coder::array<signed char, 2>& userBits, coder::array<bool, 2>& failed,
                              coder::array<wlanHERecoveryConfig, 2>& users);
// The same in the caller's work.
void wlanHESIGBUserBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                              const coder::array<float, 2>& csi, const wlanHERecoveryConfig& cfg,
                              coder::array<signed char, 2>& userBits, coder::array<bool, 2>& failed,
                              coder::array<wlanHERecoveryConfig, 2>& users, wlan::internal::HeSIGBUserBitsWork& work);

namespace wlan::internal {

// The streams of the U users of an MU-MIMO RU for spatial configuration F
// (U outside 2..7 reads the eight-user row); returns the list length.
int heSpatialConfigurationStreams(int numUsers, int f, int streams[8]);

// User bits [21 x N], content-channel unknown flags, check flags [1 x N].
// `decodable` [1 x N] is set for the fields that got their own values (not for
// a field whose RU would carry more than eight space-time streams); `users`
// is [1 x N] (the common values for the others), or [1 x 0] when none is
// decodable. Counts that do not fit the allocation make every field
// undecodable; nothing is read outside the arrays.
void interpretHEMUSIGBUserBits(const coder::array<signed char, 2>& userBits, const coder::array<bool, 2>& unknown,
                               const coder::array<bool, 2>& failed, const wlanHERecoveryConfig& cfg,
                               coder::array<wlanHERecoveryConfig, 2>& users, coder::array<bool, 2>& decodable);
// The same in the caller's work.
void interpretHEMUSIGBUserBits(const coder::array<signed char, 2>& userBits, const coder::array<bool, 2>& unknown,
                               const coder::array<bool, 2>& failed, const wlanHERecoveryConfig& cfg,
                               coder::array<wlanHERecoveryConfig, 2>& users, coder::array<bool, 2>& decodable,
                               HeSIGBInterpretWork& work);

}  // namespace wlan::internal

}  // namespace ZD
