// A waveform call that must be refused: run on an output of three rows, it
// throws std::invalid_argument whose message contains the reason.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace txtest {

// The output as the refused call left it, for the caller's check.
inline ZD::coder::array<creal_T, 2> refusedOutput(const char* reason,
                                                  const std::function<void(ZD::coder::array<creal_T, 2>&)>& run)
{
    ZD::coder::array<creal_T, 2> y;
    y.set_size(3, 1);
    try {
        run(y);
        ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
    return y;
}

}  // namespace txtest
