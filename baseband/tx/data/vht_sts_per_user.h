// One user's encoding chain of a VHT data field: its data bits (SERVICE,
// PSDU, pad) scrambled, BCC-encoded over Nes encoders with their own tail bits
// (or LDPC-encoded with the multi-user symbol count), parsed into streams, split
// into two 80 MHz segments at 160 MHz, interleaved (BCC), mapped, tone-mapped
// (LDPC), joined again and STBC-coded: [Nsd x Nsym x Nsts,u] points.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data/stream_points.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The rate arrays hold one entry per user and are read at user (1-based).
// Throws std::invalid_argument for a coding text other than exactly "BCC" or
// "LDPC". With `toneOrder`, an LDPC user of one segment leaves its points in
// the order they were mapped and points *toneOrder at the tone map (point k
// belongs at position map[k] - 1) for the caller to apply; otherwise
// *toneOrder is null. With `leftPacked` as well, such a user whose points
// mapPackedStreams gives (one encoder) leaves them packed: sts is sized but not
// written, and *leftPacked describes the packed bits (its words null when the
// points were written).
void vhtGetSTSPerUser(DataFieldContext& ctx, const coder::array<signed char, 1>& dataBits,
                      const unsigned char scramblerState[7], const coder::array<double, 2>& rate,
                      const coder::array<double, 2>& nbpscs, const coder::array<double, 2>& ncbps,
                      const coder::array<double, 2>& ndbps, const coder::array<double, 2>& nes,
                      const coder::array<double, 2>& nss, const coder::array<char, 2>& bandwidth,
                      double nsym, double user, double nstsUser,
                      const coder::array<char, 2>& coding, double nsymMaxInit, double mSTBC,
                      coder::array<creal_T, 3>& sts, const coder::array<double, 1>** toneOrder = nullptr,
                      PackedStreams* leftPacked = nullptr);
void vhtGetSTSPerUser(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& dataBits,
                      const unsigned char scramblerState[7], const coder::array<double, 2>& rate,
                      const coder::array<double, 2>& nbpscs, const coder::array<double, 2>& ncbps,
                      const coder::array<double, 2>& ndbps, const coder::array<double, 2>& nes,
                      const coder::array<double, 2>& nss, const coder::array<char, 2>& bandwidth,
                      double nsym, double user, double nstsUser,
                      const coder::array<char, 2>& coding, double nsymMaxInit, double mSTBC,
                      coder::array<creal_T, 3>& sts);

}  // namespace ZD::wlan::internal
