// Constellation points of whole OFDM symbols of one BCC-coded stream straight
// from its scrambled message bits. The coded bits of a symbol depend only on
// its own message bits and the six before them, and encoding, puncturing and
// block interleaving are all linear over those bits: the labels of a symbol
// are the XOR of one table row per four or six of them. The rows are built once per
// geometry and kept by the caller.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"
#include "baseband/tx/data/psdu_input.h"
#include "baseband/tx/data/scramble.h"

namespace ZD::wlan::internal {

struct BccSymbolPointTables {
    // The geometry the rows were built for.
    int patternLength = -1;
    double pattern[10] = {};
    int ndbps = 0;
    int ncbps = 0;
    int nbpscs = 0;
    std::vector<int> sources;
    std::vector<int> places;  // the slot of each point of a symbol, empty for slot p of point p
    int slots = 0;            // the points written a symbol: ncbps / nbpscs, or the slots given

    int chunks = 0;    // runs of message bits (chunkBitsOf(rowWords)) a symbol's labels depend on
    int rowWords = 0;  // 64-bit words of a row: one byte per slot, whole 64-byte blocks
    // Row (chunk q, value v of its bits, first in bit 0) at
    // firstRow() + (q * 2^bits + v) * rowWords: the labels those bits give, the
    // label of point p in the byte of its slot (slots no point takes: 0). The rows start on a 64-byte boundary (when
    // built; a copy keeps them at the same place in its words), so that no
    // block of a row is split over two cache lines.
    std::vector<std::uint64_t> rows;
    std::size_t rowLead = 0;  // words of `rows` before the first row
    const std::uint64_t* firstRow() const { return rows.data() + rowLead; }
    std::vector<std::uint8_t> packed;  // the message as bits, first in bit 0, behind eight zero bytes
    std::size_t messageBits = 0;        // the bits of the message last sized there

    // The point table last mapped through, read as two axes when each part of
    // a point is a function of one half of its label: the real part of the
    // high bits, the imaginary part of the low nbpscs / 2 bits.
    struct LabelAxes {
        const creal_T* byLabel = nullptr;
        int nbpscs = 0;
        bool split = false;  // every point is (real[label >> lowBits], imag[label & low mask]) to the bit
        int lowBits = 0;
        double real[16] = {};
        double imag[16] = {};
    };
    LabelAxes axes;
};

// Reads the point table of labels of nbpscs (1 to 8) bits as two axes.
void readLabelAxes(const creal_T* byLabel, int nbpscs, BccSymbolPointTables::LabelAxes& axes);

// Builds (or keeps) the rows of the code rate, data and coded bits per
// symbol, bits per point and interleaver source positions (output position
// k of a symbol's block takes its coded bit sources[k]). Returns false, and
// builds nothing, for a geometry this form does not take: sources not a
// permutation of the ncbps coded bits, a symbol that is not whole puncturing
// periods, more than 8 bits per point or rows past the size limit.
// With `places`, a symbol's points are written to `slots` places, point p
// to slot places[p] (one distinct slot each) and the slots no point takes
// with the point of label 0: for instance straight to the data rows of a
// grid column. Places not one in range for each point are declined too.
bool prepareBccSymbolPoints(BccSymbolPointTables& t, double rate, int ndbps, int ncbps, int nbpscs,
                            std::span<const int> sources, std::span<const int> places = {}, int slots = 0);

// The symbols' points from the tables and the packed message: the sums of
// the rows in one form per instruction set (the same points from each).
using BccSymbolMapKernel = void(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* points);
const numeric::KernelRegistry<BccSymbolMapKernel, 3>& bccSymbolMapKernels();

// The points of `nsym` symbols, `slots` after one another per symbol (in
// their places, when placed; else ncbps / nbpscs of them),
// of the message (nsym * ndbps bits from state 0, one element each, any
// non-zero value a 1): what encoding at the rate, interleaving the symbols'
// blocks and mapping their bits give. The tables must be prepared. The
// best kernel the processor runs unless one is named.
void mapBccSymbols(BccSymbolPointTables& t, std::span<const signed char> message, int nsym,
                   std::span<creal_T> points, BccSymbolMapKernel* kernel = nullptr);

// The same in two steps, for a message written packed by the caller: the
// tables' message bytes sized for n bits and zeroed, bit j of the message
// to go in bit j % 8 of byte j / 8 from the returned byte; then the points of
// the message written there.
std::uint8_t* bccSymbolMessage(BccSymbolPointTables& t, std::size_t n);
void mapBccSymbolMessage(BccSymbolPointTables& t, int nsym, std::span<creal_T> points,
                         BccSymbolMapKernel* kernel = nullptr);

// The points of the message written there, `nsym` symbols: with tables
// placed on the data rows of a grid column (of `slots` rows), straight into
// `grid` (slots x nsym x 1) and true; otherwise into `points` and false.
bool mapBccSymbolMessageToGrid(BccSymbolPointTables& t, int nsym, coder::array<creal_T, 3>& grid,
                               std::span<creal_T> points);

// The data field's message of `length` bits written straight into the
// tables' message, packed: sixteen zero SERVICE bits, the PSDU's bits, zeros
// to the end; all of it scrambled from `state`, then the `tail` bits after
// the PSDU zeroed again.
void writeScrambledBccMessage(BccSymbolPointTables& t, const PsduInput& psdu, std::size_t length, std::size_t tail,
                              const ScramblerState& state);

// Bit elements (any non-zero value a 1) packed into zeroed bytes: element j
// in bit j % 8 of byte j / 8; by the best form of a generic (SSE2) and an
// AVX2 form, which give the same bytes.
void packBitElements(std::span<const signed char> bits, std::uint8_t* packed);
using PackBitElementsKernel = void(std::span<const signed char> bits, std::uint8_t* packed);
void packBitElementsGeneric(std::span<const signed char> bits, std::uint8_t* packed);
void packBitElementsAvx2(std::span<const signed char> bits, std::uint8_t* packed);
const numeric::KernelRegistry<PackBitElementsKernel, 2>& bitElementPackKernels();

// Bits [from, from + count) of a packed message set to 0.
inline void clearPackedBits(std::uint8_t* packed, std::size_t from, std::size_t count)
{
    for (std::size_t j = from; j < from + count; ++j) packed[j / 8] &= static_cast<std::uint8_t>(~(1U << (j % 8)));
}

}  // namespace ZD::wlan::internal
