// The public transmit parameters of one PPDU: modulation, padding, simulated
// impairments, conditioning and optional precoding. Filled field by field.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <optional>
#include <vector>

struct BasebandTxPrecodingParameters {
    std::vector<std::uint16_t> steeringMatrixDims;    // first three entries: the dimensions
    std::vector<std::complex<double>> steeringMatrix;  // column-major
    double simulatedDistance = 0.0;
    std::vector<std::uint16_t> csiDims;                // first three entries
    std::vector<std::complex<double>> csi;             // column-major
    std::uint8_t csiParameter = 0;
    std::vector<std::array<double, 3>> antennaPositions;
    double steeringAngle = 0.0;
    double carrierFrequency = 0.0;
};

struct BasebandTxModulationParameters {
    std::uint8_t frameFormat = 0;  // 0 Non-HT, 1 HT, 2 VHT, 3 HE-SU, 4 HE-MU, 5 EHT-SU, 6 EHT-MU
    std::vector<std::uint8_t> mcs;     // per user
    std::vector<std::uint8_t> numSTS;  // per user
    std::uint8_t numTxAntennas = 1;
    std::uint16_t cbw = 20;             // MHz
    std::uint16_t guardInterval = 800;  // ns
    std::vector<std::uint8_t> coding;   // per user: 0 BCC, other LDPC
    std::uint8_t numESS = 0;
    std::uint8_t forceSounding = 0;
    double prefixPaddingTime = 0.0;  // s
    std::uint8_t randomPrefixPadding = 0;
    double postfixPaddingTime = 0.0;  // s
    std::uint8_t scramblerSeed = 93;
    double txIQAmplitudeImbalance = 0.0;  // dB
    double txIQPhaseImbalance = 0.0;      // degrees
    std::optional<double> fixedPowerScale;  // absent: peak normalisation
    double samplingRate = 20e6;             // Hz
    double txSFO = 0.0;                     // Hz
    double txCFO = 0.0;                     // Hz
    double resampleRatio = 1.0;
    double txDistance = 0.0;  // m
    std::uint8_t splitChannels = 0;
    std::uint8_t vhtGroupId = 0;
    std::vector<std::uint8_t> allocationIndex;
    std::uint8_t txHEExtendedRange = 0;
    std::uint8_t heHighDoppler = 0;
    std::uint8_t heMidamblePeriodicity = 10;
    std::uint8_t heLTFType = 4;
    std::uint8_t precodingForPreHE = 0;
    std::uint8_t ehtAllocationFlag = 0;
    std::uint8_t ehtLTFType = 4;
    std::optional<BasebandTxPrecodingParameters> precoding;
};
