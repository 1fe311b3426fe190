#include "baseband/rx/equalise/segment_parse_symbols.h"

#include "baseband/numeric/option_words.h"

namespace ZD {

namespace wlan::internal {

bool completesToSegmentedBandwidth(coder::array<char, 2>& cbw)
{
    // Every bandwidth word fits the stack.
    char matchStore[8];
    coder::array<char, 2> match;
    match.set(matchStore, 1, 8);
    const int count = c_get_match(cbw, match);
    if (count <= 1) cbw = match;
    const auto is = [&](const char* word, int n) {
        if (cbw.numel() != n) return false;
        for (int i = 0; i < n; ++i) {
            if (cbw[i] != word[i]) return false;
        }
        return true;
    };
    return is("CBW160", 6) || is("CBW16", 5);
}

}  // namespace wlan::internal

namespace {

template <typename In, typename Out>
void split(const In& in, int rows, int columns, int pages, int segments, Out& out)
{
    const int h = segments == 2 ? rows / 2 : rows;
    out.set_size(h, columns, pages, segments);
    for (int g = 0; g < segments; ++g) {
        for (int p = 0; p < pages; ++p) {
            for (int c = 0; c < columns; ++c) {
                for (int k = 0; k < h; ++k) {
                    out[k + h * (c + columns * (p + pages * g))] = in[k + g * h + rows * (c + columns * p)];
                }
            }
        }
    }
}

}  // namespace

void wlanSegmentParseSymbols(const coder::array<creal32_T, 3>& symbols, coder::array<char, 2>& cbw,
                             coder::array<creal32_T, 4>& segments)
{
    wlan::internal::segmentParseSymbols(symbols, wlan::internal::completesToSegmentedBandwidth(cbw) ? 2 : 1, segments);
}

void wlanSegmentParseSymbols(const coder::array<float, 3>& values, coder::array<char, 2>& cbw,
                             coder::array<float, 4>& segments)
{
    wlan::internal::segmentParseSymbols(values, wlan::internal::completesToSegmentedBandwidth(cbw) ? 2 : 1, segments);
}

namespace wlan::internal {

void segmentParseSymbolsCore(const coder::array<creal32_T, 3>& symbols, coder::array<creal32_T, 4>& segments)
{
    split(symbols, symbols.size(0), symbols.size(1), symbols.size(2), 2, segments);
}

void segmentParseSymbolsCore(const coder::array<double, 3>& values, coder::array<double, 4>& segments)
{
    split(values, values.size(0), 1, values.size(2), 2, segments);
}

void segmentParseSymbols(const coder::array<creal32_T, 3>& symbols, int count, coder::array<creal32_T, 4>& segments)
{
    split(symbols, symbols.size(0), symbols.size(1), symbols.size(2), count, segments);
}

void segmentParseSymbols(const coder::array<float, 3>& values, int count, coder::array<float, 4>& segments)
{
    split(values, values.size(0), 1, values.size(2), count, segments);
}

}  // namespace wlan::internal

}  // namespace ZD
