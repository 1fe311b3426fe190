// What the EHT-SIG bit recovery of one engine keeps between PPDUs (in its
// demodulation state): each content channel's decoded bits, the user fields
// read from them, the coding information each step asks for, and the users'
// placement on the RUs. Once grown to a PPDU's size, a recovery of the same
// size allocates nothing for them.
#pragma once

#include <vector>

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/signalling_he/sig_content_channel_decode.h"

namespace ZD::wlan::internal {

// One content channel's decoded bits; NumDecodedBits 0 until it is decoded.
struct EhtSigDecodedChannel {
    coder::array<signed char, 1> DecodedBits;
    double NumDecodedBits = 0.0;
};

// The place of a user field: its RU (0-based), the users of that RU and its
// 1-based position among them.
struct EhtSigUserPlacement {
    int ru;
    int users;
    int position;
};

// The values a user field carries before they are written to its user.
struct EhtSigUserFields {
    double mcs, coding, streams, start, total, beamformed;
};

struct EhtSigRecoveryWork {
    // The content channel reader: every channel's bits, one channel's tones and
    // the decode's work.
    std::vector<EhtSigDecodedChannel> decoded;
    coder::array<creal32_T, 2> tones;
    SIGContentChannelWork channelDecode;
    // The common field's interpretation.
    EhtSigCodingInfo commonInfo;
    EhtSigCodingWork commonCoding;
    coder::array<double, 2> allocation;
    // The user fields read from the content channels: 22 bits and a flag each.
    EhtSigCodingInfo usersInfo;
    EhtSigCodingWork usersCoding;
    std::vector<signed char> userBits;
    std::vector<bool> userFailed;
    // The user fields' interpretation.
    coder::array<double, 2> allocationRow;
    wlanEHTRecoveryConfig config;
    EhtSigCodingInfo interpretationInfo;
    EhtSigCodingWork interpretationCoding;
    coder::array<cell_wrap_7, 2> userLists;
    std::vector<EhtSigUserPlacement> place;
    std::vector<int> firstUser, order;
    std::vector<bool> seen;
    std::vector<EhtSigUserFields> parsed;
};

}  // namespace ZD::wlan::internal
