// The decoder configuration of one LDPC code: H with the index tables through
// which the decoders pass messages between checks (rows) and variables
// (columns), and a per-instance cache of one configuration per code.
#pragma once

#include <string_view>

#include "baseband/fec/ldpc/ldpc_prototypes.h"
#include "baseband/fec/ldpc/ldpc_quasi_cyclic_layout.h"
#include "baseband/fec/ldpc/ldpc_sparse.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {

// The decoding methods in the order of their algorithm index.
enum class LdpcDecodingMethod : int { bp = 0, layeredBp = 1, normMinSum = 2, offsetMinSum = 3 };

// Edges are the ones of H. Check order numbers them row by row (columns
// ascending within a row), variable order column by column; both from 0.
// nodeTable: [check starts (M) | check degrees (M) | variable starts (N) |
// variable degrees (N)]. edgeTable, indexed by check-order number: [column of
// the edge (E) | its variable-order number (E)].
class ldpcDecoderConfig {
public:
    b_sparse parityCheckMatrix;
    double codewordLength = 0.0;  // N
    double infoLength = 0.0;      // K = N - M
    double checkCount = 0.0;      // M
    coder::array<int, 1> nodeTable;
    coder::array<int, 1> edgeTable;
    double algorithmIndex = 0.0;  // 0 bp, 1 layered-bp, 2 norm-min-sum, 3 offset-min-sum
    // The block structure of H the layered vector decoders walk, found with the tables.
    comm::internal::ldpc::QuasiCyclicLayout layeredLayout;
    int maxCheckDegree = 0;

    // Rebuilds everything but algorithmIndex from H.
    void init(const b_sparse& h);

    int edgeCount() const { return edgeTable.numel() / 2; }
};

}  // namespace ZD

namespace ZD::wlan::internal {

// Algorithm index of a decoding-method text: "bp", "layered-bp", "norm-min-sum"
// or "offset-min-sum", or an unambiguous beginning of one, compared without
// regard to case. Throws std::invalid_argument naming any other text.
int ldpcDecodingMethodIndex(std::string_view method);
LdpcDecodingMethod ldpcDecodingMethod(std::string_view method);

// One configuration per code, each built on its first request.
struct LdpcDecoderCache {
    ldpcDecoderConfig slots[kLdpcCodeCount];
    bool ldpcDecoderSlotPending[kLdpcCodeCount];

    LdpcDecoderCache() { reset(); }
    void reset()
    {
        for (bool& pending : ldpcDecoderSlotPending) pending = true;
    }
};

void ldpcDecoderConfiguation_init(LdpcDecoderCache& cache);

// The cached configuration of (rate, N), built on first use; read it in place.
// Throws std::invalid_argument when the pair is not one of the sixteen codes.
const ldpcDecoderConfig& ldpcDecoderConfigFor(LdpcDecoderCache& cache, double rate, double codewordLength);

// A copy of the cached configuration of (rate, N) with the algorithm index of
// the method text. Throws std::invalid_argument for an unknown pair or method.
void ldpcDecoderConfiguation(LdpcDecoderCache& cache, double rate, double codewordLength,
                             const coder::array<char, 2>& method, ldpcDecoderConfig& out);

}  // namespace ZD::wlan::internal
