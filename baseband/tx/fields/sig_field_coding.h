// Steps shared by the fixed-length SIG fields (L-SIG, HT-SIG, VHT-SIG-A):
// subfield packing, rate-1/2 convolutional coding with interleaving per
// 48-bit symbol, the legacy tone plan of every 20 MHz subchannel, and the
// rotation, per-chain shifts, modulation and scaling of the two-symbol fields.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/sig_field_scratch.h"

namespace ZD::wlan::internal {

inline constexpr int kSigBitsPerSymbol = 48;

// The value truncated to an integer (two's complement when negative; 0 when
// not finite) and its `width` low bits written least significant first.
void putBits(std::span<signed char> bits, int first, double value, int width);

// Encodes the information bits from state 0 (2 coded bits each) and
// interleaves every block of 48 coded bits. `interleaved` has twice the size
// of `info`, a multiple of 48.
void encodeSigBits(std::span<const signed char> info, std::span<signed char> interleaved);

// The legacy SIG tone plan of a bandwidth (52 tones per 20 MHz subchannel).
struct LegacySigGeometry {
    coder::array<double, 1> active;
    coder::array<double, 1> bins;
    coder::array<double, 1> binsCopy;
    coder::array<double, 1> dataPositions;
    coder::array<double, 1> pilotPositions;
    double sampleRate = 0.0;
    double cpLength = 0.0;
    double numSubchannels = 0.0;
    double numTones = 0.0;
    double fftLength = 0.0;
};
// The plan of "CBW20", "CBW40", "CBW80" and "CBW160" is built once and never
// changes (the reference returned); any other text is worked out into `own`.
// A five-character text is read as its five characters.
const LegacySigGeometry& legacySigGeometry(const coder::array<char, 2>& bandwidth, LegacySigGeometry& own);
const LegacySigGeometry& legacySigGeometry(const char bandwidth[5], LegacySigGeometry& own);
inline const LegacySigGeometry& legacySigGeometry(const std::array<char, 5>& bandwidth, LegacySigGeometry& own)
{
    return legacySigGeometry(bandwidth.data(), own);
}

// Writes one symbol into the FFT-length column: the 48 values on the data
// tones of every subchannel, +1, +1, +1, -1 on its pilots, zero elsewhere.
void placeSigSymbol(const LegacySigGeometry& g, std::span<const creal_T> values, creal_T* column);

// A two-symbol SIG field from its 96 mapped values: the symbols on the tone
// plan, rotated per subchannel, copied to every chain with its cyclic shift,
// modulated and scaled to unit total power: [2 (N + CP) x chains]. Works in
// `scratch` (its `shifts` may be the `shifts` read).
void modulateTwoSymbolSig(coder::internal::fft::fftw::FftPlanState& plans, const LegacySigGeometry& g,
                          std::span<const creal_T> values, int chains, const coder::array<double, 1>& shifts,
                          SigFieldScratch& scratch, coder::array<creal_T, 2>& y);

// A two-symbol SIG field from its 48 information bits with bits 0-33 set: the
// CRC-8 of bits 0-33 into bits 34-41, coding and interleaving, BPSK with the
// second symbol (and the first when `firstQuadrature`) rotated to QBPSK, then
// modulateTwoSymbolSig.
void twoSymbolSigField(coder::internal::fft::fftw::FftPlanState& plans, std::span<signed char> bits,
                       bool firstQuadrature, const LegacySigGeometry& g, int chains,
                       const coder::array<double, 1>& shifts, SigFieldScratch& scratch, coder::array<creal_T, 2>& y);

// twoSymbolSigField of a copy of `info`, or the field `kept` holds when it was
// built from the same inputs; a field built afresh is kept.
void keptTwoSymbolSigField(KeptSigField& kept, coder::internal::fft::fftw::FftPlanState& plans,
                           std::span<const signed char, KeptSigField::kInfoBits> info, bool firstQuadrature,
                           const LegacySigGeometry& g, std::string_view bandwidth, int chains,
                           const coder::array<double, 1>& shifts, SigFieldScratch& scratch,
                           coder::array<creal_T, 2>& y);

// Multiplies every real and imaginary part by `numerator` and divides it by
// sqrt(`radicand`).
void scaleField(coder::array<creal_T, 2>& y, double numerator, double radicand);

// The transmit chains of a configuration, refused when not a positive count.
int transmitChains(double numTransmitAntennas);

}  // namespace ZD::wlan::internal
