#include "baseband/config/parameters/pilot_sequences.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/floored_mod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace ZD::wlan::internal {

namespace {

// Output of the data scrambler x^7 + x^4 + 1 from the all-ones state, 0 as +1.
constexpr signed char kPolarity[127] = {
    1,  1,  1,  1,  -1, -1, -1, 1,  -1, -1, -1, -1, 1,  1,  -1, 1,  -1, -1, 1,  1,  -1, 1,  1,  -1, 1,  1,
    1,  1,  1,  1,  -1, 1,  1,  1,  -1, 1,  1,  -1, -1, 1,  1,  1,  -1, 1,  -1, -1, -1, 1,  -1, 1,  -1, -1,
    1,  -1, -1, 1,  1,  1,  1,  1,  -1, -1, 1,  1,  -1, -1, 1,  -1, 1,  -1, 1,  1,  -1, -1, -1, 1,  1,  -1,
    -1, -1, -1, 1,  -1, -1, 1,  -1, 1,  1,  1,  1,  -1, 1,  -1, 1,  -1, 1,  -1, -1, -1, -1, -1, 1,  -1, 1,
    1,  -1, 1,  -1, 1,  1,  1,  -1, -1, 1,  -1, -1, -1, 1,  1,  1,  -1, -1, -1, -1, -1, -1, -1};

constexpr double kPsi8[8] = {1, 1, 1, -1, -1, 1, 1, 1};

constexpr signed char kHT20[10][4] = {{1, 1, 1, -1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, 1, -1, -1},
                                      {1, -1, 1, -1}, {-1, 1, 1, -1}, {1, 1, 1, -1}, {1, 1, -1, 1},
                                      {1, -1, 1, 1},  {-1, 1, 1, 1}};
constexpr signed char kHT40[10][6] = {{1, 1, 1, -1, -1, 1}, {1, 1, -1, -1, -1, -1}, {1, 1, 1, -1, 1, 1},
                                      {1, 1, -1, -1, -1, -1}, {1, 1, 1, -1, 1, 1},   {1, -1, 1, -1, -1, 1},
                                      {1, 1, -1, -1, -1, -1}, {1, 1, 1, -1, 1, 1},   {1, -1, 1, -1, -1, 1},
                                      {-1, 1, 1, 1, -1, 1}};

// Position in a pattern of `period` entries; -1 for an index that is not a
// finite number (it has no place in any pattern).
int patternIndex(double n, double period)
{
    return std::isfinite(n) ? static_cast<int>(flooredMod(n, period)) : -1;
}

template <typename T>
double patternValue(const T* pattern, double n, double period)
{
    const int i = patternIndex(n, period);
    return i < 0 ? 0.0 : static_cast<double>(pattern[i]);
}

int count(double n)
{
    return n >= 1.0 && std::isfinite(n) ? static_cast<int>(n) : 0;
}

double nonHTSubchannels(const coder::array<char, 2>& cbw)
{
    const std::string_view t = config::view(cbw);
    if (t == "CBW2" || t == "CBW5" || t == "CBW10" || t == "CBW20") return 1.0;
    const double x = cbwStr2Num(cbw);
    return std::trunc(x < 20.0 ? x / 2.0 : x / 20.0);
}

constexpr double kPsi16[16] = {1, 1, 1, -1, -1, 1, 1, 1, 1, 1, 1, -1, -1, 1, 1, 1};
constexpr double kPsi20[4] = {1, 1, 1, -1};
constexpr double kPsi40[6] = {1, 1, 1, -1, -1, 1};
constexpr double kPsi1[2] = {1, -1};

std::span<const double> vhtPattern(const coder::array<char, 2>& cbw)
{
    const std::string_view t = config::view(cbw);
    if (t == "CBW1") return kPsi1;
    if (t == "CBW2" || t == "CBW20") return kPsi20;
    if (t == "CBW4" || t == "CBW40") return kPsi40;
    if (t == "CBW8" || t == "CBW80" || t == "CBW80+80") return kPsi8;
    return kPsi16;
}

// Copies an Np x N matrix into every stream page.
void replicate(const coder::array<double, 2>& page, double numSTS, coder::array<double, 3>& out)
{
    const int pages = numSTS > 0.0 && std::isfinite(numSTS) ? static_cast<int>(numSTS) : 0;
    out.set_size(page.size(0), page.size(1), pages);
    for (int p = 0; p < pages; ++p) {
        for (int i = 0; i < page.numel(); ++i) out[p * page.numel() + i] = page[i];
    }
}

}  // namespace

