#include "baseband/rx/data_he_eht/segment_deparse_eht.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/segment_parser_eht.h"

namespace ZD::wlan::internal {

namespace {

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::invalid_argument("EHT segment deparser: " + reason);
}

int wholeCount(double v, const char* name)
{
    if (!(v >= 1.0 && v <= 1e8) || v != std::floor(v)) refuse(std::string(name) + " " + std::to_string(v) +
                                                               " is no positive whole count");
    return static_cast<int>(v);
}

// count values in blocks of `block`, one block every `stride` values into dst.
void scatterBlocks(const float* src, int count, int block, int stride, float* dst)
{
    for (int done = 0; done < count; done += block, dst += stride) {
        std::copy_n(src + done, std::min(block, count - done), dst);
    }
}

}  // namespace

void deparseEhtSubblock(std::span<const float> in, int nsym, int ncbpss, int nss, const EhtSubblockLayout& layout,
                        int l, std::span<float> out)
{
    const int n = layout.codedBits[l];
    const int regular = layout.regularBits[l];
    const int block = layout.blockSize[l];
    const long long inRows = static_cast<long long>(nsym) * n;
    const long long outRows = static_cast<long long>(nsym) * ncbpss;
    for (int ss = 0; ss < nss; ++ss) {
        for (int sym = 0; sym < nsym; ++sym) {
            const float* src = in.data() + ss * inRows + static_cast<long long>(sym) * n;
            float* dst = out.data() + ss * outRows + static_cast<long long>(sym) * ncbpss;
            scatterBlocks(src, regular, block, layout.roundBits, dst + layout.roundOffset[l]);
            scatterBlocks(src + regular, n - regular, block, layout.extraRoundBits, dst + layout.extraOffset[l]);
        }
    }
}

void ehtSegmentDeparseBits(const coder::array<EhtSubblockSoftBits, 2>& subblocks, double nsym, double nss,
                           double nbpscs, const coder::array<double, 2>& ruSizes, bool dcm,
                           EhtSegmentParserLists& lists, coder::array<float, 2>& out)
{
    const int symbols = wholeCount(nsym, "symbol count");
    const int streams = wholeCount(nss, "stream count");
    constexpr double kConstellationBits[] = {1, 2, 4, 6, 8, 10, 12};
    if (std::find(std::begin(kConstellationBits), std::end(kConstellationBits), nbpscs) ==
        std::end(kConstellationBits)) {
        refuse("NBPSCS " + std::to_string(nbpscs) + " is no constellation's bits per subcarrier");
    }
    const double count = ehtSegmentParserParameters(ruSizes, nbpscs, dcm, lists);
    const coder::array<double, 2>& codedBits = lists.codedBits;
    if (count == 0.0) refuse("RU sizes of no composition of 80 MHz subblocks");
    int ncbpss = 0;
    for (int l = 0; l < codedBits.numel(); ++l) ncbpss += static_cast<int>(codedBits[l]);
    const double extraBits = 44.0 * (dcm ? nbpscs / 2.0 : nbpscs);
    const EhtSubblockLayout layout = ehtSubblockLayout(lists.ratios, lists.beside, codedBits, ncbpss, extraBits);
    if (subblocks.numel() != layout.count) {
        refuse(std::to_string(subblocks.numel()) + " subblocks for a composition of " + std::to_string(layout.count));
    }
    for (int l = 0; l < layout.count; ++l) {
        const long long expected = static_cast<long long>(layout.codedBits[l]) * symbols * streams;
        if (subblocks[l].f1.numel() != expected) {
            refuse("subblock " + std::to_string(l + 1) + " of " + std::to_string(subblocks[l].f1.numel()) +
                   " values, not " + std::to_string(expected));
        }
    }
    out.set_size(symbols * ncbpss, streams);
    const std::span<float> merged(out.data(), static_cast<std::size_t>(out.numel()));
    for (int l = 0; l < layout.count; ++l) {
        const coder::array<float, 3>& in = subblocks[l].f1;
        deparseEhtSubblock(std::span<const float>(in.data(), static_cast<std::size_t>(in.numel())), symbols, ncbpss,
                           streams, layout, l, merged);
    }
}

void ehtSegmentDeparseBits(const coder::array<EhtSubblockSoftBits, 2>& subblocks, double nsym, double nss,
                           double nbpscs, const coder::array<double, 2>& ruSizes, bool dcm,
                           coder::array<float, 2>& out)
{
    EhtSegmentParserLists lists;
    ehtSegmentDeparseBits(subblocks, nsym, nss, nbpscs, ruSizes, dcm, lists, out);
}

}  // namespace ZD::wlan::internal
