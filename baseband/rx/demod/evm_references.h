// The 802.11 reference constellations the EVM measurement decides against:
// BPSK and Gray-labelled square QAM of 4 to 4096 points at unit average power,
// point k carrying label k, with the magnitude of the outermost level and the
// step between adjacent levels of each. Built on first use, per engine.
#pragma once

#include <array>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

struct EvmReferences {
    creal_T bpskPoints[2]{};
    std::array<coder::array<creal_T, 1>, 6> qamPoints;  // 4, 16, ..., 4096 points
    std::array<float, 7> edgeOffset{};  // BPSK first
    std::array<float, 7> levelStep{};
    bool built = false;
    // The squared error of every point of one measurement (kept between calls).
    std::vector<float> squaredErrors;
};

// Fills the references once; later calls change nothing.
void buildEvmReferences(EvmReferences& references);

// Sizes the six square references; marks them as not built.
void calculateEVM_emx_init(ZuvevuriruZedudored* instance);
void calculateEVM_init(ZuvevuriruZedudored* instance);

namespace ZD {

// Reference constellations in label order: 64, 256, 1024 and 4096 points.
void wlanReferenceSymbols(coder::array<creal_T, 1>& out);
void b_wlanReferenceSymbols(coder::array<creal_T, 1>& out);
void c_wlanReferenceSymbols(coder::array<creal_T, 1>& out);
void d_wlanReferenceSymbols(coder::array<creal_T, 1>& out);

}  // namespace ZD
