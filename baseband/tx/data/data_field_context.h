// What the data-field generators work with: the FFT plan caches and the LDPC
// codec cache they reach through the modulator and the encoder, and the
// transmit scratch whose buffers they reuse from one PPDU to the next (they
// grow to the largest PPDU seen). One context serves one thread at a time.
#pragma once

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

struct DataFieldScratch {
    coder::array<signed char, 1> dataBits;
    coder::array<signed char, 1> scrambled;
    coder::array<signed char, 1> encoderInput;
    coder::array<signed char, 2> coded;
    coder::array<signed char, 2> parsed;
    coder::array<signed char, 3> segments;
    coder::array<signed char, 3> interleaved;
    coder::array<creal_T, 3> points;
    coder::array<creal_T, 3> spaceTimeStreams;
    coder::array<creal_T, 3> userStreams;
    coder::array<creal_T, 3> grid;
    coder::array<creal_T, 3> mapped;
    coder::array<double, 3> pilots;
};

struct DataFieldContext {
    ZD::coder::internal::fft::fftw::FftPlanState& plans;
    LdpcCodecCache& ldpc;
    DataFieldScratch& scratch;
};

// The engine's plan and codec caches with the given scratch.
DataFieldContext dataFieldContext(ZuvevuriruZedudored* inst, DataFieldScratch& scratch);

}  // namespace ZD::wlan::internal
