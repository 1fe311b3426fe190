// Decoding a block of LDPC codewords with one decoder configuration.
#pragma once

#include <span>
#include <string_view>

#include "baseband/fec/ldpc/ldpc_decoder_config.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {

// Early termination is on when the text begins with 'e' or 'E' ("early");
// "max" or an empty text runs every codeword to the iteration limit.
bool ldpcEarlyTermination(std::string_view termination);

// The choices of one decoding, taken from their texts and numbers once.
struct LdpcDecodeOptions {
    LdpcDecodingMethod method = LdpcDecodingMethod::bp;
    int maxIterations = 0;
    bool early = false;
    float parameter = 0.0f;  // scaling factor (norm-min-sum) or offset (offset-min-sum)
};

// Options from the configuration's algorithm index, the iteration limit in
// its double form and the termination text; the scaling factor is kept for
// norm-min-sum, the offset for offset-min-sum. Throws std::invalid_argument for
// an algorithm index outside 0 .. 3.
LdpcDecodeOptions ldpcDecodeOptions(double algorithmIndex, double maxIterations, std::string_view termination,
                                    double scale, double offset);

// Decodes the C = llr.size() / N codewords of llr (N x C column-major) and writes the hard-decided
// information bits (K x C, K = infoLength, 0 rows when it is below 1) and, when
// asked for (iterations not empty), the iterations per codeword.
void decodeLdpcCodewords(std::span<const float> llr, const ldpcDecoderConfig& config, const LdpcDecodeOptions& options,
                         std::span<signed char> bits, std::span<double> iterations,
                         comm::internal::ldpc::DecoderWorkspace& ws);

// The same over pointers: C codewords, algorithm 0 .. 3, `parameter` the
// scaling factor (2) or the offset (3); iterations may be null. Throws
// std::invalid_argument for any other algorithm index.
void decodeLdpcCodewords(const float* llr, int codewords, const ldpcDecoderConfig& config, int algorithm,
                         int maxIterations, bool early, double parameter, signed char* bits, double* iterations,
                         comm::internal::ldpc::DecoderWorkspace& ws);

// The configuration's own algorithmIndex picks the decoder.
void ldpcDecode(const coder::array<float, 2>& llr, const ldpcDecoderConfig& config, double maxIterations,
                const char* termination, double scale, double offset, coder::array<signed char, 2>& bits,
                coder::array<double, 2>& iterations);

}  // namespace ZD
