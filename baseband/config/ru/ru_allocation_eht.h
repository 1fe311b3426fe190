// EHT RU allocation: one RU allocation index per 20 MHz subchannel, as the
// EHT-SIG common field carries it, into the RUs and multiple RUs of the PPDU
// with their users.
#pragma once

#include "baseband/config/ru/allocation_info_eht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The layout one index announces: parts in frequency order with their size,
// index relative to the block the row describes, MRU flag, share of the
// RU's users and RU number within the entry.
struct EhtAllocationLayout {
    double numUsers;
    coder::array<double, 2> ruIndex;
    coder::array<double, 2> ruSize;
    coder::array<bool, 2> isMRUPart;
    coder::array<double, 2> userShare;
    coder::array<double, 2> ruNumber;
};

// Indices 56 to 63, and values that truncate outside 0 to 303, give the empty
// entry (no users, one part of size 0). `mruInLowerSubblocks` places the
// 2x996+484-tone MRUs of indices 256 to 303 in the lower 240 MHz.
void ehtRUAllocationLUT(double index, bool mruInLowerSubblocks, EhtAllocationLayout& entry);

// Whether an index row (or one row per 80 MHz subblock) can be read: 1, 2, 4,
// 8 or 16 subchannels (a matrix of R rows has 4R columns), every index a
// defined row of the look-up.
bool ehtAllocationIsWellFormed(const coder::array<double, 2>& indices);

// The RUs of the PPDU in frequency order. An allocation that is not well
// formed, or whose subchannels announce more users of an RU than the RU has,
// is rejected before any RU geometry is built: no RU, no user, result 0.
// Calls sharing one engine must not overlap (its scratch tables).
double ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices, EhtAllocationSummary& info);
// Also takes one row per 80 MHz subblock, each subchannel read from the row
// of its own subblock.
double e_ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices, EhtAllocationSummary& info);
// The same summaries as the engine holds them, valid until the engine reads
// another allocation.
const EhtAllocationSummary& ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices);
const EhtAllocationSummary& e_ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices);

// The allocation as the receiver decoded it, one row per 80 MHz subblock:
// equal rows are read as one allocation, otherwise every subchannel takes its
// index from its own subblock's row. Returns whether the subblocks carried
// the same full allocation (160 and 320 MHz only).
bool ehtAllocationForSubblocks(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices, EhtAllocationSummary& info);
// The same summary as the engine holds it, valid until the engine reads another
// allocation; `common` as the result above.
const EhtAllocationSummary& ehtAllocationForSubblocks(ZuvevuriruZedudored* engine,
                                                      const coder::array<double, 2>& indices, bool& common);
// Its per-subchannel outputs: users, zero-user indices and user numbers.
bool ehtAllocationParams(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices,
                         coder::array<double, 2>& numUsersPerSubchannel, coder::array<double, 2>& zeroUserIndices,
                         coder::array<cell_wrap_7, 2>& userNumbersPerSubchannel);
// EHT-SIG subblocks decoded apart: 2 and 4 for OFDMA at 160 and 320 MHz.
double ehtNumSubblocks(wlan::type::EHTPPDUType type, double bandwidth);

}  // namespace ZD::wlan::internal
