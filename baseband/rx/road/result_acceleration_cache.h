// Result scratch of the receive road that outlives one PPDU: the arrays the
// result collection fills for every decoded PPDU, shaped once per engine and
// grown in place afterwards.
#pragma once

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

struct ResultAccelerationCache {
    ZD::coder::array<float, 2> levels;
    ZD::coder::array<unsigned char, 1> bytes;
    ZD::coder::array<ZD::ByteVectorCell, 2> mpdus;
    ZD::coder::array<creal32_T, 3> channel;
    ZD::coder::array<ZD::SingleComplexCubeCell, 2> channelBlocks;
    ZD::coder::array<ZD::SingleComplexCubeCellRow, 1> userChannelBlocks;
};

// First shapes: levels 0 x 0 and bytes empty; one MPDU cell holding an empty
// vector; the channel 1 x 1 x 1 holding 0, one block cell holding that array
// and one user cell holding a 1 x 1 block cell of it; the engine's HE RU
// memo holds the 20 MHz full-band RU of the default HE SU configuration.
// Calling it again gives the same shapes.
void buildRxDecodingCacheStructs(ZuvevuriruZedudored* instance, ResultAccelerationCache& cache);
