/*
 * Resizes the caller's arrays so that nothing of an earlier PPDU stays readable in them, while
 * phase and slope keep one entry that can be read as usual.
 */
#include "baseband/rx/data/data_field_empty.h"

namespace ZD::wlan::internal {

void emptyDataFieldOutputs(int symbolRows, int streams, coder::array<signed char, 1>& psdu,
                           coder::array<signed char, 1>& scramblerSeed, coder::array<creal32_T, 3>& eqDataSym,
                           coder::array<float, 1>& phase, coder::array<float, 1>& slope)
{
    psdu.set_size(0);
    scramblerSeed.set_size(0);
    eqDataSym.set_size(symbolRows, 0, streams);
    phase.set_size(1);
    slope.set_size(1);
    phase[0] = 0.0f;
    slope[0] = 0.0f;
}

}  // namespace ZD::wlan::internal
