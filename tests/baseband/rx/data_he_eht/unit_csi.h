// A CSI of 1 for every subcarrier, symbol and stream of equalised symbols:
// the soft values as the demapper gives them, unweighted.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

inline ZD::coder::array<float, 3> unitCsi(const ZD::coder::array<creal32_T, 3>& symbols)
{
    ZD::coder::array<float, 3> csi;
    csi.set_size(symbols.size(0), symbols.size(1), symbols.size(2));
    for (float& v : csi) v = 1.0f;
    return csi;
}
