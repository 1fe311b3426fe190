// Input arrays shared by the transmit tests and benchmarks: a row of values
// and a column of data bits in a fixed pattern.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "tests/baseband/config/config_test_util.h"

namespace txtest {

using zdtest::row;

// n data bits as a column, bit i = (7 i + i / 3) mod 2.
inline ZD::coder::array<double, 2> bitsOf(int n)
{
    ZD::coder::array<double, 2> b;
    b.set_size(n, 1);
    for (int i = 0; i < n; ++i) b[i] = (i * 7 + i / 3) % 2;
    return b;
}

}  // namespace txtest
