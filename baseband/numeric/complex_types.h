// Complex scalars of the baseband: plain records, so arrays of them are POD.
#pragma once

#include <cstdint>

struct creal_T {
    double re;
    double im;
};

struct creal32_T {
    float re;
    float im;
};

struct cint16_T {
    std::int16_t re;
    std::int16_t im;
};
