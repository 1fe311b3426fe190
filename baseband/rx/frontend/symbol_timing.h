// Fine symbol timing: where the L-LTF begins inside a short window, by
// matched filtering against the stored time-domain L-LTF and taking the
// strongest response. The references (one per bandwidth and input rate) are
// built once per engine, on the first estimate, in single precision.
#pragma once

#include <array>
#include <cstdint>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

struct FineTimingReferences {
    static constexpr int kNumRatios = 8;
    static constexpr int kNumBandwidths = 5;  // 20, 40, 80, 160, 320 MHz
    // Whether slotBuilt tells which slots are built (cleared with the engine's
    // references); a slot is built when a receiver first asks for it.
    bool built = false;
    std::array<std::array<bool, kNumBandwidths>, kNumRatios> slotBuilt{};
    // [ratio][bandwidth]; empty where no reference exists.
    std::array<std::array<coder::array<creal32_T, 1>, kNumBandwidths>, kNumRatios> slots;
    // The reference last built on the spot for a ratio outside the slots, and
    // the bandwidth and ratio it was built for (a ratio of 0: none yet).
    coder::array<creal32_T, 1> onTheSpot;
    double onTheSpotMHz = 0.0;
    double onTheSpotRatio = 0.0;
};

// Builds every reference whose input rate (bandwidth x oversampling) is at
// most 400 MHz: 20 .. 160 MHz from the legacy L-LTF, 320 MHz (nominal rate
// and 1.25 times it) from the EHT one.
void buildFineTimingReferences(ZuvevuriruZedudored* instance, FineTimingReferences& references);

// The stored reference for a bandwidth and rate ratio (baseband samples per
// input sample), or null when none is stored for them.
const coder::array<creal32_T, 1>* fineTimingReference(const FineTimingReferences& references, double bandwidthMHz,
                                                      double rateRatio);

// offsets: the 0-based positions O .. O + P (P = input samples in 0.2 us) at
// which the correlation energy equals its maximum, O the first; empty when the
// window is shorter than the reference or no reference exists for the
// bandwidth and ratio.
void fastSymbolTimingEstimate(const FineTimingReferences& references, const coder::array<creal32_T, 2>& window,
                              const coder::array<char, 2>& cbw, double rateRatio,
                              coder::array<std::int64_t, 2>& offsets);
// On the engine's references; the one of this bandwidth and ratio is built
// first when needed, the others not. A ratio outside the stored ones (1, 0.8,
// 0.66 +- 0.01, 0.5, 0.4, 0.25, 0.2, 0.1), or one whose input rate for the
// bandwidth exceeds 400 MHz, takes an EHT L-LTF reference of the bandwidth
// sampled at the input rate, built on the spot and kept until another
// bandwidth or ratio asks for one.
void fastSymbolTimingEstimate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& window,
                              const coder::array<char, 2>& cbw, double rateRatio,
                              coder::array<std::int64_t, 2>& offsets);
// The same, and laterPeak: the latest position up to P after O that is a peak
// of its own (no less energy than the position before it) with at least half
// the maximum energy, or -1 for none. A further transmit antenna sends its
// L-LTF cyclically shifted ahead by up to 200 ns, a copy of the peak up to P
// positions before the field's start that the channel can make the
// strongest; a second path gives a later peak too, so which one starts the
// field is for the caller to tell from the samples before it.
void fastSymbolTimingEstimate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& window,
                              const coder::array<char, 2>& cbw, double rateRatio,
                              coder::array<std::int64_t, 2>& offsets, std::int64_t& laterPeak);
// Clears the engine's references-built flag.
void fastSymbolTimingEstimate_init(ZuvevuriruZedudored* instance);
