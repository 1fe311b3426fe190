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

// Set-up and restarts; false when the stream state could not be set up (then
// no stage may run).
bool prepareStream(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                   const RxDecodingParameters& options, RxRoadState& road, RxStateHolder& holder);

// Takes the block in: the rows not appended before, conditioned.
void takeBlockIn(ReceiveStep& step, const coder::array<creal32_T, 2>& samples);
