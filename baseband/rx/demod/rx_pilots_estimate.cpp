/*
 * Computes the pilots expected at the receiver as products of real reference pilots and complex
 * channel estimates. The rxPilotsEstimate forms go through estimate, which checks the shapes,
 * sizes the output and has estimateReceivedPilots sum the products over the streams. The two
 * binary_expand_op functions use stackProducts instead, which keeps a separate result per stream.
 * Arrays are column-major throughout, and a dimension of size 1 is repeated by reading its index
 * 0.
 */
#include "baseband/rx/demod/rx_pilots_estimate.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace ZD::wlan::internal {

// Checks nothing itself: the row counts must be equal or one of them 1, refPages must be 1 or at
// least usedStreams, and out must hold rows x numSymbols x numAntennas values.
template <typename Real>
void estimateReceivedPilots(std::span<const creal32_T> channel, int chanRows, int chanStreams, int numAntennas,
                            int usedStreams, std::span<const Real> reference, int refRows, int refColumns,
                            int refPages, int numSymbols, std::span<creal32_T> out)
{
    const int rows = refRows != 1 ? refRows : chanRows;
    for (int r = 0; r < numAntennas; ++r) {
        for (int n = 0; n < numSymbols; ++n) {
            // Start of the column for symbol n and antenna r: with 4 rows and 10 symbols, n = 2
            // and r = 1 start at 4 * (2 + 10) = 48.
            creal32_T* e = out.data() + static_cast<std::size_t>(rows) * (n + static_cast<std::size_t>(numSymbols) * r);
            for (int k = 0; k < rows; ++k) {
                const int kr = refRows == 1 ? 0 : k;
                const int kh = chanRows == 1 ? 0 : k;
                float re = 0.0F, im = 0.0F;
                // With no streams the loop is skipped and the output is zero.
                for (int s = 0; s < usedStreams; ++s) {
                    const int page = refPages == 1 ? 0 : s;
                    // The stride is refColumns, not numSymbols, so a reference with more columns
                    // than symbols is still read correctly. A double reference is narrowed before
                    // the product, which keeps the sum in single precision.
                    const auto p = static_cast<float>(
                        reference[kr + static_cast<std::size_t>(refRows) * (n + static_cast<std::size_t>(refColumns) * page)]);
                    const creal32_T h = channel[kh + static_cast<std::size_t>(chanRows) *
                                                         (s + static_cast<std::size_t>(chanStreams) * r)];
                    re += p * h.re;
                    im += p * h.im;
                }
                e[k] = {re, im};
            }
        }
    }
}

// The template body is in this source file, so callers that see only a declaration can link to
// just these two instantiations.
template void estimateReceivedPilots<float>(std::span<const creal32_T>, int, int, int, int, std::span<const float>,
                                            int, int, int, int, std::span<creal32_T>);
template void estimateReceivedPilots<double>(std::span<const creal32_T>, int, int, int, int, std::span<const double>,
                                             int, int, int, int, std::span<creal32_T>);

namespace {

template <typename Real, int Dims>
void estimate(const coder::array<creal32_T, 3>& channel, const coder::array<Real, Dims>& reference, bool oneStream,
              coder::array<creal32_T, 3>& out)
{
    const int chanRows = channel.size(0), streams = channel.size(1), antennas = channel.size(2);
    const int refRows = reference.size(0), symbols = reference.size(1);
    // Dims - 1 is the page dimension for three dimensions and stays a valid index when this is
    // compiled for two.
    const int pages = Dims == 3 ? reference.size(Dims - 1) : 1;
    const int used = oneStream ? 1 : streams;
    // Surplus pages are accepted and ignored. A single page is not repeated here: a
    // three-dimensional reference with 1 page for 2 streams throws.
    if (Dims == 3 && pages < used) {
        throw std::invalid_argument("reference pilots: " + std::to_string(pages) + " stream pages for " +
                                    std::to_string(used) + " streams");
    }
    if (refRows != chanRows && refRows != 1 && chanRows != 1) {
        throw std::invalid_argument("reference pilots: " + std::to_string(refRows) + " rows against a channel of " +
                                    std::to_string(chanRows));
    }
    const int rows = refRows != 1 ? refRows : chanRows;
    // Sized only after both checks, so a throw leaves out as it was. As channel is read
    // afterwards, out must be a different array.
    out.set_size(rows, symbols, antennas);
    // A channel without streams has no first stream to read, so the one-stream form then uses zero
    // streams and yields zeros.
    estimateReceivedPilots<Real>({channel.data(), static_cast<std::size_t>(channel.numel())}, chanRows, streams,
                                 antennas, oneStream && streams == 0 ? 0 : used,
                                 {reference.data(), static_cast<std::size_t>(reference.numel())}, refRows, symbols,
                                 pages, symbols, {out.data(), static_cast<std::size_t>(out.numel())});
}

}  // namespace