// A polarity index that is not a finite number silences the pilot (0).
double pilotPolarity(double index)
{
    return patternValue(kPolarity, index, 127.0);
}

void nonHTPilots(double numSymbols, double offset, const coder::array<char, 2>& cbw, coder::array<double, 2>& pilots)
{
    const int rows = 4 * static_cast<int>(nonHTSubchannels(cbw));
    const int cols = count(numSymbols);
    pilots.set_size(rows, cols);
    for (int n = 0; n < cols; ++n) {
        const double p = pilotPolarity(offset + n);
        for (int k = 0; k < rows; ++k) pilots.at(k, n) = (k % 4 == 3 ? -1.0 : 1.0) * p;
    }
}

void nonHTPilots(double numSymbols, double offset, coder::array<double, 2>& pilots)
{
    nonHTPilots(numSymbols, offset, config::makeText("CBW20"), pilots);
}

void nonHTPilots(const coder::array<char, 2>& cbw, coder::array<double, 2>& pilots)
{
    nonHTPilots(2, 1, cbw, pilots);
}

void htPilots(double numSymbols, const char* cbw, double numSTS, coder::array<double, 3>& pilots)
{
    const bool narrow = std::string_view(cbw) == "CBW20";
    const int np = narrow ? 4 : 6;
    const int cols = count(numSymbols);
    const int streams = numSTS > 0.0 && std::isfinite(numSTS) ? static_cast<int>(numSTS) : 0;
    constexpr int kRowStart[4] = {0, 1, 3, 6};
    // The tables cover 1 to 4 streams; more streams have no pilot rows.
    const int used = streams <= 4 ? streams : 0;
    pilots.set_size(np, cols, used);
    for (int i = 0; i < used; ++i) {
        const int rowIndex = kRowStart[used - 1] + i;
        for (int n = 0; n < cols; ++n) {
            const double p = pilotPolarity(n + 3.0);
            for (int k = 0; k < np; ++k) {
                const int c = (n + k) % np;
                const double v = narrow ? kHT20[rowIndex][c] : kHT40[rowIndex][c];
                pilots.at(k, n, i) = v * p;
            }
        }
    }
}

void vhtPilots(const coder::array<char, 2>& cbw, double numSTS, coder::array<double, 3>& pilots)
{
    const std::span<const double> pattern = vhtPattern(cbw);
    // The one page in a buffer of the longest pattern's length, viewed in place.
    std::array<double, std::size(kPsi16)> values{};
    std::copy(pattern.begin(), pattern.end(), values.begin());
    coder::array<double, 2> page;
    page.set(values.data(), static_cast<int>(pattern.size()), 1);
    replicate(page, numSTS, pilots);
}

