// Everything the LDPC coding of one baseband engine keeps between calls: the
// encoder and decoder configurations of the sixteen codes (each built on first
// use) and the work storage of the PPDU coder and the decoders, which grows to
// the largest packet seen and is then reused. The engine's persistent data
// holds one; like the rest of that data it serves one thread at a time.
#pragma once

#include <vector>

#include "baseband/fec/ldpc/ldpc_decoder_config.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_encoder.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

struct LdpcCodecCache {
    LdpcEncoderCache encoder;
    LdpcDecoderCache decoder;
    comm::internal::ldpc::DecoderWorkspace decoderWork;
    coder::array<signed char, 2> parityBlock;  // M x codewords
    std::vector<float> softBlock;              // N x codewords
    std::vector<signed char> decodedBlock;     // K x codewords
};

// Clears both caches (every code unbuilt), as an engine does when constructed.
inline void ldpcCodecCache_init(LdpcCodecCache& cache)
{
    ldpcEncodeCore_init(cache.encoder);
    ldpcDecoderConfiguation_init(cache.decoder);
}

}  // namespace ZD::wlan::internal
