// Decoding a block of LDPC codewords with one decoder configuration.
#pragma once

#include <string_view>

#include "baseband/fec/ldpc/ldpc_decoder_config.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {

// Early termination is on when the text begins with 'e' or 'E' ("early");
// "max" or an empty text runs every codeword to the iteration limit.
bool ldpcEarlyTermination(std::string_view termination);

// Decodes C codewords (llr: N x C column-major views) with algorithm 0 .. 3 and
// writes the hard-decided information bits (K x C, K = infoLength, 0 rows when
// it is below 1) and the iterations per codeword. `parameter` is the scaling
// factor (algorithm 2) or the offset (3), ignored otherwise. Throws
// std::invalid_argument for any other algorithm index.
void decodeLdpcCodewords(const float* llr, int codewords, const ldpcDecoderConfig& config, int algorithm,
                         int maxIterations, bool early, double parameter, signed char* bits, double* iterations,
                         comm::internal::ldpc::DecoderWorkspace& ws);

// The configuration's own algorithmIndex picks the decoder.
void ldpcDecode(const coder::array<float, 2>& llr, const ldpcDecoderConfig& config, double maxIterations,
                const char* termination, double scale, double offset, coder::array<signed char, 2>& bits,
                coder::array<double, 2>& iterations);

}  // namespace ZD
