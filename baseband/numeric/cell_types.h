// Cell entries of the generated code: records of one array member, copied by
// value (a copy owns its own storage).
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <cstdint>

namespace ZD {

struct cell_wrap_0 {
    coder::array<float, 2> f1;
};

struct cell_wrap_1 {
    coder::array<unsigned char, 1> f1;
};

struct cell_wrap_2 {
    coder::array<cell_wrap_1, 2> f1;
};

struct cell_wrap_3 {
    coder::array<creal32_T, 3> f1;
};

struct cell_wrap_4 {
    coder::array<cell_wrap_3, 2> f1;
};

struct cell_wrap_5 {
    coder::array<std::int16_t, 2> f1;
};

struct cell_wrap_7 {
    coder::array<double, 2> f1;
};

struct cell_wrap_8 {
    coder::array<double, 2> f1;
};

struct cell_wrap_9 {
    coder::array<cell_wrap_8, 2> f1;
};

struct cell_wrap_10 {
    coder::array<signed char, 1> f1;
};

struct cell_wrap_46 {
    coder::array<double, 1> f1;
};

}  // namespace ZD
