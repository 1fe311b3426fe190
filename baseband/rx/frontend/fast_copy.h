// Row-range copies out of a samples x antennas block: out gets the rows of
// the range (1-based, inclusive) with all columns. A range that reaches
// outside the source gives zeros for the rows it misses.
#pragma once

#include <cstdint>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

// Rows first..last (int64 bounds): every other member forwards to this one.
void fastCopy(const coder::array<creal32_T, 2>& source, std::int64_t first, std::int64_t last,
              coder::array<creal32_T, 2>& out);
// Rows 1..n.
void b_fastCopy(const coder::array<creal32_T, 2>& source, unsigned int n, coder::array<creal32_T, 2>& out);
// Rows first..end.
void fastCopy(const coder::array<creal32_T, 2>& source, unsigned int first, coder::array<creal32_T, 2>& out);
void fastCopy(const coder::array<creal32_T, 2>& source, unsigned int first, unsigned int last,
              coder::array<creal32_T, 2>& out);
// Row count round(last - first) + 1.
void fastCopy(const coder::array<creal32_T, 2>& source, unsigned int first, double last,
              coder::array<creal32_T, 2>& out);
void fastCopy(const coder::array<creal32_T, 2>& source, double first, coder::array<creal32_T, 2>& out);
// Row count last - first + 1, truncated.
void fastCopy(const coder::array<creal32_T, 2>& source, double first, double last,
              coder::array<creal32_T, 2>& out);
void fastCopy(const coder::array<creal32_T, 2>& source, std::int64_t first, coder::array<creal32_T, 2>& out);
// Elements first..end of a float column, as a column block.
void fastCopy(const coder::array<float, 1>& source, double first, coder::array<float, 2>& out);
// The first page of a d1 x d2 x d3 array.
void fastCopy(const coder::array<creal32_T, 3>& source, coder::array<creal32_T, 2>& out);
