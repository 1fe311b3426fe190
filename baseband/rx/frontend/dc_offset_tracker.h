// Removal of the DC offset of received samples (LO leakage and the offsets of
// untuned radios) before they enter the sample history. The offset and the
// power of every column are tracked across blocks: each chunk of 64 samples
// updates a running mean of the chunk means (a plain mean over the first 64
// chunks, then an exponential one over about 4096 samples). Chunks are counted
// along the stream, so the way it is cut into blocks changes nothing. An OFDM
// PPDU has no content at DC, so the estimate follows the offset, not the PPDU.
//
// An offset far below the rest of the signal is harmless, and is left alone,
// so that a clean stream reaches the history untouched. Once, after the first
// 4 chunks, the offset of a column has reached 1/16 of the power of the rest
// of its signal (12 dB below it), every later sample of that column has the
// estimate of the chunks before its own taken off, for the rest of the stream;
// the samples of the same block before that point have the estimate of that
// point taken off, so that a stream that starts with an offset has it removed
// from its first sample on (block sizes change this start only).
#pragma once

#include <cstdint>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class DcOffsetTracker {
public:
    // Samples per chunk, chunks over which the running mean settles, and
    // chunks seen before an offset can count as present.
    static constexpr int kChunk = 64;
    static constexpr int kSettlingChunks = 64;
    static constexpr int kFirstDecision = 4;

    // Forgets every estimate (a new stream).
    void restart();
    // The block with the offsets of the columns that have one taken off: the
    // block itself while no column has (nothing copied), else `out`. The
    // estimates follow the block; a change of column count restarts them.
    const coder::array<creal32_T, 2>& process(const coder::array<creal32_T, 2>& block,
                                              coder::array<creal32_T, 2>& out);
    // The estimate of column c (0-based) after the last block; 0 before any.
    creal32_T estimate(int column) const;
    // Whether column c has its offset taken off.
    bool removing(int column) const;

private:
    struct Column {
        double re = 0;
        double im = 0;
        double power = 0;
        std::int64_t chunks = 0;
        bool removing = false;
        // Sums of the chunk under way (real and imaginary parts in four lanes
        // by place in the chunk, then the power of every fourth sample) and
        // the samples it has so far.
        float sum[9]{};
        int filled = 0;
    };
    // Adds count samples of x to the chunks of c; when y is given, also
    // writes them there with the offset taken off.
    static void track(Column& c, const creal32_T* x, creal32_T* y, int count);
    static void closeChunk(Column& c);
    std::vector<Column> columns_;
};