void vhtPilots(const coder::array<double, 1>& symbolIndices, const coder::array<char, 2>& cbw, double numSTS,
               coder::array<double, 3>& pilots)
{
    // The first stream page is written in place and copied to the others.
    const std::span<const double> pattern = vhtPattern(cbw);
    const int np = static_cast<int>(pattern.size());
    const int pages = numSTS > 0.0 && std::isfinite(numSTS) ? static_cast<int>(numSTS) : 0;
    const int symbols = symbolIndices.numel();
    pilots.set_size(np, symbols, pages);
    if (pages == 0) return;
    for (int j = 0; j < symbols; ++j) {
        const double n = symbolIndices[j];
        const double p = pilotPolarity(n + 4.0);
        for (int k = 0; k < np; ++k) pilots.at(k, j, 0) = patternValue(pattern.data(), n + k, np) * p;
    }
    const int pageSize = np * symbols;
    for (int q = 1; q < pages; ++q) std::copy(pilots.data(), pilots.data() + pageSize, pilots.data() + q * pageSize);
}

void ru484Seq(const coder::array<double, 2>& symbolIndices, coder::array<double, 2>& pilots)
{
    pilots.set_size(16, symbolIndices.numel());
    for (int j = 0; j < symbolIndices.numel(); ++j) {
        for (int k = 0; k < 16; ++k) {
            pilots.at(k, j) = patternValue(kPsi8, symbolIndices[j] + k, 8.0);
        }
    }
}

void hePilots(double ruSize, double numSTS, const coder::array<double, 2>& symbolIndices, double offset,
              coder::array<double, 3>& pilots)
{
    PilotPatternWork work;
    hePilots(ruSize, numSTS, symbolIndices, offset, pilots, work);
}

void hePilots(double ruSize, double numSTS, const coder::array<double, 2>& symbolIndices, double offset,
              coder::array<double, 3>& pilots, PilotPatternWork& work)
{
    static constexpr double kRU26[] = {1, -1};
    static constexpr double kRU52[] = {1, 1, 1, -1};
    const double size = std::trunc(ruSize);
    const int n = symbolIndices.numel();
    coder::array<double, 2>& pattern = work.pattern;
    if (size == 26.0 || size == 52.0 || size == 106.0 || size == 242.0) {
        const std::span<const double> base = size == 26.0    ? std::span<const double>(kRU26)
                                             : size == 242.0 ? std::span<const double>(kPsi8)
                                                             : std::span<const double>(kRU52);
        const int np = static_cast<int>(base.size());
        pattern.set_size(np, n);
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < np; ++k) {
                pattern.at(k, j) = patternValue(base.data(), symbolIndices[j] + k, np);
            }
        }
    } else {
        coder::array<double, 2>& half = work.block;
        ru484Seq(symbolIndices, half);
        const int copies = (size == 484.0 || size == 996.0) ? 1 : 2;
        pattern.set_size(16 * copies, n);
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < 16 * copies; ++k) pattern.at(k, j) = half.at(k % 16, j);
        }
    }
    coder::array<signed char, 1>& polarity = work.polarity;
    polarity.set_size(n);
    for (int j = 0; j < n; ++j) polarity[j] = static_cast<signed char>(pilotPolarity(offset + symbolIndices[j]));
    binary_expand_op_37(pilots, polarity, pattern, numSTS, work.page);
}

}  // namespace ZD::wlan::internal

void binary_expand_op_37(coder::array<double, 3>& out, const coder::array<signed char, 1>& polarity,
                         const coder::array<double, 2>& pattern, double numSTS)
{
    coder::array<double, 2> page;
    binary_expand_op_37(out, polarity, pattern, numSTS, page);
}

void binary_expand_op_37(coder::array<double, 3>& out, const coder::array<signed char, 1>& polarity,
                         const coder::array<double, 2>& pattern, double numSTS, coder::array<double, 2>& page)
{
    const int np = pattern.size(0);
    const int c = pattern.size(1);
    const int l = polarity.numel();
    const int cols = c == 1 ? l : c;
    page.set_size(np, cols);
    for (int j = 0; j < cols; ++j) {
        const double p = polarity[l == 1 ? 0 : j];
        for (int k = 0; k < np; ++k) page.at(k, j) = p * pattern.at(k, c == 1 ? 0 : j);
    }
    ZD::wlan::internal::replicate(page, numSTS, out);
}
