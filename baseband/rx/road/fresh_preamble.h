// A fresh preamble inside the span a PPDU claims: the L-LTF tests shared by
// the search after a failed PPDU and the search while a PPDU waits for the
// rest of its samples.
#pragma once

#include <cstdint>

#include "baseband/rx/road/receive_step.h"

// Whether an L-LTF starts at `at` of the window (whose first antenna holds
// two symbols from it): its two long symbols repeat, and they do not repeat
// at the short training period as the L-STF does.
bool looksLikeLLTF(const coder::array<creal32_T, 2>& window, std::int64_t at, std::int64_t symbol);

// The earliest L-LTF start taken for a PPDU starting inside the current one:
// past the current PPDU's own L-LTF and its fine-timing margin, its own L-LTF
// being the later of the one it was started at and the one the timing
// refinement moved it to.
std::int64_t earliestLaterLLTF(const RxStateHolder& h, std::int64_t symbol);

// The stream index of the L-LTF fine timing finds in the held samples
// [first, last] (read into `window`, timing into `timing`), where it starts
// no later than `latest`, leaves two symbols in the window and repeats as an
// L-LTF does; -1 otherwise.
std::int64_t fineTimedLLTF(ReceiveStep& step, std::int64_t first, std::int64_t last, std::int64_t latest,
                           coder::array<creal32_T, 2>& window, coder::array<std::int64_t, 2>& timing);

// While the current PPDU, its length known, waits for samples past those
// appended: the samples of its span that arrived since the last search are
// searched for the L-LTF of a PPDU starting inside it, one whose two long
// symbols repeat (so it stands well above whatever it overlays) and whose
// own L-SIG passes its checks. Such a start means the waiting PPDU was cut
// or overrun: it is given up, its summary written with the flag of a PPDU
// cut by a fresh preamble, and the new start is taken up on the next call,
// as a start found after a failed PPDU is. True when that happened.
// A PPDU whose L-SIG was misread at a timing merged with a copy's claims a
// span past the end of a recording; the copy is found here, not only once
// the claimed span has passed.
bool restartOnFreshPreamble(ReceiveStep& step);
