// Numeric core of CSI preprocessing: removes the cyclic-shift delay of every
// space-time stream, unwraps the phase along the tones, interpolates magnitude
// and phase onto every integer subcarrier between the first and the last
// reported tone, and fits a straight line to the phase of every stream.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

// Column-major [tones, streams, chains, measurements] block of CSI values.
struct CSIValueBlock {
    std::vector<std::complex<float>> values;
    std::array<std::size_t, 4> dims{};  // T, S, R, C
};

// Everything the routine produces; the 4-D arrays are column-major
// [M, S, R, C], the line coefficients [S, R, C].
struct CSIPreprocessingResult {
    std::vector<std::complex<float>> values;
    std::vector<float> magnitudes;
    std::vector<float> phases;
    std::vector<std::int16_t> subcarriers;
    std::vector<float> phaseSlopes;
    std::vector<float> phaseIntercepts;
};

class CSIPreprocessor {
public:
    CSIPreprocessor() = default;
    ~CSIPreprocessor() = default;

    // `csi` is multiplied in place by the CSD correction when `removeCSD` is
    // non-zero. The tone list must hold dims[0] >= 2 entries, strictly
    // ascending or strictly descending (the latter yields an empty grid), and
    // `csi.values` exactly T*S*R*C values; anything else throws
    // std::invalid_argument before any value is touched. Stream columns beyond
    // `numTx` (extension streams) carry no CSD correction but are interpolated
    // and fitted like the others.
    void InterpolateCSIAndRemoveCSD(CSIValueBlock& csi, const std::vector<std::int16_t>& subcarriers,
                                    double numTx, double numRx, double numCSI, double packetFormat,
                                    double cbw, std::uint8_t removeCSD,
                                    CSIPreprocessingResult& out) const;
};
