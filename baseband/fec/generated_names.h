// The short record names of the generated coding code, kept as aliases of the
// records that say what they hold. Code here uses the long names.
#pragma once

#include "baseband/fec/ldpc/ldpc_encoder_config.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"

namespace ZD {
using cb_struct_T = LdpcCodewordLayout;
using e_struct_T = LdpcEncoderFactors;
}  // namespace ZD
