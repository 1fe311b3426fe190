// Whether a stretch of samples still belongs to the L-STF: it repeats the
// samples one L-STF period before it. Where the L-LTF has begun, or a path's
// L-LTF has, the stretch no longer repeats.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

// Rows [from, to) of x (rows = samples, columns = antennas) against the rows
// `period` before them, once the turn the carrier offset gives over a period
// (measured on rows [from - period, from) against the period before them) is
// taken off: true when what is left is at least 9 dB below the power of the
// two. Needs period <= from - period and from < to <= rows.
bool repeatsShortTraining(const coder::array<creal32_T, 2>& x, int period, int from, int to);
