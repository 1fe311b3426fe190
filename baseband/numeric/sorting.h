// Stable ascending sorts of numeric vectors (every NaN after all numbers, equal
// values and -0/+0 in input order), with the 1-based permutation that produced
// them; the row comparison used for sorting matrix rows; and the sorted
// insertion that keeps the k smallest values of a stream.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::coder::internal {

// Sorts the column in place; idx[k] is the 1-based input position of x[k].
void sort(coder::array<int, 1>& x, coder::array<int, 1>& idx);
void sort(coder::array<double, 1>& x);
void sort(coder::array<double, 1>& x, coder::array<int, 1>& idx);
// The same for a 1 x n row (first extent not read); idx becomes 1 x n.
void sort(coder::array<double, 2>& x, coder::array<int, 2>& idx);

// The block merge sort on one column: sorts x in place and writes idx.
void b_sortIdx(coder::array<double, 1>& x, coder::array<int, 1>& idx);

// The stable ascending permutation of x (x unchanged).
void sortIdx(const coder::array<double, 1>& x, coder::array<int, 1>& idx);
void sortIdx(const coder::array<double, 2>& x, coder::array<int, 2>& idx);

// Merges the presorted runs (length 2^preSortLevel) of x[offset .. offset+n-1]
// into one sorted run, moving idx alongside. The work arrays hold at least n
// entries.
void merge_block(coder::array<int, 1>& idx, coder::array<int, 1>& x, int offset, int n, int preSortLevel,
                 coder::array<int, 1>& iwork, coder::array<int, 1>& xwork);
void merge_block(coder::array<int, 2>& idx, coder::array<double, 2>& x, int offset, int n, int preSortLevel,
                 coder::array<int, 1>& iwork, coder::array<double, 1>& xwork);

// True when row idx1 of v may stand before row idx2 (1-based rows) under the
// column list dir: |dir[k]| is a 1-based column, its sign the direction.
bool sortLE(const coder::array<double, 2>& v, const coder::array<int, 2>& dir, int idx1, int idx2);
// The same over columns 1 and 2, both ascending.
bool sortLE(const coder::array<double, 2>& v, int idx1, int idx2);

// Inserts (x, ix) into the ascending list b[0 .. nb-1] (NaNs last) behind every
// equal entry, keeping at most m entries; idx carries the positions.
void sortedInsertion(float x, int ix, coder::array<float, 2>& b, int& nb, int m, coder::array<int, 2>& idx);

}  // namespace ZD::coder::internal
