// What the data stages of the receive road found in one PPDU, kept in the
// engine until the result collection copies it into the caller's results:
// per user the signalling values, EVM, MPDUs with their check outcomes and
// CSI blocks; per PPDU the guard interval, extension streams, offsets and the
// sample indices of the training field the CSI comes from. Its storage is
// reused from PPDU to PPDU.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/aggregation/ampdu_deaggregate.h"

struct DecodedUser {
    unsigned char mcs = 0;
    unsigned char numSTS = 0;
    short scramblerState = 0;  // whole: 7 bits up to VHT, 11 for EHT
    float evm = 0;
    ZD::coder::array<float, 2> evmPerSymbol;      // 1 x data symbols
    ZD::coder::array<float, 2> evmPerSubcarrier;  // subcarriers x space-time streams
    // The first mpduCount entries are this PPDU's MPDUs; the storage of the
    // others is kept for the next PPDU.
    int mpduCount = 0;
    ZD::coder::array<ZD::ByteVectorCell, 2> mpdus;
    ZD::coder::array<unsigned char, 1> mpduFailed;  // 1 where the MPDU failed
    ZD::coder::array<ZD::SingleComplexCubeCell, 2> csi;  // 1 x blocks of tones x streams x antennas
    ZD::coder::array<std::int16_t, 2> csiSubcarriers;

    // Zeros and empty lists, with no MPDUs; the storage is kept.
    void clear();
};

struct DecodedPPDU {
    int numUsers = 0;
    std::vector<DecodedUser> users;  // the first numUsers entries are this PPDU's
    std::int16_t guardIntervalNs = 800;
    unsigned char numESS = 0;
    float residualCFO = 0;
    float sfo = 0;
    ZD::coder::array<std::uint32_t, 2> fieldIndices;  // 0-based sample indices

    // Starts a PPDU of `count` users, each with no MPDUs and no CSI.
    void start(int count);
};

// Appends an MPDU to the user's list: its octets, failed where `failed` is set.
void appendMPDU(DecodedUser& user, std::span<const std::uint8_t> octets, bool failed);

// Splits a PSDU into its MPDUs with the delimiter walk of `variant` and checks
// each MPDU's FCS: every MPDU found is stored, flagged when its delimiter
// was damaged or its FCS fails. Returns the number of good MPDUs; 0 MPDUs
// found (nothing to report) gives -1.
int storeAggregatedMPDUs(MacFramingState& framing, const ZD::coder::array<signed char, 1>& psduBits,
                         DelimiterVariant variant, DecodedUser& user, std::vector<std::uint8_t>& octets,
                         std::vector<MPDUExtent>& found);

// The whole PSDU as one MPDU, flagged when its FCS fails; true when it passes.
bool storeSingleMPDU(MacFramingState& framing, const ZD::coder::array<signed char, 1>& psduBits, DecodedUser& user,
                     std::vector<std::uint8_t>& octets);

// Whether the last four octets are the FCS of the ones before.
bool fcsPasses(MacFramingState& framing, std::span<const std::uint8_t> mpdu);
