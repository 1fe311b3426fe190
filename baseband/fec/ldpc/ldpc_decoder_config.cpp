/*
 * Turns the sparse matrix H of an LDPC code into the zero-based index tables the decoders walk,
 * and serves one cached configuration per code. A request finds the code's index; if its slot is
 * still pending, the code's block table is expanded to H and init derives the tables, otherwise
 * the slot is returned as it is. The pending flags alone decide this, so they must be raised
 * before the first request, as the cache's constructor does. Method texts become an index
 * separately, and ldpcDecoderConfiguation puts that index on a copy, leaving the shared slot
 * untouched.
 */
#include "baseband/fec/ldpc/ldpc_decoder_config.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "baseband/fec/ldpc/ldpc_parity_check.h"
#include "baseband/numeric/option_words.h"

namespace ZD {

void ldpcDecoderConfig::init(const b_sparse& h)
{
    parityCheckMatrix = h;
    const int m = h.rowCount;
    const int n = h.colCount;
    codewordLength = n;
    checkCount = m;
    infoLength = n - m;
    const int edges = h.nnz();

    // Rows of H are the columns of its transpose: walking the transpose gives
    // the edges in check order, and since rows are visited ascending, the k-th
    // edge met in column j is the k-th entry of that column of H.
    b_sparse ht;
    h.ctranspose(ht);
    nodeTable.set_size(2 * m + 2 * n);
    edgeTable.set_size(2 * edges);
    // The pointers are taken only after both tables have their final size, since resizing may move
    // the storage.
    int* checkStart = nodeTable.data();
    int* checkDegree = checkStart + m;
    int* varStart = checkDegree + m;
    int* varDegree = varStart + n;
    for (int j = 0; j < n; ++j) {
        // H counts from 1 and the tables from 0. Column starts 1, 4, 6 give start 0 with degree 3,
        // then start 3 with degree 2.
        varStart[j] = h.colStart[j] - 1;
        varDegree[j] = h.colStart[j + 1] - h.colStart[j];
    }
    coder::array<int, 1> seen;
    seen.set_size(n);
    for (int j = 0; j < n; ++j) seen[j] = 0;
    int e = 0;
    for (int i = 0; i < m; ++i) {
        checkStart[i] = ht.colStart[i] - 1;
        checkDegree[i] = ht.colStart[i + 1] - ht.colStart[i];
        for (int p = ht.colStart[i]; p < ht.colStart[i + 1]; ++p, ++e) {
            const int column = ht.rowIndex[p - 1] - 1;
            edgeTable[e] = column;
            // A column starting at 3 numbers its first edge 3 and its next one 4.
            edgeTable[edges + e] = varStart[column] + seen[column]++;
        }
    }
    maxCheckDegree = 0;
    for (int i = 0; i < m; ++i) maxCheckDegree = std::max(maxCheckDegree, checkDegree[i]);
    // Comes last because it is handed the finished check starts, degrees and edge columns.
    layeredLayout = comm::internal::ldpc::findQuasiCyclicLayout(n, m, checkStart, checkDegree, edgeTable.data());
}

namespace wlan::internal {
namespace {

// The position here is the algorithm index, so the order must stay that of LdpcDecodingMethod.
constexpr std::string_view kMethods[4] = {"bp", "layered-bp", "norm-min-sum", "offset-min-sum"};

}  // namespace

int ldpcDecodingMethodIndex(std::string_view method)
{
    // The option-word completion on views of the caller's text and of a buffer
    // as long as the longest name, so that a decode call allocates nothing.
    coder::array<char, 2> text;
    text.set(const_cast<char*>(method.data()), 1, static_cast<int>(method.size()));
    // Sized by entry 3, at 14 characters the longest name; a longer one added to kMethods must
    // take over this bound.
    char completed[kMethods[3].size()];
    coder::array<char, 2> match;
    match.set(completed, 1, static_cast<int>(sizeof completed));
    if (f_get_match(text, match) == 1) {
        const std::string_view word(match.data(), static_cast<std::size_t>(match.numel()));
        for (int i = 0; i < 4; ++i) {
            if (word == kMethods[i]) return i;
        }
    }
    throw std::invalid_argument("unknown LDPC decoding method \"" + std::string(method) +
                                "\" (expected bp, layered-bp, norm-min-sum or offset-min-sum)");
}

LdpcDecodingMethod ldpcDecodingMethod(std::string_view method)
{
    return static_cast<LdpcDecodingMethod>(ldpcDecodingMethodIndex(method));
}

void ldpcDecoderConfiguation_init(LdpcDecoderCache& cache)
{
    // Only raises the pending flags: the slots keep their old tables until the next request for
    // each rebuilds them in place.
    cache.reset();
}

const ldpcDecoderConfig& ldpcDecoderConfigFor(LdpcDecoderCache& cache, double rate, double codewordLength)
{
    const int index = findLdpcCode(rate, codewordLength);
    if (index < 0) {
        throw std::invalid_argument("no LDPC code of rate " + std::to_string(rate) + " and length " +
                                    std::to_string(codewordLength));
    }
    ldpcDecoderConfig& slot = cache.slots[index];
    if (cache.ldpcDecoderSlotPending[index]) {
        const LdpcCode& code = ldpcCode(index);
        coder::array<double, 2> prototype;
        prototype.set_size(code.blockRows, code.blockCols);
        for (int i = 0; i < code.blockRows * code.blockCols; ++i) prototype[i] = code.table[i];
        b_sparse h;
        // The first argument is the block size: 648 bits over 24 block columns give 27.
        ldpcQuasiCyclicMatrix(static_cast<double>(code.codewordLength) / code.blockCols, prototype, h);
        slot.init(h);
        slot.algorithmIndex = 0.0;
        // Cleared last, so a build that throws leaves the slot pending and the next request starts
        // again.
        cache.ldpcDecoderSlotPending[index] = false;
    }
    return slot;
}

void ldpcDecoderConfiguation(LdpcDecoderCache& cache, double rate, double codewordLength,
                             const coder::array<char, 2>& method, ldpcDecoderConfig& out)
{
    // Resolved before the lookup, so an unknown method throws without building a configuration or
    // changing out.
    const int algorithm = ldpcDecodingMethodIndex(std::string_view(method.data(), static_cast<std::size_t>(method.numel())));
    out = ldpcDecoderConfigFor(cache, rate, codewordLength);
    out.algorithmIndex = algorithm;
}

}  // namespace wlan::internal
}  // namespace ZD
