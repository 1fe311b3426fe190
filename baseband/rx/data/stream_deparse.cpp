#include "baseband/rx/data/stream_deparse.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ZD {

namespace wlan::internal {

namespace {

[[noreturn]] void refuse(const std::string& what)
{
    throw std::invalid_argument("stream deparser: " + what);
}

// y(b + s (i + nss e), j) = x(b + s (j + nes e), i) for the `cycles` rounds of
// blocks that start at row `first` of every stream (and of every encoder).
void deparseBlocks(const float* x, long long xRows, float* y, long long yRows, long long first, int cycles,
                   int nss, int nes, int s)
{
    for (int j = 0; j < nes; ++j) {
        float* out = y + j * yRows + first;
        for (int e = 0; e < cycles; ++e) {
            for (int i = 0; i < nss; ++i) {
                const float* in = x + i * xRows + first + static_cast<long long>(s) * (j + nes * e);
                std::copy(in, in + s, out);
                out += s;
            }
        }
    }
}

}  // namespace

void deparseStreams(std::span<const float> x, int rows, int nss, int nes, int ncbps, int nbpscs,
                    std::span<float> y)
{
    if (nss < 1 || nes < 1 || ncbps < 1 || nbpscs < 1) {
        refuse("sizes must be positive (streams " + std::to_string(nss) + ", encoders " + std::to_string(nes) +
               ", coded bits per symbol " + std::to_string(ncbps) + ", bits per subcarrier " +
               std::to_string(nbpscs) + ")");
    }
    if (rows == 0) return;
    if (nss == 1 && nes == 1) {
        std::copy(x.begin(), x.begin() + rows, y.begin());
        return;
    }
    const int s = std::max(1, nbpscs / 2);
    if (ncbps % nss != 0) refuse(std::to_string(ncbps) + " coded bits do not split over " + std::to_string(nss) + " streams");
    const int ncbpss = ncbps / nss;
    if (rows % ncbpss != 0) refuse(std::to_string(rows) + " rows are not whole symbols of " + std::to_string(ncbpss));
    const int round = nes * nss * s;
    const int leftover = ncbps - (ncbps / round) * round;
    const long long yRows = static_cast<long long>(rows) * nss / nes;
    if (leftover == 0) {
        if (rows % (s * nes) != 0) refuse(std::to_string(rows) + " rows are not whole rounds of blocks");
        deparseBlocks(x.data(), rows, y.data(), yRows, 0, rows / (s * nes), nss, nes, s);
        return;
    }
    if (nss != nes) {
        refuse("leftover blocks need as many encoders as streams, not " + std::to_string(nes) + " for " +
               std::to_string(nss));
    }
    const int m = leftover / (nes * s);  // leftover blocks per encoder and symbol
    const int regular = ncbpss - m * s;
    const int nsym = rows / ncbpss;
    for (int n = 0; n < nsym; ++n) {
        const long long first = static_cast<long long>(n) * ncbpss;
        deparseBlocks(x.data(), rows, y.data(), yRows, first, regular / (nes * s), nss, nes, s);
        // Leftover block k of stream i is element s (i + nss k) of the symbol's
        // joined sequence; encoder j takes its j-th share of m s elements.
        for (int i = 0; i < nss; ++i) {
            for (int k = 0; k < m; ++k) {
                const int z = s * (i + nss * k);
                const int j = z / (m * s);
                const float* in = x.data() + static_cast<long long>(i) * rows + first + regular + s * k;
                std::copy(in, in + s, y.data() + j * yRows + first + regular + (z - j * m * s));
            }
        }
    }
}

}  // namespace wlan::internal

void wlanStreamDeparse(const coder::array<float, 2>& x, double nes, double ncbps, double nbpscs,
                       coder::array<float, 2>& y)
{
    const int encoders = static_cast<int>(nes);
    const int rows = x.size(0);
    const int streams = x.size(1);
    if (rows == 0 || streams == 0) {
        y.set_size(0, encoders);
        return;
    }
    if (encoders < 1) throw std::invalid_argument("stream deparser: encoder count " + std::to_string(nes));
    y.set_size(static_cast<int>(static_cast<long long>(rows) * streams / encoders), encoders);
    wlan::internal::deparseStreams(std::span<const float>(x.data(), x.numel()), rows, streams, encoders,
                                   static_cast<int>(ncbps), static_cast<int>(nbpscs),
                                   std::span<float>(y.data(), y.numel()));
}

void wlanStreamDeparse(const coder::array<float, 2>& x, double ncbps, double nbpscs, coder::array<float, 2>& y)
{
    wlanStreamDeparse(x, 1.0, ncbps, nbpscs, y);
}

}  // namespace ZD
