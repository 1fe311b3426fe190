#include "baseband/config/ru/ru_subcarrier_cache.h"

#include "baseband/config/tones/subcarrier_indices_eht.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/config/tones/tone_indices_preeht.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace ZD::wlan::internal {

namespace {

bool sameText(const coder::array<char, 2>& a, const coder::array<char, 2>& b)
{
    return a.numel() == b.numel() && std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.numel())) == 0;
}

bool sameRow(const coder::array<double, 2>& a, const coder::array<double, 2>& b)
{
    if (a.numel() != b.numel()) return false;
    for (int i = 0; i < a.numel(); ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

void fileKey(RuSubcarrierCache& cache, const coder::array<char, 2>& key)
{
    cache.fillCount += 1.0;
    cache.key = key;  // written last
}

}  // namespace

void resetOnFirstUse(RuSubcarrierCache& cache)
{
    if (cache.initialised) return;
    cache.key.set_size(1, 0);
    cache.fillCount = 0.0;
    cache.initialised = true;
}

void ruCacheKey(double bandwidth, double ruSize, double ruIndex, coder::array<char, 2>& key)
{
    const int length = std::snprintf(nullptr, 0, "%g_RU%g_%g", bandwidth, ruSize, ruIndex);
    const int n = length < 0 ? 0 : length;
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%g_RU%g_%g", bandwidth, ruSize, ruIndex);
    key.set_size(1, n);
    for (int i = 0; i < n; ++i) key[i] = buffer[static_cast<std::size_t>(i)];
}

const RuSubcarrierCache& heRuLookup(ZuvevuriruZedudored* engine, double bandwidth, double ruSize, double ruIndex)
{
    RuSubcarrierCache& cache = heRuCache(engine);
    resetOnFirstUse(cache);
    coder::array<char, 2> key;
    ruCacheKey(bandwidth, ruSize, ruIndex, key);
    if (cache.fillCount >= 1.0 && sameText(cache.key, key)) return cache;
    heRUSubcarrierIndices(bandwidth, ruSize, ruIndex, cache.activeSubcarriers);
    coder::array<double, 1> pilots;
    hePilotSubcarrierIndices(bandwidth, ruSize, pilots);
    preEHTOccupiedIndices(cache.activeSubcarriers, pilots, cache.dataTones, cache.pilotTones);
    fileKey(cache, key);
    return cache;
}

const RuSubcarrierCache& ehtRuLookup(ZuvevuriruZedudored* engine, double bandwidth,
                                     const coder::array<double, 2>& ruSizes, const coder::array<double, 2>& ruIndices)
{
    RuSubcarrierCache& cache = ehtRuCache(engine);
    resetOnFirstUse(cache);
    coder::array<char, 2> key;
    ruCacheKey(bandwidth, ruSizes.numel() > 0 ? ruSizes[0] : 0.0, ruIndices.numel() > 0 ? ruIndices[0] : 0.0, key);
    // The entry serves only the same bandwidth and the same complete component lists.
    if (cache.fillCount >= 1.0 && sameText(cache.key, key) && cache.bandwidth == bandwidth &&
        sameRow(cache.componentSizes, ruSizes) && sameRow(cache.componentIndices, ruIndices)) {
        return cache;
    }
    ehtOccupiedSubcarrierIndices(engine, bandwidth, ruSizes, ruIndices, cache.dataTones, cache.pilotTones,
                                 cache.activeSubcarriers);
    cache.bandwidth = bandwidth;
    cache.componentSizes = ruSizes;
    cache.componentIndices = ruIndices;
    fileKey(cache, key);
    return cache;
}

}  // namespace ZD::wlan::internal
