// The transmit-precoding request of one packet and the steering matrix
// (subcarriers x streams x antennas) it yields, from the first source that is
// set: an explicit matrix, a transmit distance, CSI (steered by SVD), or a
// phased-array geometry steered to an azimuth.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class PrecodingParameters {
public:
    ZD::coder::array<creal_T, 3> steeringMatrix;
    double txDistance = 0.0;
    double numTxAntennas = 0.0;
    double subcarrierSpacing = 0.0;
    ZD::coder::array<double, 1> subcarrierIndices;
    ZD::coder::array<creal_T, 3> csi;
    double numStreams = 0.0;
    ZD::coder::array<double, 2> antennaPositions;
    double steeringAngle = 0.0;
    double carrierFrequency = 0.0;

    PrecodingParameters() = default;
    PrecodingParameters(const PrecodingParameters&) = default;
    PrecodingParameters& operator=(const PrecodingParameters&) = default;
    ~PrecodingParameters() = default;

    void init(const ZD::coder::array<creal_T, 3>& steeringMatrix, double txDistance, double numTxAntennas,
              double subcarrierSpacing, const ZD::coder::array<double, 1>& subcarrierIndices,
              const ZD::coder::array<creal_T, 3>& csi, double numStreams,
              const ZD::coder::array<double, 2>& antennaPositions, double steeringAngle, double carrierFrequency);

    bool isActivated() const;
    // Call only when isActivated(). The CSI source steers at most
    // min(transmit, receive antennas) streams, the singular vectors there
    // are; a larger stream count throws std::invalid_argument naming it.
    void produceSteeringMatrix(ZD::coder::array<creal_T, 3>& out) const;

private:
    static void computeSteeringMatrix2SimulateTxDistance(double distance, double spacing,
                                                         const ZD::coder::array<double, 1>& indices,
                                                         double numAntennas, ZD::coder::array<creal_T, 3>& out);
    static void computeSteeringMatrixFromCSI(const ZD::coder::array<creal_T, 3>& csi, double numStreams,
                                             ZD::coder::array<creal_T, 3>& out);
    static void computerSteeringMatrixForPhasedArray(const ZD::coder::array<double, 2>& positions, double angle,
                                                     double carrierFrequency, double spacing,
                                                     const ZD::coder::array<double, 1>& indices,
                                                     ZD::coder::array<creal_T, 3>& out);
    static void steervec1(const ZD::coder::array<double, 2>& positions, double angle,
                          ZD::coder::array<creal_T, 1>& sv);
    static void steervec2(const ZD::coder::array<double, 2>& positions, double angle,
                          ZD::coder::array<creal_T, 1>& sv);
    static void steervec3(const ZD::coder::array<double, 2>& positions, double angle,
                          ZD::coder::array<creal_T, 1>& sv);
};
