// Steps the HE and EHT data fields share once the users' points are made:
// the RU's users' points and pilots collected on their space-time streams,
// the RU grid with data and pilot tones in the RU's tone order, per-stream
// cyclic shifts, spatial mapping, power scaling and placement on the channel
// grid; the normalisation over all RUs, the guard interval, and the OFDM
// modulation of the channel grid.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data_he_eht/he_eht_data_context.h"

namespace ZD::wlan::internal {

// The RU's stream points [nsd x nsym x nsts] and pilots [nsp x nsym x nsts]
// in the scratch, all zero: streams of users without data stay so.
void startRuStreams(int nsd, int nsp, int nsym, int nsts, HeEhtDataScratch& w);

// The user's points (w.userPoints) and pilots (w.userPilots) onto the RU's
// streams offset, offset + 1, ... Refused with std::invalid_argument naming
// the counts: shapes other than the RU's tones and symbols, and streams
// beyond the RU's.
void putUserStreams(int offset, HeEhtDataScratch& w);
// The same for the one user of an RU of nsd data and nsp pilot tones in nsym
// symbols on nsts streams: a user on every stream hands its points and
// pilots over by exchanging arrays, so neither is zeroed nor copied.
void takeOnlyUserStreams(int nsd, int nsp, int nsym, int nsts, HeEhtDataScratch& w);

// The RU grid of ru.subcarriers rows: the stream points on w.dataRows and
// the pilots on w.pilotRows (0-based rows in the RU's tone order), then
// per-stream cyclic shifts, spatial mapping, times `scale`, into the RU's
// rows of w.fftGrid. Refused with std::invalid_argument: row counts other
// than the points' and pilots', and Direct mapping of a stream count other
// than the transmit chains. `normalPoints` tells that every part of every
// point is a normal number (see fillDataGrid).
void placeRuStreams(const HeTrainingPlan& plan, const HeTrainingRU& ru, double scale, HeEhtDataScratch& w,
                    bool normalPoints = false);

// x / sqrt(sum over i of a(i)^2 b(i)), a one-entry row standing for every i.
// Refused with std::invalid_argument: rows of different lengths neither of
// which has one entry, and a sum that is not positive (no RU, no tones or no
// power), which would divide by zero.
double binary_expand_op_50(double x, const coder::array<double, 2>& a, const coder::array<double, 2>& b);

// Cyclic-prefix samples of the data symbols: bandwidth (MHz) x the guard
// interval, which is 0.8 or 1.6 us when it equals them and 3.2 us otherwise.
double heEhtCyclicPrefix(double bandwidthMHz, double guardInterval);

// w.fftGrid as [nfft x nsym x chains] of zeros.
void startChannelGrid(int nfft, int nsym, int chains, HeEhtDataScratch& w);
// The rows of a grid of the plan's FFT length that none of its RUs places
// (0-based, rising). Refused with std::invalid_argument naming the value: an
// RU subcarrier outside the grid.
void idleGridRows(const HeTrainingPlan& plan, coder::array<int, 1>& rows);
// w.fftGrid as [nfft x nsym x chains] with zeros on the idle rows only, for a
// caller that places RUs over every other row.
void startChannelGridOutside(int nfft, int nsym, int chains, const coder::array<int, 1>& idleRows,
                             HeEhtDataScratch& w);

// OFDM modulation of w.fftGrid with `cp` samples of prefix, every sample
// multiplied by `factor`: into ctx.into when it is set, else into `y`.
void modulateChannelGrid(HeEhtDataContext& ctx, double cp, double factor, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
