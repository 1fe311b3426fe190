#include "baseband/tx/data_he_eht/he_cyclic_shift.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/waveform/number_text.h"

namespace ZD::wlan::internal {

namespace {

constexpr int kMaxStreams = 8;

[[noreturn]] void refuse(const std::string& what)
{
    throw std::invalid_argument("HE cyclic shift: " + what);
}

double heFftLength(double bandwidthMHz)
{
    for (double b : {20.0, 40.0, 80.0, 160.0, 320.0}) {
        if (bandwidthMHz == b) return b / 20.0 * 256.0;
    }
    refuse("bandwidth " + numberText(bandwidthMHz) + " MHz");
}

bool isWholeIn(double v, double lo, double hi)
{
    return v >= lo && v <= hi && v == std::floor(v);
}

}  // namespace

void heCyclicShift(const coder::array<creal_T, 3>& x, double bandwidthMHz, const coder::array<double, 1>& k,
                   const coder::array<double, 1>& streamNumbers, coder::array<creal_T, 3>& y)
{
    const double fftLength = heFftLength(bandwidthMHz);
    const int pages = streamNumbers.size(0);
    if (pages == 0) refuse("no stream numbers");
    if (pages != x.size(2)) {
        refuse(std::to_string(pages) + " stream numbers for " + std::to_string(x.size(2)) + " streams");
    }
    const double count = streamNumbers[pages - 1];
    if (!isWholeIn(count, 1.0, kMaxStreams)) refuse("stream count " + numberText(count) + " outside 1..8");
    coder::array<double, 1> table;
    b_getCyclicShiftVal(count, bandwidthMHz, table);
    coder::array<double, 1> shifts;
    shifts.set_size(pages);
    for (int s = 0; s < pages; ++s) {
        const double n = streamNumbers[s];
        if (!isWholeIn(n, 1.0, count)) {
            refuse("stream number " + numberText(n) + " outside 1.." + numberText(count));
        }
        shifts[s] = table[static_cast<int>(n) - 1];
    }
    cyclicShift(x, shifts, fftLength, k, y);
}

}  // namespace ZD::wlan::internal
