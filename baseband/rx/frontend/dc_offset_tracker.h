// Removal of the DC offset of received samples (LO leakage and the offsets of
// untuned radios) before they enter the sample history. The offset of every
// column is measured across blocks on chunks of 64 samples, each giving its
// mean, its power and its variance (the power less the mean's) from all of its
// samples. Chunks are counted along the stream, so the way it is cut into
// blocks changes nothing.
//
// Until the means have settled (64 measured chunks) every chunk is measured;
// from then on one chunk in 16 (by its place in the stream), which keeps the
// cost of the tracking a small part of the idle stream's, the estimate
// following over about 64 Ki samples.
//
// Only the idle channel measures the offset. A PPDU's 64-sample means are
// not zero (its near-DC tones leak into them), so a chunk whose variance rises
// above twice the running variance of the chunks measured (a PPDU, or part of
// one, well above the noise) holds the estimate as it is, and neither moves it
// nor counts towards switching removal on; a PPDU too weak to be held moves it
// by no more than the noise does. The measured chunks give a running mean of
// their means, powers and variances (a plain mean over the first 64 chunks,
// then an exponential one over about 4096 samples). A chunk with less than half
// of the running variance starts the means again from itself (the stream began
// inside a PPDU or the noise fell), and so does a hold of more chunks than the
// longest PPDU at any bandwidth spans (the channel stays louder).
//
// An offset far below the noise is harmless, and is left alone, so that a
// clean stream reaches the history untouched. Once, after 4 measured chunks,
// the offset of a column has reached 1/16 of the power of the rest of its idle
// signal (12 dB below it), every later sample of that column has the estimate
// of the chunks before its own taken off, for the rest of the stream; the
// samples of the same block before that point have the estimate of that point
// taken off, so that a stream that starts with an offset has it removed from
// its first sample on (block sizes change this start only).
#pragma once

#include <cstdint>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

class DcOffsetTracker {
public:
    // Samples per chunk, chunks over which the running mean settles, and
    // measured chunks before an offset can count as present.
    static constexpr int kChunk = 64;
    static constexpr int kSettlingChunks = 64;
    static constexpr int kFirstDecision = 4;
    // Held chunks in a row after which the means start again: 2^21 samples,
    // more than the longest PPDU (5.484 ms) spans at 320 MHz.
    static constexpr std::int64_t kLongestHold = std::int64_t{1} << 15;
    // Once settled, the chunks measured: one in this many.
    static constexpr std::int64_t kSettledMeasureEvery = 16;

    // Forgets every estimate (a new stream).
    void restart();
    // The block with the offsets of the columns that have one taken off: the
    // block itself while no column has (nothing copied), else `out`. The
    // estimates follow the block; a change of column count restarts them.
    // `parts`, when given, are the block's samples as 16-bit parts (re, im,
    // row by row, column by column), from which the chunks are measured.
    const coder::array<creal32_T, 2>& process(const coder::array<creal32_T, 2>& block,
                                              coder::array<creal32_T, 2>& out,
                                              const std::int16_t* parts = nullptr);
    // The estimate of column c (0-based) after the last block; 0 before any.
    creal32_T estimate(int column) const;
    // Whether column c has its offset taken off.
    bool removing(int column) const;
    // For benchmarks that weigh the tracker's cost: while off, every tracker
    // in the process passes its blocks untouched and tracks nothing.
    static void setTrackingForBenchmarks(bool on);

private:
    struct Column {
        double re = 0;
        double im = 0;
        double power = 0;
        double variance = 0;
        std::int64_t chunks = 0;  // measured chunks counted in the means, at most kSettlingChunks
        std::int64_t held = 0;    // chunks held in a row
        std::int64_t closed = 0;  // chunks of the stream so far
        bool measuring = true;    // whether the chunk under way is measured
        bool removing = false;
        // Sums of the chunk under way (the parts and their squares, in lanes
        // by place in the chunk) and the samples it has so far.
        float sum[ZD::kDcChunkSums]{};
        int filled = 0;
    };
    // The samples of a column as the chunks are measured from: x, or the
    // same samples converted from their 16-bit parts a chunk at a time.
    struct Measured {
        const creal32_T* x;
        const std::int16_t* parts;
        creal32_T converted[kChunk];
        // Samples i .. i + n - 1 (n at most kChunk).
        const creal32_T* at(int i, int n);
    };
    // Adds count samples of x to the chunks of c; when y is given, also
    // writes them there with the offset taken off. Without y it stops after
    // the chunk that switches removal on. Returns the samples added.
    static int track(Column& c, const creal32_T* x, const std::int16_t* parts, creal32_T* y, int count);
    // Closes n chunks not measured (a hold goes on over them).
    static void passChunks(Column& c, int n);
    // x[0..n-1] with the column's estimate of this moment taken off, into y.
    static void takeOffEstimate(const Column& c, const creal32_T* x, creal32_T* y, int n);
    // Takes a closed chunk's totals (ZD::dcChunkReduce) into the estimate.
    static void closeChunk(Column& c, const float totals[ZD::kDcChunkTotals]);
    std::vector<Column> columns_;
};