void rxPilotsEstimate(const coder::array<creal32_T, 3>& channel, const coder::array<float, 2>& reference,
                      coder::array<creal32_T, 3>& out)
{
    estimate(channel, reference, false, out);
}

void rxPilotsEstimate(const coder::array<creal32_T, 3>& channel, const coder::array<double, 2>& reference,
                      coder::array<creal32_T, 3>& out)
{
    estimate(channel, reference, false, out);
}

// Stream s takes its pilots from page s; the two-dimensional forms apply the same pilots to every
// stream.
void rxPilotsEstimate(const coder::array<creal32_T, 3>& channel, const coder::array<double, 3>& reference,
                      coder::array<creal32_T, 3>& out)
{
    estimate(channel, reference, false, out);
}

// Uses the first channel stream only, whatever the number of streams.
void b_rxPilotsEstimate(const coder::array<creal32_T, 3>& channel, const coder::array<double, 2>& reference,
                        coder::array<creal32_T, 3>& out)
{
    estimate(channel, reference, true, out);
}

}  // namespace ZD::wlan::internal

namespace {

// out(k, n, s, r) = P(k, n, page(s)) Hp(k, 1, s, r) over `streams` streams,
// singleton rows, pages and channel streams serving the other side.
void stackProducts(const coder::array<creal32_T, 4>& channel, const double* reference, int refRows, int symbols,
                   int refPages, int streams, coder::array<creal32_T, 4>& out)
{
    const int chanRows = channel.size(0), chanStreams = channel.size(2), antennas = channel.size(3);
    const int rows = refRows != 1 ? refRows : chanRows;
    out.set_size(rows, symbols, streams, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int s = 0; s < streams; ++s) {
            const int page = refPages == 1 ? 0 : s;
            // Lets a channel with one stream serve every page of the reference.
            const int hs = chanStreams == 1 ? 0 : s;
            for (int n = 0; n < symbols; ++n) {
                for (int k = 0; k < rows; ++k) {
                    const auto p = static_cast<float>(reference[(refRows == 1 ? 0 : k) + refRows * (n + symbols * page)]);
                    const creal32_T h = channel[(chanRows == 1 ? 0 : k) + chanRows * (hs + chanStreams * r)];
                    out[k + rows * (n + symbols * (s + streams * r))] = {p * h.re, p * h.im};
                }
            }
        }
    }
}

}  // namespace

void binary_expand_op_121(coder::array<creal32_T, 4>& out, const coder::array<creal32_T, 4>& channel,
                          const coder::array<double, 2>& reference, int pagesMinusOne)
{
    const int pages = pagesMinusOne + 1;
    // One page takes the stream count from the channel, otherwise the pages set it. An argument of
    // -1 means no pages: the copy below still holds one, but the output has zero streams.
    const int streams = pagesMinusOne == 0 ? channel.size(2) : pages;
    // Every page repeats the reference's two columns.
    coder::array<double, 2> repeated;
    const int refRows = reference.size(0), cols = reference.size(1);
    repeated.set_size(refRows, cols * std::max(pages, 1));
    for (int p = 0; p < std::max(pages, 1); ++p) {
        for (int i = 0; i < refRows * cols; ++i) repeated[i + refRows * cols * p] = reference[i];
    }
    stackProducts(channel, repeated.data(), refRows, cols, std::max(pages, 1), std::max(streams, 0), out);
}

void binary_expand_op_148(coder::array<creal32_T, 4>& channel, const coder::array<double, 3>& reference, int pages)
{
    const int streams = pages == 1 ? channel.size(2) : pages;
    // The product is built in a separate array because stackProducts resizes its output before it
    // reads the channel.
    coder::array<creal32_T, 4> out;
    // The symbol count is fixed at 1, so page p is read at offset refRows * p; this fits a
    // reference whose second dimension is 1.
    stackProducts(channel, reference.data(), reference.size(0), 1, pages, streams, out);
    channel = std::move(out);
}
