// The memo of the RU last placed by the HE or EHT OFDM information of an
// engine: its active subcarriers and its data- and pilot-tone positions, filed
// under a key text "<bandwidth>_RU<size>_<index>". Every engine holds one record
// for HE and one for EHT in its persistent data. Beside the RU held, a record
// keeps the placements of the RUs it held before (a placement depends on
// nothing but its bandwidth and components), so that a PPDU whose users take
// turns through several RUs finds each one again without placing it anew.
#pragma once

#include <cstddef>
#include <vector>

#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

// One RU's tones: the bandwidth and components that place it and what they give.
struct RuPlacement {
    double bandwidth = 0.0;
    ZD::coder::array<double, 2> componentSizes;
    ZD::coder::array<double, 2> componentIndices;
    ZD::coder::array<double, 1> dataTones;
    ZD::coder::array<double, 1> pilotTones;
    ZD::coder::array<double, 1> activeSubcarriers;
};

struct RuSubcarrierCache {
    ZD::coder::array<char, 2> key;
    ZD::coder::array<double, 1> dataTones;
    ZD::coder::array<double, 1> pilotTones;
    ZD::coder::array<double, 1> activeSubcarriers;
    // Times the record took another RU.
    double fillCount = 0.0;
    bool initialised = false;
    // EHT: the bandwidth and every component of the RU held, so that multiple
    // RUs whose first components agree are told apart.
    double bandwidth = 0.0;
    ZD::coder::array<double, 2> componentSizes;
    ZD::coder::array<double, 2> componentIndices;
    // Placements of earlier RUs, at most kKeptPlacements, the oldest replaced first.
    static constexpr std::size_t kKeptPlacements = 80;
    std::vector<RuPlacement> kept;
    std::size_t nextReplaced = 0;
};

// The engine is an opaque handle here: the routines below reach its two records
// only through the accessors that the engine defines.

// Mark the engine's records so that the next lookup starts them empty.
void wlanHEOFDMInfo_init(ZuvevuriruZedudored* engine);
void wlanEHTOFDMInfo_init(ZuvevuriruZedudored* engine);

namespace ZD::wlan::internal {

// Empties the record on the first use after an init.
void resetOnFirstUse(RuSubcarrierCache& cache);

// The key text of an RU: "%g_RU%g_%g" of bandwidth, size and index.
void ruCacheKey(double bandwidth, double ruSize, double ruIndex, coder::array<char, 2>& key);

// The HE record of the engine holding the RU (filled from the HE tone plan on a miss).
const RuSubcarrierCache& heRuLookup(ZuvevuriruZedudored* engine, double bandwidth, double ruSize, double ruIndex);
// The EHT record holding the RU given by its component sizes and indices.
const RuSubcarrierCache& ehtRuLookup(ZuvevuriruZedudored* engine, double bandwidth,
                                     const coder::array<double, 2>& ruSizes, const coder::array<double, 2>& ruIndices);

RuSubcarrierCache& heRuCache(ZuvevuriruZedudored* engine);
RuSubcarrierCache& ehtRuCache(ZuvevuriruZedudored* engine);

}  // namespace ZD::wlan::internal
