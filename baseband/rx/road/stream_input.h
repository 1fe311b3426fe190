// The receive road's front door: the one-time set-up of an engine, stream
// restarts, hardware-index continuity (rows seen before are dropped, a gap
// restarts the stream) and the conditioning chain in front of the history
// (simulated IQ imbalance, carrier offset and sampling offset), then the
// append.
#pragma once

#include "baseband/rx/road/receive_step.h"

// Whether a step may run at all on these options: a bandwidth of 20, 40, 80,
// 160 or 320 MHz, finite, positive sample rate and resampling ratio, and a
// simulated sampling offset that leaves the rate finite and positive.
bool receiveOptionsSupported(const RxDecodingParameters& options);

// Set-up and restarts (on request, on a new bandwidth or antenna count, and
// for samples after the end of the input); false when the stream state could
// not be set up (then no stage may run).
bool prepareStream(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                   const RxDecodingParameters& options, RxRoadState& road, RxStateHolder& holder);

// Where the rows of the next block of `rows` rows and `columns` columns go
// in the history, when that block would be taken in as it is (one column, no
// restart, no rows seen before, no simulated impairment) in one run of rows
// already allocated; else null. A caller may write the block there itself
// (converting it on the way, one pass less over the samples), then pass a view
// of those rows: the append finds them in place. Nothing may run on the engine
// in between.
creal32_T* historyRowsForNextBlock(ZuvevuriruZedudored* instance, const RxDecodingParameters& options,
                                   std::int64_t rows, int columns);

// Takes the block in: the rows not appended before, conditioned. A block
// that ends the input marks the stream ended. The block appended, as it is
// seen outside the history (the caller's samples, or their 16-bit `parts`
// where it went in unchanged, with their `runSums` where given), is kept in
// step.appended for the stages of the step.
void takeBlockIn(ReceiveStep& step, const coder::array<creal32_T, 2>& samples,
                 const std::int16_t* parts = nullptr, const std::uint32_t* runSums = nullptr);

// The last rows of a window reaching `pastEnd` rows past the end of a PPDU
// that the end of the input lets it do without (see demandedWindowReady): the
// rows past the end, and the PPDU's own last 0.4 us (half an L-STF period),
// by which the timing may place the PPDU late (as a resampled input does).
std::int64_t rowsSpareAtInputEnd(const ReceiveStep& step, std::int64_t pastEnd);

// The most input rows that one step takes in: a quarter of what the history
// holds, in rows of the input (merged capture pairs become a stream of twice
// their rate, resampled by the ratio first), so that a PPDU of the longest
// duration begun before them is still held when they are appended. 0 for
// options no step runs on. A longer block is taken in over several steps.
std::int64_t rowsPerReceiveStep(const RxDecodingParameters& options, int columns);
// The input rows the history holds at most; a block longer than this would
// lose its oldest rows if taken in at once.
std::int64_t inputRowsHeld(const RxDecodingParameters& options, int columns);
