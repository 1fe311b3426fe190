// The generated names of the EHT signalling records, kept as aliases of the
// records that say what they hold. Code here uses the long names.
#pragma once

#include "baseband/rx/signalling_eht/eht_sig_content_channels.h"

namespace ZD {
using fb_struct_T = wlan::internal::EhtSigDecodedChannel;
}  // namespace ZD
