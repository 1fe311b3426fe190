// What one step of the receive road leaves for its caller: the summary every
// return writes (format, remaining input, hardware coordinates of the packet,
// milestone times) and, for a decoded PPDU, everything known of it: signalling
// (format configurations, MCS, streams, guard interval, scrambler states),
// offsets and levels, EVM, the MPDUs with their check outcome, the CSI of the
// data-field training and of the L-LTF, and optionally the raw samples.
// Per-user lists have one entry per decoded user.
#pragma once

#include <cstdint>

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/engine/rx_decoding_performance_timer.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

// One user's list of per-MPDU check outcomes: 1 where the MPDU failed (its FCS,
// or it was salvaged behind a damaged delimiter), 0 where it passed.
struct MPDUFailureCell {
    ZD::coder::array<unsigned char, 1> f1;
};

struct RxDecodingResults {
    RxDecodingResults();

    std::uint8_t decodingFinished = 0;
    std::int8_t packetFormat = -1;  // -1: none
    std::uint8_t hasSignalsRemain = 0;
    std::int64_t expectedInputIndex = 0;
    std::int64_t packetStartHardwareIndex = 0;
    std::int64_t ppduLength = 0;
    std::int64_t ppduEndHardwareIndex = 0;
    double packetStartHardwareTime = 0;
    // 1: the summary's PPDU was given up undecoded, a fresh preamble found
    // inside its span taken up in its place.
    std::uint8_t cutByFreshPreamble = 0;
    std::uint8_t numUsers = 0;
    std::int16_t guardIntervalNs = 0;
    ZD::coder::array<unsigned char, 2> mcs;     // 1 x users
    ZD::coder::array<unsigned char, 2> numSTS;  // 1 x users
    std::uint8_t numESS = 0;
    ZD::coder::array<short, 2> scramblerInitialState;  // 1 x users, the whole state
    float noiseFloor = 0;
    float formatDetectionMetric = 0;
    ZD::coder::array<float, 2> evm;                         // 1 x users
    ZD::coder::array<ZD::SingleMatrixCell, 2> evmDetails;   // per user: 1 x data symbols
    ZD::coder::array<ZD::SingleMatrixCell, 2> streamDetails;  // per user: subcarriers x space-time streams
    float cfo = 0;
    float residualCFO = 0;
    float totalCFO = 0;
    float sfo = 0;  // ppm
    ZD::coder::array<float, 2> rssPerAntenna;
    ZD::coder::array<ZD::ByteVectorCellRow, 2> mpdus;     // per user, per MPDU
    ZD::coder::array<MPDUFailureCell, 2> mpduFailed;      // per user, per MPDU
    ZD::coder::array<std::int16_t, 2> numMPDUs;           // 1 x users
    ZD::coder::array<ZD::SingleComplexCubeCellRow, 2> csi;  // per user, blocks of tones x streams x antennas
    ZD::coder::array<std::int16_t, 2> numCSIBlocks;       // 1 x users
    ZD::coder::array<ZD::Int16MatrixCell, 2> csiSubcarrierIndices;
    ZD::coder::array<std::uint32_t, 2> fieldIndices;
    float subcarrierSpacing = 0;
    ZD::coder::array<creal32_T, 3> lltfSymbols;  // first antenna's L-LTF estimate, tones x 1 x 1
    ZD::coder::array<creal32_T, 4> legacyCSI;    // tones x 1 x antennas x 2 (one per L-LTF symbol)
    ZD::coder::array<std::int16_t, 2> legacyCSISubcarrierIndices;
    // Samples x antennas; the engine gives them seen in its own memory, valid until its next call.
    ZD::coder::array<creal32_T, 2> rawSignal;
    ZD::wlanNonHTConfig nonHTConfig;
    ZD::b_wlanHTConfig htConfig;
    ZD::b_wlanVHTConfig vhtConfig;
    ZD::wlanHERecoveryConfig heConfig;
    ZD::coder::array<ZD::wlanHERecoveryConfig, 2> heUserConfigs;
    ZD::wlanEHTRecoveryConfig ehtConfig;
    ZD::coder::array<ZD::wlanEHTRecoveryConfig, 2> ehtUserConfigs;
    RxDecodingPerformanceTimer timer;
};
