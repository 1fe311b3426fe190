#include "baseband/config/ru/ru_subcarrier_cache.h"

#include "baseband/config/tones/subcarrier_indices_eht.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/config/tones/tone_indices_preeht.h"

#include <cstdio>
#include <cstring>
#include <span>

namespace ZD::wlan::internal {

namespace {

// A key text built on the stack.
struct KeyText {
    char text[80];
    int length;
};

KeyText keyText(double bandwidth, double ruSize, double ruIndex)
{
    KeyText k;
    const int n = std::snprintf(k.text, sizeof k.text, "%g_RU%g_%g", bandwidth, ruSize, ruIndex);
    k.length = n < 0 ? 0 : (n < static_cast<int>(sizeof k.text) ? n : static_cast<int>(sizeof k.text) - 1);
    return k;
}

bool sameText(const coder::array<char, 2>& a, const KeyText& b)
{
    return a.numel() == b.length && std::memcmp(a.data(), b.text, static_cast<std::size_t>(b.length)) == 0;
}

bool sameRow(const coder::array<double, 2>& a, std::span<const double> b)
{
    if (a.numel() != static_cast<int>(b.size())) return false;
    for (int i = 0; i < a.numel(); ++i) {
        if (!(a[i] == b[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

// Whether the record holds an RU filed under these very numbers (equal to the
// bit, so that their key text is the one it was filed under): a hit told
// without writing the text.
bool holdsSameNumbers(const RuSubcarrierCache& cache, double bandwidth, std::span<const double> sizes,
                      std::span<const double> indices)
{
    const auto sameBits = [](const coder::array<double, 2>& a, std::span<const double> b) {
        return a.numel() == static_cast<int>(b.size()) &&
               (b.empty() || std::memcmp(a.data(), b.data(), b.size() * sizeof(double)) == 0);
    };
    return cache.fillCount >= 1.0 && cache.key.numel() > 0 &&
           std::memcmp(&cache.bandwidth, &bandwidth, sizeof bandwidth) == 0 && sameBits(cache.componentSizes, sizes) &&
           sameBits(cache.componentIndices, indices);
}

std::span<const double> row(const coder::array<double, 2>& a)
{
    return {a.data(), static_cast<std::size_t>(a.numel())};
}

void setRow(coder::array<double, 2>& to, std::span<const double> from)
{
    to.set_size(1, static_cast<int>(from.size()));
    for (std::size_t i = 0; i < from.size(); ++i) to[static_cast<int>(i)] = from[i];
}

void setColumn(coder::array<double, 1>& to, const coder::array<double, 1>& from)
{
    to.set_size(from.numel());
    for (int i = 0; i < from.numel(); ++i) to[i] = from[i];
}

// The record takes another RU, filed under `key`.
void fileKey(RuSubcarrierCache& cache, const KeyText& key, double bandwidth, std::span<const double> sizes,
             std::span<const double> indices)
{
    cache.bandwidth = bandwidth;
    setRow(cache.componentSizes, sizes);
    setRow(cache.componentIndices, indices);
    cache.fillCount += 1.0;
    cache.key.set_size(1, key.length);  // written last
    for (int i = 0; i < key.length; ++i) cache.key[i] = key.text[i];
}

// Whether a kept placement of this RU came into the record.
bool fromKept(RuSubcarrierCache& cache, double bandwidth, std::span<const double> sizes,
              std::span<const double> indices)
{
    for (const RuPlacement& p : cache.kept) {
        if (p.bandwidth == bandwidth && sameRow(p.componentSizes, sizes) && sameRow(p.componentIndices, indices)) {
            setColumn(cache.dataTones, p.dataTones);
            setColumn(cache.pilotTones, p.pilotTones);
            setColumn(cache.activeSubcarriers, p.activeSubcarriers);
            return true;
        }
    }
    return false;
}

// The placement just made in the record kept for later.
void keep(RuSubcarrierCache& cache, double bandwidth, std::span<const double> sizes, std::span<const double> indices)
{
    RuPlacement* p = nullptr;
    if (cache.kept.size() < RuSubcarrierCache::kKeptPlacements) {
        p = &cache.kept.emplace_back();
    } else {
        p = &cache.kept[cache.nextReplaced];
        cache.nextReplaced = (cache.nextReplaced + 1) % RuSubcarrierCache::kKeptPlacements;
    }
    p->bandwidth = bandwidth;
    setRow(p->componentSizes, sizes);
    setRow(p->componentIndices, indices);
    setColumn(p->dataTones, cache.dataTones);
    setColumn(p->pilotTones, cache.pilotTones);
    setColumn(p->activeSubcarriers, cache.activeSubcarriers);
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
    const KeyText k = keyText(bandwidth, ruSize, ruIndex);
    key.set_size(1, k.length);
    for (int i = 0; i < k.length; ++i) key[i] = k.text[i];
}

const RuSubcarrierCache& heRuLookup(ZuvevuriruZedudored* engine, double bandwidth, double ruSize, double ruIndex)
{
    RuSubcarrierCache& cache = heRuCache(engine);
    resetOnFirstUse(cache);
    const double size[1] = {ruSize};
    const double index[1] = {ruIndex};
    if (holdsSameNumbers(cache, bandwidth, size, index)) return cache;
    const KeyText key = keyText(bandwidth, ruSize, ruIndex);
    if (cache.fillCount >= 1.0 && sameText(cache.key, key)) return cache;
    // Until filed again the record names no RU: a placement refused part-way leaves no stale key.
    cache.key.set_size(1, 0);
    if (!fromKept(cache, bandwidth, size, index)) {
        heRUSubcarrierIndices(bandwidth, ruSize, ruIndex, cache.activeSubcarriers);
        coder::array<double, 1> pilots;
        hePilotSubcarrierIndices(bandwidth, ruSize, pilots);
        preEHTOccupiedIndices(cache.activeSubcarriers, pilots, cache.dataTones, cache.pilotTones);
        keep(cache, bandwidth, size, index);
    }
    fileKey(cache, key, bandwidth, size, index);
    return cache;
}

const RuSubcarrierCache& ehtRuLookup(ZuvevuriruZedudored* engine, double bandwidth,
                                     const coder::array<double, 2>& ruSizes, const coder::array<double, 2>& ruIndices)
{
    RuSubcarrierCache& cache = ehtRuCache(engine);
    resetOnFirstUse(cache);
    if (holdsSameNumbers(cache, bandwidth, row(ruSizes), row(ruIndices))) return cache;
    const KeyText key =
        keyText(bandwidth, ruSizes.numel() > 0 ? ruSizes[0] : 0.0, ruIndices.numel() > 0 ? ruIndices[0] : 0.0);
    // The entry serves only the same bandwidth and the same complete component lists.
    if (cache.fillCount >= 1.0 && sameText(cache.key, key) && cache.bandwidth == bandwidth &&
        sameRow(cache.componentSizes, row(ruSizes)) && sameRow(cache.componentIndices, row(ruIndices))) {
        return cache;
    }
    cache.key.set_size(1, 0);
    if (!fromKept(cache, bandwidth, row(ruSizes), row(ruIndices))) {
        ehtOccupiedSubcarrierIndices(engine, bandwidth, ruSizes, ruIndices, cache.dataTones, cache.pilotTones,
                                     cache.activeSubcarriers);
        keep(cache, bandwidth, row(ruSizes), row(ruIndices));
    }
    fileKey(cache, key, bandwidth, row(ruSizes), row(ruIndices));
    return cache;
}

}  // namespace ZD::wlan::internal
