// What the signalling and data stages of every format share: field index
// look-ups, the PPDU's end once its signalling is known, the length limit,
// reading a window at the nominal rate with the CFO removed, and the
// per-user MPDU, EVM and CSI bookkeeping of a decoded data field.
#pragma once

#include <cstdint>

#include "baseband/config/parameters/field_indices.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/road/receive_step.h"

// Last sample index (1-based) of a field, 0 when it has no rows.
std::int64_t fieldLast(const ZD::FieldRows& rows);
// First sample index (1-based) of a field, 0 when it has no rows.
std::int64_t fieldFirst(const ZD::FieldRows& rows);

// A nominal-rate length in input samples (the rate divisor applied, rounded).
std::int64_t inputSamples(const ReceiveStep& step, std::int64_t nominal);

// The input samples past a PPDU's end that its data stage's window reaches:
// five symbols. The FFT windows of pilot-tracked symbols move late by at most
// one sample a symbol and read into them; the other rows are consumed with the
// window, and the search goes on after them. Once the input has ended the
// window is read without them (see rowsSpareAtInputEnd).
std::int64_t dataLookAhead(const ReceiveStep& step);

// Records the PPDU's length (nominal samples from the L-STF) and its hardware
// end; true when the options ask for it to be reported without decoding
// (skipLongPPDUs with a limit of 0, or a limit below the PPDU's duration).
bool setPPDULengthAndCheckLimit(ReceiveStep& step, std::int64_t ppduLength);

// The demanded window, consumed, at the nominal rate and rotated by -CFO;
// only the rows in `read` are rotated, the others are zero.
void readRotatedWindow(ReceiveStep& step, coder::array<creal32_T, 2>& out, WindowRows read = {});
// The end (0-based, exclusive) of the window rows that a pilot-tracked
// segment of `symbols` symbols of `symbolLength` samples from window row
// `start` (1-based) reads: its FFT window moves by at most one sample a
// symbol, so it reads through row start + n L + n - 2 at most.
std::int64_t trackedRowsEnd(std::int64_t start, std::int64_t symbols, std::int64_t symbolLength);

// The same rotated window written below `head` rows of every column of `out`,
// which is sized to head + the window's rows; the caller fills the first rows.
void readRotatedWindowAfter(ReceiveStep& step, int head, coder::array<creal32_T, 2>& out, WindowRows read = {});

// Rows [first, last] (1-based, inclusive, clamped to the signal) of a
// samples x antennas signal.
void copyRows(const coder::array<creal32_T, 2>& in, std::int64_t first, std::int64_t last,
              coder::array<creal32_T, 2>& out);
// The same rows as a view into `in` when it has one column (they are then
// contiguous), else copied into `copy`; `view` is only ever a view.
const coder::array<creal32_T, 2>& rowsOf(const coder::array<creal32_T, 2>& in, std::int64_t first, std::int64_t last,
                                         coder::array<creal32_T, 2>& view, coder::array<creal32_T, 2>& copy);

// Field rows made 0-based sample indices (starts and ends, column by column).
void zeroBasedIndices(const ZD::FieldRows& rows, coder::array<std::uint32_t, 2>& out);

// Subcarrier indices rounded to int16, as a row.
void roundedSubcarriers(const coder::array<double, 1>& indices, coder::array<std::int16_t, 2>& out);

// The occupied subcarriers of the HT and VHT training and data fields of the
// received bandwidth, as CSI subcarrier indices.
void htVHTCSISubcarriers(ReceiveStep& step, coder::array<std::int16_t, 2>& out);

// The subcarriers of the L-LTF channel estimate (52 per 20 MHz subchannel),
// as CSI subcarrier indices. The legacy tone set of the stream state also
// holds the four extra L-SIG tones of the later formats, which the L-LTF
// estimate does not cover.
void legacyCSISubcarriers(ReceiveStep& step, coder::array<std::int16_t, 2>& out);

// 400 for the guard-interval text "Short", else 800.
std::int16_t guardIntervalNsOf(const coder::array<char, 2>& text);

// The MPDUs of a decoded PSDU into the user: split by the delimiter walk of
// `variant` when aggregated, else the PSDU as one MPDU; every MPDU's FCS is
// checked and a failure flags it. A PSDU in which no MPDU is found is kept as
// one flagged MPDU.
void storeUserMPDUs(ReceiveStep& step, DecodedUser& user, const coder::array<signed char, 1>& psdu, bool aggregated,
                    DelimiterVariant variant);
